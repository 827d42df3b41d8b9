// The rules of --requirements and the language their texts are told in, read the same way for the
// report of this machine and for the merge of many.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/dumpconfig/cli/options.h"
#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

struct Requirements {
  RulesFile rules;
  std::string language;  // --lang, else the user's, else en_US
};

// Into `requirements`, left empty when no rules file was named. False after the rules file's
// one-line message on `err` when it cannot be read.
bool ReadRequirements(const Options& options, std::optional<Requirements>& requirements, std::ostream& err);

}  // namespace dumpconfig
