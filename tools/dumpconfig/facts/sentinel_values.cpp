#include "tools/dumpconfig/facts/sentinel_values.h"

#include <string_view>

namespace dumpconfig {

namespace {
struct Sentinel {
  const char* setting;
  std::int64_t least, most;
  const char* meaning;
};
constexpr Sentinel kSentinels[] = {
    {"display.refresh_rate_hz", 0, 1, "hardware default"},
    {"display.colour_table_entries", -1, -1, "more than 8 bits per pixel"},
};
}  // namespace

const char* SentinelMeaning(const Section& section, const Fact& fact, const Value& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  if (number == nullptr) return nullptr;
  const std::string name = SettingName(section, nullptr, fact, "");
  for (const Sentinel& sentinel : kSentinels)
    if (name == sentinel.setting && *number >= sentinel.least && *number <= sentinel.most)
      return sentinel.meaning;
  return nullptr;
}

}  // namespace dumpconfig
