// dumpconfig after its command line: the rules checked, the facts gathered once, the report
// written in the form asked for, and the exit code from the checks and rules that decide it.
#pragma once

#include <ostream>

#include "tools/dumpconfig/cli/options.h"

namespace dumpconfig {

// 0 the report was written and nothing that decides the exit code failed; 1 a check named by
// --fail-on or a rule failed, with one line on `err` for each; 2 a bad rules file, with its
// one-line message, before the machine is asked anything.
int RunReport(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace dumpconfig
