// dumpconfig merge: the stored reports of many machines as one view of the fleet, without asking
// this machine anything.
#pragma once

#include <ostream>

#include "tools/dumpconfig/cli/options.h"

namespace dumpconfig {

// 0 the view was written and no machine fails a rule; 1 a machine fails a rule; 2 a bad rules
// file, no report could be read, or a file could not be written, with its one-line message.
// Every file skipped is named on `err` with the reason.
int RunMerge(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace dumpconfig
