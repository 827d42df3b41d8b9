#include "tools/dumpconfig/gather/module_text.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

std::string Text(const QORUnicodeString& text) { return Latin1ToUtf8(text.ConvertToChar()); }

Reading TextReading(const QORUnicodeString& text, const char* whyAbsent) {
  if (text.GetLengthInChar() == 0) return Reading{Absent{}, whyAbsent};
  return Reading{Text(text), ""};
}

std::optional<DateTime> DateFromCtime(std::string_view text) {
  static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  char weekday[4] = {}, month[4] = {};
  std::tm local{};
  const std::string terminated(text);
  if (std::sscanf(terminated.c_str(), "%3s %3s %d %d:%d:%d %d", weekday, month, &local.tm_mday,
                  &local.tm_hour, &local.tm_min, &local.tm_sec, &local.tm_year) != 7)
    return std::nullopt;
  const char* found = std::strstr(kMonths, month);
  if (found == nullptr || std::strlen(month) != 3 || (found - kMonths) % 3 != 0) return std::nullopt;
  local.tm_mon = static_cast<int>((found - kMonths) / 3);
  local.tm_year -= 1900;
  local.tm_isdst = -1;  // the local rules of that day, as ctime applied them
  const std::time_t moment = std::mktime(&local);
  if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
  return DateTime{static_cast<std::int64_t>(moment)};
}

}  // namespace dumpconfig
