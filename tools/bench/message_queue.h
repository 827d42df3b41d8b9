// The calling thread's message queue, emptied between repetitions as a caller's message loop
// would: CheckOpenGL posts a WM_PAINT for each window it sizes and runs no loop of its own.
#pragma once

namespace bench {

void DrainMessages();

}  // namespace bench
