// The module's answers as facts: its 8-bit texts as UTF-8, its ctime dates as moments, its status
// values with their meanings from QORDumpConfigStatus.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "QORDumpConfig.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

std::string Text(const QORUnicodeString& text);
// A text fact: absent, with `whyAbsent`, when the module left it empty.
Reading TextReading(const QORUnicodeString& text, const char* whyAbsent);
// A ctime text ("Sun Dec  1 00:00:00 2019\n", local time, as the module writes file times).
std::optional<DateTime> DateFromCtime(std::string_view text);

// The meaning of a status, or a remark that the check does not define the value.
template <int N>
const char* StatusMeaning(const QORStatusInfo (&statuses)[N], int value) {
  const QORStatusInfo* status = QORFindStatus(statuses, value);
  return status != nullptr ? status->Meaning : "a value the check does not define";
}

// A status with its meaning.
template <int N>
Reading StatusReading(const QORStatusInfo (&statuses)[N], int value) {
  return Reading{static_cast<std::int64_t>(value), StatusMeaning(statuses, value)};
}

}  // namespace dumpconfig
