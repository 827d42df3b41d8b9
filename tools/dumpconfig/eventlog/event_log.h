// One event of a run in the Windows Event Log: the Application log, the source "dumpconfig". The
// kinds and their IDs are those of the message table in dumpconfig.exe (eventlog/messages.mc),
// which the MSI registers the source with. This is the tool's one door to the Event Log; its
// header names nothing of the platform.
#pragma once

#include <string>
#include <vector>

namespace dumpconfig {

enum class RunEvent {
  Passed,       // information: every check and rule that decides the run passed
  Failed,       // warning: one of them failed
  NotReported,  // error: the run could not report
};

// The event ID of each kind, as the message table holds it.
unsigned EventId(RunEvent event);

// The longest insert string the Event Log takes, in UTF-16 units; a longer one is cut at a line
// end before it, with a line that says so.
constexpr std::size_t kInsertLimit = 31839;

// Writes one event of the kind with its insert strings (UTF-8; %1, %2, ... of its message).
// Returns an empty text, or the call that failed and its error.
std::string WriteRunEvent(RunEvent event, const std::vector<std::string>& inserts);

}  // namespace dumpconfig
