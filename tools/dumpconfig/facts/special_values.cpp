#include "tools/dumpconfig/facts/special_values.h"

#include <string_view>

namespace dumpconfig {

namespace {
struct Special {
  const char* setting;
  std::int64_t least, most;
  const char* meaning;
};
constexpr Special kSpecials[] = {
    {"display.refresh_rate_hz", 0, 1, "hardware default"},
    {"display.colour_table_entries", -1, -1, "more than 8 bits per pixel"},
};
}  // namespace

const char* SpecialMeaning(const Section& section, const Fact& fact, const Value& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  if (number == nullptr) return nullptr;
  const std::string name = SettingName(section, nullptr, fact, "");
  for (const Special& special : kSpecials)
    if (name == special.setting && *number >= special.least && *number <= special.most)
      return special.meaning;
  return nullptr;
}

}  // namespace dumpconfig
