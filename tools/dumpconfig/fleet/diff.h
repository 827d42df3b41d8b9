// dumpconfig diff OLD NEW: what changed between two stored reports of a machine, or between the
// newest reports of two folders of its reports.
#pragma once

#include <ostream>

#include "tools/dumpconfig/cli/options.h"

namespace dumpconfig {

// 0 nothing changed, 1 something did, 2 a bad rules file, a report that cannot be read or a file
// that cannot be written, with its one-line message on `err`.
int RunDiff(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace dumpconfig
