#include "tools/dumpconfig/fleet/requirements.h"

#include "tools/dumpconfig/rules/language.h"

namespace dumpconfig {

bool ReadRequirements(const Options& options, std::optional<Requirements>& requirements, std::ostream& err) {
  requirements.reset();
  if (options.requirements.empty()) return true;
  std::string error;
  std::optional<RulesFile> rules = ReadRules(options.requirements, error);
  if (!rules) {
    WriteRulesFaults(error, err);
    return false;
  }
  std::string language = options.language.empty() ? UserLanguage() : options.language;
  requirements = Requirements{std::move(*rules), language.empty() ? "en_US" : std::move(language)};
  return true;
}

}  // namespace dumpconfig
