#include "tools/dumpconfig/command/run_event.h"

#include "tools/dumpconfig/eventlog/event_log.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// Event Viewer shows an insert's line breaks as such when they are CRLF.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// What decided the run, as the information event says it.
std::string DecidedBy(const std::vector<std::string>& checks, const RulesFile* rules) {
  std::vector<std::string> parts;
  if (rules != nullptr)
    parts.push_back(std::to_string(rules->rules.size()) + (rules->rules.size() == 1 ? " rule" : " rules") +
                    " of " + Printable(rules->path));
  if (!checks.empty()) {
    std::string names;
    for (const std::string& check : checks) names += (names.empty() ? "" : ", ") + check;
    parts.push_back((checks.size() == 1 ? "the check " : "the checks ") + names);
  }
  if (parts.empty()) return "Nothing decided it: no --requirements and no --fail-on.";
  return "Judged: " + parts[0] + (parts.size() > 1 ? " and " + parts[1] : "") + ".";
}

void Write(RunEvent event, const std::vector<std::string>& inserts, std::ostream& err) {
  std::string failure = WriteRunEvent(event, inserts);
  if (!failure.empty()) err << "dumpconfig: --event-log: the event could not be written: " << failure << "\n";
}

}  // namespace

void LogRunEvent(const std::vector<std::string>& checks, const RulesFile* rules,
                 const std::vector<std::string>& failures, std::ostream& err) {
  if (failures.empty()) {
    Write(RunEvent::Passed, {DecidedBy(checks, rules)}, err);
  } else {
    Write(RunEvent::Failed, {std::to_string(failures.size()), Lines(failures)}, err);
  }
}

void LogNotReportedEvent(const std::string& reason, std::ostream& err) {
  Write(RunEvent::NotReported, {reason}, err);
}

std::string MessageOf(const std::string& printed) {
  static const std::string kPrefix = "dumpconfig: ";
  std::string message =
      printed.compare(0, kPrefix.size(), kPrefix) == 0 ? printed.substr(kPrefix.size()) : printed;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

}  // namespace dumpconfig
