// The module's own checks as --fail-on names them: written once, for the options, the help, the
// exit code and the line that says what was found and what is required.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/model.h"

namespace dumpconfig {

struct CheckOutcome {
  bool passed = true;
  std::string found;
  std::string required;
};

struct Check {
  const char* name;       // as --fail-on names it
  const char* failsWhen;  // in the words of the help
  const char* section;    // the section whose facts it judges
  CheckOutcome (*judge)(const SectionValues& section);
  // For a check that fails on most machines of today, why, and what to use instead; else null.
  // The help, the text report and the line of a failed --fail-on say it.
  const char* caveat = nullptr;
};

extern const std::vector<Check> kChecks;

const Check* FindCheck(std::string_view name);

}  // namespace dumpconfig
