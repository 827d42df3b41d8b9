// The names compliance discovery scripts commonly give the facts this tool reports under names
// of its own (BiosVersion, TPMChipPresent, OSBuild, ...): a rules file that uses one is told the
// tool's name for it, never unrelated near spellings.
#pragma once

#include <string_view>
#include <vector>

namespace dumpconfig {

struct KnownName {
  const char* name;     // as scripts write it; matched without case
  const char* setting;  // the setting of the declared table that reports it
};

extern const std::vector<KnownName> kKnownNames;

// The setting a script's name stands for, or null.
const char* SettingKnownAs(std::string_view name);

}  // namespace dumpconfig
