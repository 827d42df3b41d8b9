// Reading a rules file and checking it as the fleet manager does: each fault is named by the
// fleet manager's own error name and placed at its line and column.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/dumpconfig/rules/json_positions.h"
#include "tools/dumpconfig/rules/known_names.h"
#include "tools/dumpconfig/rules/language.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

const Operator kOperators[6] = {Operator::IsEquals,      Operator::NotEquals, Operator::GreaterThan,
                                Operator::GreaterEquals, Operator::LessThan,  Operator::LessEquals};

const char* OperatorName(Operator op) {
  static constexpr const char* kNames[] = {"IsEquals",      "NotEquals", "GreaterThan",
                                           "GreaterEquals", "LessThan",  "LessEquals"};
  return kNames[static_cast<int>(op)];
}

namespace {

// What --probe would say of the file a "file.<name>.<column>" setting names, so that a refused
// name is told why rather than offered its nearest settings; empty for any other setting.
std::string FileNameProblem(std::string_view setting) {
  const std::optional<SettingRef> shape = SettingOfAnyRow(setting);
  if (!shape || std::string_view(shape->section->key) != "file") return {};
  std::string latin1;
  return ProbeNameProblem(shape->row, latin1);
}

using Json = nlohmann::ordered_json;

template <typename Names>
std::string Listed(const Names& names) {
  std::string list;
  for (const auto& name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

std::vector<std::string> OperatorNames() {
  std::vector<std::string> names;
  for (Operator op : kOperators) names.push_back(OperatorName(op));
  return names;
}

std::vector<std::string> DataTypeNames() {
  std::vector<std::string> names;
  for (DataType type : kDataTypes) names.push_back(DataTypeName(type));
  return names;
}

// The entry of `names` that `given` matches but for letter case, as a hint.
template <typename Names>
std::string CaseHint(const Names& names, std::string_view given) {
  for (const auto& name : names)
    if (SameIgnoringCase(name, given)) return " (names are case-sensitive: " + std::string(name) + ")";
  return "";
}

// Numbers compare as numbers whichever of the two the rule says.
bool TypesFit(DataType setting, DataType rule) {
  auto numeric = [](DataType t) { return t == DataType::Int64 || t == DataType::Double; };
  return setting == rule || (numeric(setting) && numeric(rule));
}

bool Ordered(DataType type) { return type != DataType::String && type != DataType::Boolean; }

std::optional<Value> ParseOperand(const Json& operand, DataType type) {
  if (operand.is_string()) {
    const std::string text = operand.get<std::string>();
    switch (type) {
      case DataType::Boolean:
        if (SameIgnoringCase(text, "true")) return Value(true);
        if (SameIgnoringCase(text, "false")) return Value(false);
        return std::nullopt;
      case DataType::Int64: {
        if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(text.c_str(), &end, 10);
        if (*end != 0 || errno == ERANGE) return std::nullopt;
        return Value(static_cast<std::int64_t>(number));
      }
      case DataType::Double: {
        if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        if (*end != 0 || !std::isfinite(number)) return std::nullopt;
        return Value(number);
      }
      case DataType::String:
        return Value(text);
      case DataType::DateTime:
        if (std::optional<DateTime> date = ParseIsoDate(text)) return Value(*date);
        return std::nullopt;
      case DataType::Version:
        if (std::optional<Version> version = ParseVersion(text)) return Value(*version);
        return std::nullopt;
    }
  }
  if (type == DataType::Boolean && operand.is_boolean()) return Value(operand.get<bool>());
  if (type == DataType::Int64 && operand.is_number_integer() &&
      (operand.is_number_unsigned() ? operand.get<std::uint64_t>() <= INT64_MAX : true))
    return Value(operand.get<std::int64_t>());
  if (type == DataType::Double && operand.is_number()) return Value(operand.get<double>());
  return std::nullopt;
}

// An absolute web address: http or https, a host, and nothing blank or unprintable.
bool IsWebAddress(const std::string& url) {
  std::size_t after = 0;
  if (url.compare(0, 7, "http://") == 0) after = 7;
  if (url.compare(0, 8, "https://") == 0) after = 8;
  if (after == 0 || url.size() == after || url[after] == '/' || url[after] == '?' || url[after] == '#')
    return false;
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

class Checker {
 public:
  Checker(std::string_view text, const std::string& path, std::string& error)
      : _Text(text), _Path(path), _Error(error) {}

  std::optional<RulesFile> Check() {
    JsonProblem problem;
    std::optional<PositionedJson> json = ParsePositioned(_Text, problem);
    if (!json) return Fail(problem.offset, "jsonFileInvalid", Printable(problem.what));
    _Json = &*json;
    const Json& document = json->document;
    if (!document.is_object())
      return Fail(0, "jsonFileInvalid", "the file must hold one object, {\"Rules\": [...]}");
    if (!document.contains("Rules"))
      return Fail(0, "rulesMissing", "the object has no \"Rules\"" + MemberHint(document, "Rules"));
    const Json& rules = document["Rules"];
    if (!rules.is_array())
      return Fail(_Json->ValueAt("/Rules"), "jsonFileInvalid", "\"Rules\" must be a list, [...]");
    if (rules.empty()) return Fail(_Json->ValueAt("/Rules"), "rulesMissing", "\"Rules\" lists no rule");
    if (rules.size() > kMaxRules)
      return Fail(_Json->ValueAt("/Rules/" + std::to_string(kMaxRules)), "tooManyRulesSpecified",
                  std::to_string(rules.size()) + " rules; at most " + std::to_string(kMaxRules));
    // Every rule is checked, so that one run names every fault of the file.
    RulesFile file{_Path, {}};
    std::vector<std::size_t> numbers;  // each good rule's place in the file
    for (std::size_t at = 0; at < rules.size(); ++at) {
      std::optional<Rule> rule = CheckRule(rules[at], "/Rules/" + std::to_string(at), at + 1);
      if (!rule) continue;
      const auto earlier = std::find_if(file.rules.begin(), file.rules.end(), [&](const Rule& other) {
        return other.settingName == rule->settingName && other.op == rule->op &&
               other.operandText == rule->operandText;
      });
      if (earlier != file.rules.end()) {
        Fail(_Json->ValueAt("/Rules/" + std::to_string(at)), "duplicateRules",
             "rule " + std::to_string(at + 1) + " repeats rule " +
                 std::to_string(numbers[static_cast<std::size_t>(earlier - file.rules.begin())]) + ": " +
                 rule->settingName + " " + OperatorName(rule->op) + " " + Printable(rule->operandText));
        continue;
      }
      numbers.push_back(at + 1);
      file.rules.push_back(std::move(*rule));
    }
    if (_Faults > 0) return std::nullopt;
    return file;
  }

 private:
  // Records a fault, a line of its own in the error.
  std::nullopt_t Fail(std::size_t offset, const char* name, const std::string& what) {
    const TextPosition at = PositionOf(_Text, offset);
    if (_Faults++ > 0) _Error += "\n";
    _Error += Printable(_Path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
              name + ": " + what;
    return std::nullopt;
  }

  // A member the object lacks, when one that differs only in case is there.
  std::string MemberHint(const Json& object, const char* wanted) {
    for (const auto& [name, value] : object.items())
      if (SameIgnoringCase(name, wanted))
        return " (there is \"" + name + "\": member names are case-sensitive)";
    return "";
  }

  // A text member of an object: its value, or none when it is missing, not text or empty, with
  // the fault named `missing` placed at the object or the value.
  std::optional<std::string> Text(const Json& object, const std::string& pointer, const char* member,
                                  const char* missing, const std::string& context) {
    if (!object.contains(member))
      return Fail(_Json->ValueAt(pointer), missing,
                  context + "no \"" + member + "\"" + MemberHint(object, member));
    const Json& value = object[member];
    if (!value.is_string() || value.get<std::string>().empty())
      return Fail(_Json->ValueAt(pointer + "/" + member), missing,
                  context + "\"" + member + "\" must be a text");
    return value.get<std::string>();
  }

  // A rule's members are each checked, whatever is wrong with the others; a check that needs
  // another member (the data type the setting's) is made when that member is good.
  std::optional<Rule> CheckRule(const Json& rule, const std::string& pointer, std::size_t number) {
    const std::string context = "rule " + std::to_string(number) + ": ";
    if (!rule.is_object())
      return Fail(_Json->ValueAt(pointer), "jsonFileInvalid", context + "a rule must be an object, {...}");
    const std::size_t faults = _Faults;
    Rule checked{};

    std::optional<std::string> name = Text(rule, pointer, "SettingName", "settingNameMissing", context);
    std::optional<SettingRef> setting = name ? ResolveSettingName(*name) : std::nullopt;
    if (name && !setting) {
      if (std::string problem = FileNameProblem(*name); !problem.empty()) {
        Fail(_Json->ValueAt(pointer + "/SettingName"), "settingNameInvalid",
             context + Printable(*name) + " names no file of the system directory: " + problem);
      } else if (const char* ours = SettingKnownAs(*name)) {
        // A name compliance scripts use for a fact of ours is told our name, not near spellings.
        Fail(_Json->ValueAt(pointer + "/SettingName"), "settingNameInvalid",
             context + "no setting is named " + Printable(*name) + "; this tool calls it " + ours);
      } else {
        std::vector<std::string> closest = ClosestSettingNames(*name, 3);
        Fail(_Json->ValueAt(pointer + "/SettingName"), "settingNameInvalid",
             context + "no setting is named " + Printable(*name) + CaseHint(closest, *name) +
                 "; the nearest: " + Listed(closest));
      }
    }
    if (setting) checked.settingName = *name;

    std::optional<std::string> op = Text(rule, pointer, "Operator", "operatorMissing", context);
    const Operator* foundOp = std::end(kOperators);
    if (op) {
      foundOp = std::find_if(std::begin(kOperators), std::end(kOperators),
                             [&](Operator o) { return *op == OperatorName(o); });
      if (foundOp == std::end(kOperators))
        Fail(_Json->ValueAt(pointer + "/Operator"), "operatorNotSupported",
             context + "no operator is named " + Printable(*op) + CaseHint(OperatorNames(), *op) +
                 "; the operators are " + Listed(OperatorNames()));
      else
        checked.op = *foundOp;
    }

    std::optional<std::string> type = Text(rule, pointer, "DataType", "datatypeMissing", context);
    const std::optional<DataType> named = type ? DataTypeNamed(*type) : std::nullopt;
    // Taken out of the optional once: the cross compiler cannot follow it through the checks below.
    const bool typed = named.has_value();
    const DataType dataType = named.value_or(DataType::String);
    if (type && !typed)
      Fail(_Json->ValueAt(pointer + "/DataType"), "datatypeNotSupported",
           context + "no data type is named " + Printable(*type) + CaseHint(DataTypeNames(), *type) +
               "; the data types are " + Listed(DataTypeNames()));
    if (typed && setting && !TypesFit(setting->fact->type, dataType))
      Fail(_Json->ValueAt(pointer + "/DataType"), "datatypeNotSupported",
           context + *name + " is a " + DataTypeName(setting->fact->type) + " setting, not " + *type);
    if (typed) checked.type = dataType;
    if (typed && foundOp != std::end(kOperators) && !Ordered(dataType) &&
        checked.op != Operator::IsEquals && checked.op != Operator::NotEquals)
      Fail(_Json->ValueAt(pointer + "/Operator"), "operatorDataTypeCombinationNotSupported",
           context + *type + " takes IsEquals or NotEquals only, not " + *op);

    if (!rule.contains("Operand") || rule["Operand"].is_null() ||
        (rule["Operand"].is_string() && rule["Operand"].get<std::string>().empty())) {
      Fail(_Json->ValueAt(rule.contains("Operand") ? pointer + "/Operand" : pointer), "operandMissing",
           context + "no \"Operand\"" + MemberHint(rule, "Operand"));
    } else if (typed) {
      if (std::optional<Value> operand = ParseOperand(rule["Operand"], dataType))
        checked.operand = *operand;
      else
        Fail(_Json->ValueAt(pointer + "/Operand"), "operandInvalid",
             context + rule["Operand"].dump() + " is not " + OperandForm(dataType));
      checked.operandText =
          rule["Operand"].is_string() ? rule["Operand"].get<std::string>() : rule["Operand"].dump();
    }

    std::optional<std::string> url = Text(rule, pointer, "MoreInfoUrl", "moreInfoUriMissing", context);
    if (url && !IsWebAddress(*url))
      Fail(_Json->ValueAt(pointer + "/MoreInfoUrl"), "moreInfoUriInvalid",
           context + Quoted(*url) + " is not a web address (http:// or https://)");
    if (url) checked.moreInfoUrl = *url;

    CheckRemediations(rule, pointer, context, checked.remediations);
    if (_Faults != faults) return std::nullopt;
    return checked;
  }

  static std::string OperandForm(DataType type) {
    switch (type) {
      case DataType::Boolean:
        return "true or false";
      case DataType::Int64:
        return "a whole number";
      case DataType::Double:
        return "a number";
      case DataType::String:
        return "a text";
      case DataType::DateTime:
        return "an ISO 8601 date, e.g. \"2024-01-01\" or \"2024-01-01T08:00:00Z\"";
      case DataType::Version:
        return "a version of two to four numbers, e.g. \"10.0.19045\"";
    }
    return "";
  }

  void CheckRemediations(const Json& rule, const std::string& pointer, const std::string& context,
                         std::vector<Remediation>& remediations) {
    const std::string at = pointer + "/RemediationStrings";
    if (!rule.contains("RemediationStrings") || !rule["RemediationStrings"].is_array() ||
        rule["RemediationStrings"].empty()) {
      Fail(_Json->ValueAt(rule.contains("RemediationStrings") ? at : pointer), "remediationStringsMissing",
           context + "\"RemediationStrings\" must list a title and description per language" +
               MemberHint(rule, "RemediationStrings"));
      return;
    }
    const Json& strings = rule["RemediationStrings"];
    bool english = false;
    for (std::size_t index = 0; index < strings.size(); ++index) {
      const std::string entry = at + "/" + std::to_string(index);
      if (!strings[index].is_object()) {
        Fail(_Json->ValueAt(entry), "remediationStringsMissing",
             context + "a remediation must be an object, {...}");
        continue;
      }
      std::optional<std::string> language =
          Text(strings[index], entry, "Language", "unrecognizedLocale", context);
      const std::vector<std::string>& known = KnownLanguages();
      english |= language == "en_US";
      if (language && std::find(known.begin(), known.end(), *language) == known.end()) {
        Fail(_Json->ValueAt(entry + "/Language"), "unrecognizedLocale",
             context + "no language is named " + Printable(*language) + CaseHint(known, *language) +
                 "; the languages are " + Listed(known));
        language.reset();
      }
      if (language && std::any_of(remediations.begin(), remediations.end(),
                                  [&](const Remediation& r) { return r.language == *language; })) {
        Fail(_Json->ValueAt(entry + "/Language"), "duplicateLocales",
             context + *language + " is given twice");
        language.reset();
      }
      std::optional<std::string> title = Text(strings[index], entry, "Title", "titleMissing", context);
      std::optional<std::string> description =
          Text(strings[index], entry, "Description", "descriptionMissing", context);
      if (language && title && description)
        remediations.push_back(Remediation{*language, *title, *description});
    }
    if (!english)
      Fail(_Json->ValueAt(at), "englishLocaleMissing", context + "a remediation in en_US is required");
  }

  std::string_view _Text;
  const std::string& _Path;
  std::string& _Error;
  std::size_t _Faults = 0;
  const PositionedJson* _Json = nullptr;
};

}  // namespace

std::optional<RulesFile> ParseRules(std::string_view text, const std::string& path, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    const TextPosition at = PositionOf(text, kMaxFileBytes);
    error = Printable(path) + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
            ": jsonFileTooLarge: the file is larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
    return std::nullopt;
  }
  // A byte order mark, as editors write it, is no part of the JSON.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  // Windows PowerShell 5.1 writes UTF-16 with a byte order mark (Out-File, ">"); it is read as the
  // same text. Without a mark the bytes cannot be told apart from others: a NUL among the first
  // two, which no JSON text has, says what they likely are.
  const bool little = text.compare(0, 2, "\xFF\xFE") == 0, big = text.compare(0, 2, "\xFE\xFF") == 0;
  if (little || big) {
    if (text.size() % 2 != 0) {
      error = Printable(path) +
              ":1:1: jsonFileInvalid: the file is UTF-16 but ends in half a character; save the "
              "file as UTF-8";
      return std::nullopt;
    }
    std::u16string units;
    for (std::size_t at = 2; at + 1 < text.size(); at += 2) {
      const auto first = static_cast<unsigned char>(text[at]),
                 second = static_cast<unsigned char>(text[at + 1]);
      units.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    const std::string utf8 = Utf16ToUtf8(units);
    return Checker(utf8, path, error).Check();
  }
  if (text.size() >= 2 && (text[0] == 0 || text[1] == 0)) {
    error = Printable(path) +
            ":1:1: jsonFileInvalid: the file seems to be UTF-16 without a byte order mark; save the file as "
            "UTF-8";
    return std::nullopt;
  }
  return Checker(text, path, error).Check();
}

std::optional<RulesFile> ReadRules(const std::string& path, std::string& error) {
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  if (!file) {
    error = Printable(path) + ": cannot be read: " + std::strerror(errno);
    return std::nullopt;
  }
  // One byte past the limit tells a file that is too large, however large it is.
  std::string text(kMaxFileBytes + 1, '\0');
  file.read(&text[0], static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (file.bad()) {
    error = Printable(path) + ": cannot be read";
    return std::nullopt;
  }
  return ParseRules(text, path, error);
}

std::vector<Probe> FilesNamed(const RulesFile& rules) {
  std::vector<Probe> files;
  for (const Rule& rule : rules.rules) {
    std::optional<SettingRef> setting = ResolveSettingName(rule.settingName);
    if (!setting || std::string_view(setting->section->key) != "file" ||
        std::any_of(files.begin(), files.end(),
                    [&](const Probe& file) { return SameFileName(file.name, setting->row); }))
      continue;
    Probe file{setting->row, {}, rules.path, false};
    ProbeNameProblem(file.name, file.latin1);  // a name it refuses resolves to no setting
    files.push_back(std::move(file));
  }
  return files;
}

void WriteRulesFaults(const std::string& error, std::ostream& err) {
  for (std::size_t start = 0; start <= error.size();) {
    const std::size_t end = std::min(error.find('\n', start), error.size());
    err << "dumpconfig: " << std::string_view(error).substr(start, end - start) << "\n";
    start = end + 1;
  }
}

bool NamesDriverContextSetting(const RulesFile& rules) {
  return std::any_of(rules.rules.begin(), rules.rules.end(), [](const Rule& rule) {
    std::optional<SettingRef> setting = ResolveSettingName(rule.settingName);
    return setting && CostsADriverContext(*setting);
  });
}

}  // namespace dumpconfig
