// Which Win32 calls one run makes, where the simulated machine counts them: the proof that a
// floor makes the same calls as the member it stands for.
#pragma once

#include "harness.h"

namespace bench {

// Counts each subject's calls in its second run (its preparation uncounted) and gives
// {"same_calls": bool, "differences": {call: {"module": n, "floor": m}}}; null on Windows,
// which counts nothing.
Json CompareCalls(const Subject& module, const Subject& floor);

}  // namespace bench
