// --event-log: the one event of a run in the Application log, told from what decided the run.
// A failure to write it is one line on `err` and leaves the exit code as it was.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

// The event of a run that reported: information when nothing of what decides it failed (the
// checks of --fail-on named in `checks`, the rules of `rules` if any), a warning listing the
// `failures` otherwise.
void LogRunEvent(const std::vector<std::string>& checks, const RulesFile* rules,
                 const std::vector<std::string>& failures, std::ostream& err);

// The error event of a run that could not report, with the reason.
void LogNotReportedEvent(const std::string& reason, std::ostream& err);

// A one-line message as the program printed it, without "dumpconfig: " and its line end.
std::string MessageOf(const std::string& printed);

}  // namespace dumpconfig
