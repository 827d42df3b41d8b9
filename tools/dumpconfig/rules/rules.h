// Requirements in the fleet manager's custom compliance rules format: a JSON file of rules, each
// naming a setting of the report, an operator, a data type and an operand, with remediation
// texts per language. The file is read and checked as the fleet manager checks it, before the
// machine is asked anything; the rules are then judged against the typed model of the facts.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/facts/probe_names.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

enum class Operator { IsEquals, NotEquals, GreaterThan, GreaterEquals, LessThan, LessEquals };
extern const Operator kOperators[6];
const char* OperatorName(Operator op);

// The fleet manager's limits.
constexpr std::size_t kMaxRules = 100;
constexpr std::size_t kMaxFileBytes = 100 * 1024;

struct Remediation {
  std::string language;
  std::string title;
  std::string description;
};

struct Rule {
  std::string settingName;
  Operator op;
  DataType type;
  Value operand;
  std::string operandText;  // as the file writes it
  std::string moreInfoUrl;
  std::vector<Remediation> remediations;
};

struct RulesFile {
  std::string path;  // as given
  std::vector<Rule> rules;
};

// The rules of a file's text, or in `error` every fault found, a line each: "PATH:LINE:COLUMN:
// errorName: what is wrong" (errorName as the fleet manager names it). Every rule is checked,
// each member of a rule whatever the others hold; a file that is not JSON has the one fault.
std::optional<RulesFile> ParseRules(std::string_view text, const std::string& path, std::string& error);
// The same for a file, which must not exceed kMaxFileBytes.
std::optional<RulesFile> ReadRules(const std::string& path, std::string& error);
// The faults of `error` on `err`, each a line of dumpconfig's.
void WriteRulesFaults(const std::string& error, std::ostream& err);

// The files of the system directory that the rules name (file.<name>.*), for the report to
// describe.
std::vector<Probe> FilesNamed(const RulesFile& rules);

// Whether a rule names a setting that costs a driver context (the GPUs' levels), which the report
// then gathers.
bool NamesDriverContextSetting(const RulesFile& rules);

enum class Outcome { Pass, Fail, NotReported };
const char* OutcomeName(Outcome outcome);  // "pass", "FAIL", "not reported"

struct Verdict {
  const Rule* rule;
  Reading found;  // absent: not reported, and why
  Outcome outcome;
  // The remediation in the chosen language, {ActualValue} replaced by what was found.
  std::string title;
  std::string description;
};

// What a verdict found as a person reads it: the value, or "not reported: " and why. It is the
// {ActualValue} of the remediation texts.
std::string FoundText(const Verdict& verdict);

struct Judgement {
  std::string path;
  std::string language;  // of the remediation texts
  std::vector<Verdict> verdicts;
  bool passed = true;
};

// Judges every rule against the model; remediation texts in `language` ("de_DE", "de-DE" or
// "de"): the language with its country, then the language alone, then en_US.
Judgement Judge(const RulesFile& rules, const Model& model, const std::string& language);
// The rule's remediation that Judge chooses for `language`.
const Remediation& ChooseRemediation(const Rule& rule, const std::string& language);

}  // namespace dumpconfig
