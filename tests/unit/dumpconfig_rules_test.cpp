// Requirements in the fleet manager's rules format: each operator and data type judged over the
// simulated workstation, every fault of a rules file with its place and name, the remediation
// language, and the module's own references written as rules.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "platform/sim/workstation.h"
#include "platform/win32.h"
#include "tools/dumpconfig/command/run.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/rules/known_names.h"
#include "tools/dumpconfig/rules/language.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/json_nesting.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

using namespace dumpconfig;

// One rule with an en_US remediation, the operand as JSON text; `omit` names a member left out.
std::string RuleJson(const std::string& setting, const std::string& op, const std::string& type,
                     const std::string& operand, const std::string& omit = "") {
  const std::pair<std::string, std::string> members[] = {
      {"SettingName", "\"" + setting + "\""},
      {"Operator", "\"" + op + "\""},
      {"DataType", "\"" + type + "\""},
      {"Operand", operand},
      {"MoreInfoUrl", "\"https://example.com/\""},
      {"RemediationStrings",
       "[{\"Language\": \"en_US\", \"Title\": \"T\", \"Description\": \"found {ActualValue}\"}]"}};
  std::string rule;
  for (const auto& [name, value] : members)
    if (name != omit) rule += (rule.empty() ? "{\"" : ", \"") + name + "\": " + value;
  return rule + "}";
}

std::string File(const std::vector<std::string>& rules) {
  std::string text = "{\"Rules\": [";
  for (std::size_t at = 0; at < rules.size(); ++at) text += (at == 0 ? "\n  " : ",\n  ") + rules[at];
  return text + "\n]}";
}

class RulesTest : public ::testing::Test {
 protected:
  sim::Workstation machine;
  HINSTANCE instance = machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"));
  void SetUp() override { DllMain(instance, DLL_PROCESS_ATTACH, nullptr); }
  void TearDown() override { DllMain(instance, DLL_PROCESS_DETACH, nullptr); }

  Model Gathered(const RulesFile& rules, std::set<std::string> skip = {}) {
    QORDumpConfig config;
    return Gather(config, GatherPlan{std::move(skip), false, {}, FilesNamed(rules)}, "simhost", DateTime{0});
  }
};

TEST_F(RulesTest, EachOperatorAndDataTypeOverTheWorkstation) {
  const struct {
    const char* setting;
    const char* op;
    const char* type;
    const char* operand;
    Outcome outcome;
  } cases[] = {
      // Boolean: an address was found.
      {"network.address_found", "IsEquals", "Boolean", "true", Outcome::Pass},
      {"network.address_found", "NotEquals", "Boolean", "\"True\"", Outcome::Fail},
      {"network.address_found", "IsEquals", "Boolean", "\"false\"", Outcome::Fail},
      // Int64: 8 processors, at and around the boundary.
      {"processor.count", "IsEquals", "Int64", "8", Outcome::Pass},
      {"processor.count", "NotEquals", "Int64", "\"8\"", Outcome::Fail},
      {"processor.count", "GreaterThan", "Int64", "7", Outcome::Pass},
      {"processor.count", "GreaterThan", "Int64", "8", Outcome::Fail},
      {"processor.count", "GreaterEquals", "Int64", "8", Outcome::Pass},
      {"processor.count", "GreaterEquals", "Int64", "9", Outcome::Fail},
      {"processor.count", "LessThan", "Int64", "9", Outcome::Pass},
      {"processor.count", "LessThan", "Int64", "8", Outcome::Fail},
      {"processor.count", "LessEquals", "Int64", "8", Outcome::Pass},
      {"processor.count", "LessEquals", "Int64", "-9223372036854775808", Outcome::Fail},
      // Double: 8192.0 MiB, and the same figure judged as a whole number.
      {"memory.physical_mib", "GreaterEquals", "Double", "8192", Outcome::Pass},
      {"memory.physical_mib", "GreaterThan", "Double", "\"8191.999\"", Outcome::Pass},
      {"memory.physical_mib", "LessThan", "Double", "8192.0", Outcome::Fail},
      {"memory.physical_mib", "IsEquals", "Int64", "8192", Outcome::Pass},
      {"memory.found_bytes", "GreaterEquals", "Double", "8.589934592e9", Outcome::Pass},
      // String: case-sensitive.
      {"processor.vendor", "IsEquals", "String", "\"GenuineIntel\"", Outcome::Pass},
      {"processor.vendor", "IsEquals", "String", "\"genuineintel\"", Outcome::Fail},
      {"processor.vendor", "NotEquals", "String", "\"AuthenticAMD\"", Outcome::Pass},
      // DateTime: the file of 2019-12-01T00:00:00Z, to the second and across zones.
      {"file.msvcp60.dll.date", "GreaterEquals", "DateTime", "\"2019-12-01\"", Outcome::Pass},
      {"file.msvcp60.dll.date", "GreaterThan", "DateTime", "\"2019-12-01T00:00:00Z\"", Outcome::Fail},
      {"file.msvcp60.dll.date", "LessThan", "DateTime", "\"2019-12-01T00:00:01Z\"", Outcome::Pass},
      {"file.msvcp60.dll.date", "IsEquals", "DateTime", "\"2019-12-01T01:00:00+01:00\"", Outcome::Pass},
      {"file.msvcp60.dll.date", "LessEquals", "DateTime", "\"2019-11-30T23:59:59.9Z\"", Outcome::Fail},
      // Version: part by part as numbers, missing parts counting as 0.
      {"opengl.found", "GreaterEquals", "Version", "\"4.5\"", Outcome::Pass},
      {"opengl.found", "LessThan", "Version", "\"4.10\"", Outcome::Pass},
      {"opengl.found", "IsEquals", "Version", "\"4.6.0.0\"", Outcome::Pass},
      {"system.os_version", "GreaterEquals", "Version", "\"10.0.19045.0\"", Outcome::Pass},
      {"system.os_version", "GreaterThan", "Version", "\"10.0\"", Outcome::Pass},
      {"system.os_version", "GreaterEquals", "Version", "\"10.0.19045.1\"", Outcome::Fail},
      {"file.mfc42u.dll.version", "GreaterEquals", "Version", "\"6.00.8267.0\"", Outcome::Pass},
      {"runtime_dlls.dlls.mfc42u.dll.minimum_version", "IsEquals", "Version", "\"6.0.8267\"", Outcome::Pass},
      // Settings the machine cannot report.
      {"processor.found", "IsEquals", "String", "\"x\"", Outcome::NotReported},
      {"file.nothere.dll.version", "GreaterEquals", "Version", "\"1.0\"", Outcome::NotReported},
      {"runtime_dlls.dlls.nosuch.dll.status", "IsEquals", "Int64", "0", Outcome::NotReported},
      {"network.adapters.7.address", "NotEquals", "String", "\"x\"", Outcome::NotReported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " " + c.op + " " + c.operand);
    std::string error;
    std::optional<RulesFile> rules =
        ParseRules(File({RuleJson(c.setting, c.op, c.type, c.operand)}), "r.json", error);
    ASSERT_TRUE(rules) << error;
    const Judgement judgement = Judge(*rules, Gathered(*rules), "en_US");
    EXPECT_EQ(OutcomeName(judgement.verdicts[0].outcome), std::string(OutcomeName(c.outcome)));
    EXPECT_EQ(judgement.passed, c.outcome == Outcome::Pass);
  }
}

// What CAD requirement pages ask of disks, firmware and TPM, on the workstation; a drive gone
// after the listing is not reported, with the call that failed.
TEST_F(RulesTest, DrivesFirmwareAndTpm) {
  std::string error;
  std::optional<RulesFile> rules =
      ParseRules(File({RuleJson("drives.system_free_bytes", "GreaterEquals", "Int64", "21474836480"),
                       RuleJson("drives.fixed.D.free_bytes", "GreaterEquals", "Int64", "1"),
                       RuleJson("firmware.secure_boot", "IsEquals", "Boolean", "true"),
                       RuleJson("firmware.smbios_version", "GreaterEquals", "Version", "\"2.7\""),
                       RuleJson("tpm.version", "GreaterEquals", "Version", "\"2.0\"")}),
                 "r.json", error);
  ASSERT_TRUE(rules) << error;
  Judgement judgement = Judge(*rules, Gathered(*rules), "en_US");
  for (const auto& verdict : judgement.verdicts) EXPECT_EQ(verdict.outcome, Outcome::Pass);
  ASSERT_EQ(machine.Apply("drives.vanished = D\ntpm = 1.2"), "");
  judgement = Judge(*rules, Gathered(*rules), "en_US");
  EXPECT_EQ(judgement.verdicts[0].outcome, Outcome::Pass);
  EXPECT_EQ(judgement.verdicts[1].outcome, Outcome::NotReported);
  EXPECT_EQ(judgement.verdicts[1].found.remark, "unknown (GetDiskFreeSpaceExW failed (error 3))");
  EXPECT_EQ(judgement.verdicts[4].outcome, Outcome::Fail);
}

TEST_F(RulesTest, FailedRulesCarryTheirRemediationWithTheValueFound) {
  std::string error;
  std::optional<RulesFile> rules =
      ParseRules(File({RuleJson("processor.count", "GreaterEquals", "Int64", "16"),
                       RuleJson("opengl.found", "GreaterEquals", "Version", "\"4.5\"")}),
                 "r.json", error);
  ASSERT_TRUE(rules) << error;
  Judgement judgement = Judge(*rules, Gathered(*rules), "en_US");
  EXPECT_EQ(judgement.verdicts[0].description, "found 8");
  EXPECT_EQ(judgement.verdicts[1].description, "");  // passed: nothing to remedy
  judgement = Judge(*rules, Gathered(*rules, {"opengl"}), "en_US");
  EXPECT_EQ(judgement.verdicts[1].outcome, Outcome::NotReported);
  EXPECT_EQ(judgement.verdicts[1].found.remark, "section opengl skipped");
  // {ActualValue} of a rule not reported is why.
  EXPECT_EQ(judgement.verdicts[1].description, "found not reported: section opengl skipped");
}

// Brackets count where they stand outside strings: a quote ends a string only after an even
// number of backslashes, and a text that ends inside a string nests no deeper.
TEST(JsonNestingTest, BracketsInStringsDoNotCount) {
  const std::string deep(65, '[');
  const struct {
    std::string text;
    std::optional<std::size_t> at;
  } cases[] = {
      {std::string(64, '[') + std::string(64, ']'), std::nullopt},
      {deep, 64},
      {"\"" + deep + "\"", std::nullopt},
      {"\"\\\"" + deep + "\"", std::nullopt},  // an escaped quote keeps the string open
      {"\"\\\\\"" + deep, 68},                 // an escaped backslash does not
      {"[\"a\\\\\\\"]\"]" + deep, 10 + 64},    // three backslashes: the quote is escaped
      {"\"" + deep, std::nullopt},             // ends inside its string
      {"\"\\", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpconfig::TooDeeplyNested(c.text), c.at) << c.text;
}

TEST(RulesFileTest, EveryFaultWithItsPlaceAndTheFleetManagersName) {
  const std::string good = RuleJson("processor.count", "GreaterEquals", "Int64", "8");
  auto without = [](const std::string& member) {
    return RuleJson("processor.count", "GreaterEquals", "Int64", "8", member);
  };
  auto remediation = [](const std::string& entries) {
    return "{\"SettingName\": \"processor.count\", \"Operator\": \"IsEquals\", \"DataType\": \"Int64\", "
           "\"Operand\": 8, "
           "\"MoreInfoUrl\": \"https://example.com/\", \"RemediationStrings\": [" +
           entries + "]}";
  };
  const std::string en = "{\"Language\": \"en_US\", \"Title\": \"T\", \"Description\": \"D\"}";
  std::vector<std::string> many(101, good);
  for (std::size_t at = 0; at < many.size(); ++at)
    many[at] = RuleJson("processor.count", "IsEquals", "Int64", std::to_string(at));
  const struct {
    std::string name;
    std::string text;
    const char* expected;  // "LINE:COLUMN: errorName: ..." up to its end or the end of this text
  } cases[] = {
      {"too large", std::string(kMaxFileBytes + 1, ' '), "1:102401: jsonFileTooLarge"},
      {"not JSON", "{\"Rules\": [\n  {\"SettingName\": }\n]}",
       "2:19: jsonFileInvalid: not JSON: syntax error"},
      {"not UTF-8", "{\"Rules\": [\"\xff\"]}", "1:13: jsonFileInvalid: not JSON"},
      {"member twice", "{\"Rules\": [], \"Rules\": []}",
       "1:15: jsonFileInvalid: not JSON: the member \"Rules\" is given twice"},
      // Refused where the level past the limit opens, before anything is built of it: 40,000
      // levels once overflowed the stack while the rule was copied.
      {"nested past the limit", "{\"Rules\": " + std::string(64, '[') + std::string(64, ']') + "}",
       "1:74: jsonFileInvalid: nested deeper than 64 levels"},
      {"nested 40,000 deep in an operand",
       File({"{\"SettingName\": \"processor.count\", \"Operand\": " + std::string(40000, '[') + "}"}),
       "2:110: jsonFileInvalid: nested deeper than 64 levels"},
      {"brackets in a string do not nest",
       File({RuleJson("processor.count", "IsEquals", "String", "\"" + std::string(100, '[') + "\\\"\"")}),
       "2:74: datatypeNotSupported"},
      {"not an object", "[1]", "1:1: jsonFileInvalid"},
      {"no rules", "{\"rules\": []}", "1:1: rulesMissing: the object has no \"Rules\" (there is \"rules\""},
      {"empty rules", "{\"Rules\": []}", "1:11: rulesMissing"},
      {"rules not a list", "{\"Rules\": {}}", "1:11: jsonFileInvalid"},
      {"101 rules", File(many), "102:3: tooManyRulesSpecified: 101 rules; at most 100"},
      {"duplicate rule", File({good, RuleJson("processor.count", "LessEquals", "Int64", "64"), good}),
       "4:3: duplicateRules: rule 3 repeats rule 1: processor.count GreaterEquals 8"},
      {"rule not an object", File({"7"}), "2:3: jsonFileInvalid: rule 1"},
      {"no setting name", File({without("SettingName")}),
       "2:3: settingNameMissing: rule 1: no \"SettingName\""},
      {"unknown setting", File({RuleJson("memory.physical_mb", "IsEquals", "Double", "1")}),
       "2:19: settingNameInvalid: rule 1: no setting is named memory.physical_mb; the nearest: "
       "memory.physical_mib"},
      {"a name scripts use", File({RuleJson("BiosVersion", "IsEquals", "String", "\"1.0\"")}),
       "2:19: settingNameInvalid: rule 1: no setting is named BiosVersion; this tool calls it "
       "firmware.bios_version"},
      {"a name scripts use, in another case",
       File({RuleJson("tpmchippresent", "IsEquals", "Boolean", "true")}),
       "2:19: settingNameInvalid: rule 1: no setting is named tpmchippresent; this tool calls it "
       "tpm.present"},
      {"setting in another case", File({RuleJson("Processor.Count", "IsEquals", "Int64", "1")}),
       "2:19: settingNameInvalid: rule 1: no setting is named Processor.Count (names are case-sensitive: "
       "processor.count)"},
      {"a control character in a name", File({RuleJson("memory.\\nfound", "IsEquals", "Int64", "1")}),
       "2:19: settingNameInvalid: rule 1: no setting is named memory.\\x0Afound"},
      {"file outside the system directory",
       File({RuleJson("file.../x.dll.version", "IsEquals", "Version", "\"1.0\"")}),
       "2:19: settingNameInvalid: rule 1: file.../x.dll.version names no file of the system directory: a "
       "name with \"\\\", \"/\" or \":\" is a path"},
      {"adapter that is no index",
       File({RuleJson("network.adapters.01.address", "IsEquals", "String", "\"x\"")}),
       "2:19: settingNameInvalid: rule 1: no setting is named network.adapters.01.address; the nearest: "
       "network.adapters.<index>.address,"},
      {"no operator", File({without("Operator")}), "2:3: operatorMissing"},
      {"unknown operator", File({RuleJson("processor.count", "GreaterOrEqual", "Int64", "8")}),
       "2:50: operatorNotSupported: rule 1: no operator is named GreaterOrEqual; the operators are IsEquals, "
       "NotEquals, GreaterThan, GreaterEquals, LessThan, LessEquals"},
      {"no data type", File({without("DataType")}), "2:3: datatypeMissing"},
      {"unknown data type", File({RuleJson("processor.count", "IsEquals", "Integer", "8")}),
       "2:74: datatypeNotSupported: rule 1: no data type is named Integer; the data types are Boolean, "
       "Int64, "
       "Double, String, DateTime, Version"},
      {"data type of another setting", File({RuleJson("processor.count", "IsEquals", "Version", "\"8.0\"")}),
       "2:74: datatypeNotSupported: rule 1: processor.count is a Int64 setting, not Version"},
      {"ordering a text", File({RuleJson("processor.vendor", "GreaterThan", "String", "\"A\"")}),
       "2:51: operatorDataTypeCombinationNotSupported: rule 1: String takes IsEquals or NotEquals only"},
      {"no operand", File({without("Operand")}), "2:3: operandMissing"},
      {"operand not a number", File({RuleJson("processor.count", "IsEquals", "Int64", "\"eight\"")}),
       "2:94: operandInvalid: rule 1: \"eight\" is not a whole number"},
      {"operand beyond Int64",
       File({RuleJson("processor.count", "IsEquals", "Int64", "9223372036854775808")}),
       "2:94: operandInvalid"},
      {"version of one part", File({RuleJson("opengl.found", "IsEquals", "Version", "\"4\"")}),
       "2:93: operandInvalid"},
      {"version as a number", File({RuleJson("opengl.found", "IsEquals", "Version", "4.5")}),
       "2:93: operandInvalid"},
      {"no such day", File({RuleJson("display_driver.date", "IsEquals", "DateTime", "\"2023-02-29\"")}),
       "2:101: operandInvalid"},
      {"no more-info address", File({without("MoreInfoUrl")}), "2:3: moreInfoUriMissing"},
      {"more-info address not on the web",
       File({"{\"SettingName\": \"processor.count\", \"Operator\": \"IsEquals\", \"DataType\": \"Int64\", "
             "\"Operand\": 8, "
             "\"MoreInfoUrl\": \"file:///c:/x\", \"RemediationStrings\": [" +
             en + "]}"}),
       "2:112: moreInfoUriInvalid"},
      {"no remediation", File({without("RemediationStrings")}), "2:3: remediationStringsMissing"},
      {"no English",
       File({remediation("{\"Language\": \"de_DE\", \"Title\": \"T\", \"Description\": \"D\"}")}),
       "2:158: englishLocaleMissing"},
      {"language twice", File({remediation(en + ", " + en)}),
       "2:229: duplicateLocales: rule 1: en_US is given twice"},
      {"unknown language",
       File({remediation(en + ", {\"Language\": \"de_AT\", \"Title\": \"T\", \"Description\": \"D\"}")}),
       "2:229: unrecognizedLocale: rule 1: no language is named de_AT; the languages are cs_CZ"},
      {"no title", File({remediation("{\"Language\": \"en_US\", \"Description\": \"D\"}")}),
       "2:159: titleMissing"},
      {"empty description",
       File({remediation("{\"Language\": \"en_US\", \"Title\": \"T\", \"Description\": \"\"}")}),
       "2:210: descriptionMissing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ParseRules(c.text, "rules.json", error));
    EXPECT_EQ(error.substr(0, std::string("rules.json:").size() + std::string(c.expected).size()),
              "rules.json:" + std::string(c.expected));
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  EXPECT_TRUE(ParseRules("\xEF\xBB\xBF" + File({good}), "bom.json", error)) << error;  // as editors save it
}

// One run names every fault: each rule is checked, and each member of a rule whatever the others
// hold, but no fault follows from another (an operand of an unknown type is not judged).
TEST(RulesFileTest, EveryFaultOfAFileInOneRun) {
  const std::string good = RuleJson("processor.count", "GreaterEquals", "Int64", "8");
  const std::string text =
      File({RuleJson("memory.physical_mb", "GreaterOrEqual", "Double", "1"),
            RuleJson("processor.count", "IsEquals", "Integer", "\"eight\"", "MoreInfoUrl"), good,
            RuleJson("opengl.found", "IsEquals", "Version", "4.5"), good});
  std::string error;
  EXPECT_FALSE(ParseRules(text, "r.json", error));
  std::vector<std::string> names;
  std::istringstream lines(error);
  for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find(": rule")));
  EXPECT_EQ(names,
            (std::vector<std::string>{"r.json:2:19: settingNameInvalid", "r.json:2:53: operatorNotSupported",
                                      "r.json:3:74: datatypeNotSupported", "r.json:3:3: moreInfoUriMissing",
                                      "r.json:5:93: operandInvalid", "r.json:6:3: duplicateRules"}))
      << error;
  std::ostringstream err;
  WriteRulesFaults(error, err);
  const std::string said = err.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 6) << said;
  EXPECT_EQ(said.find("dumpconfig: r.json:6:3: duplicateRules: rule 5 repeats rule 3"),
            said.rfind("dumpconfig: "));
}

// What Windows PowerShell 5.1 writes by default: UTF-16 with a byte order mark, either order.
TEST(RulesFileTest, Utf16WithAByteOrderMarkReadsAsItsText) {
  auto utf16 = [](const std::string& text, bool little) {
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char c : text) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
    return bytes;
  };
  const std::string good = File({RuleJson("processor.count", "GreaterEquals", "Int64", "8")});
  const std::string bad = File({RuleJson("processor.count", "GreaterEquals", "Int64", "\"eight\"")});
  for (bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    std::string error;
    std::optional<RulesFile> rules = ParseRules(utf16(good, little), "ps.json", error);
    ASSERT_TRUE(rules) << error;
    EXPECT_EQ(rules->rules[0].settingName, "processor.count");
    EXPECT_FALSE(ParseRules(utf16(bad, little), "ps.json", error));
    EXPECT_EQ(error.substr(0, 29), "ps.json:2:99: operandInvalid:") << error;
  }
  const struct {
    const char* name;
    std::string text;
  } refused[] = {{"without a mark", utf16(good, true).substr(2)},
                 {"half a character", utf16(good, true) + "x"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ParseRules(c.text, "ps.json", error));
    EXPECT_EQ(error.substr(0, 29), "ps.json:1:1: jsonFileInvalid:") << error;
    EXPECT_NE(error.find("save the file as UTF-8"), std::string::npos) << error;
  }
}

// Each name scripts use stands for a setting the declared table has, and none is one of ours.
TEST(RulesFileTest, NamesScriptsUseEachNameOneOfOurSettings) {
  for (const KnownName& known : kKnownNames) {
    SCOPED_TRACE(known.name);
    EXPECT_TRUE(ResolveSettingName(known.setting).has_value()) << known.setting;
    EXPECT_FALSE(ResolveSettingName(known.name).has_value());
  }
  EXPECT_EQ(SettingKnownAs("SECUREBOOTENABLED"), std::string("firmware.secure_boot"));
  EXPECT_EQ(SettingKnownAs("BiosVersio"), nullptr);  // no near match: a typo gets the nearest names
}

TEST(RulesFileTest, ABadFileAsksTheMachineNothing) {
  const std::string path = testing::TempDir() + "rules-bad.json";
  std::ofstream(path) << File({RuleJson("processor.count", "IsEquals", "Int64", "\"eight\"")});
  sim::Workstation machine;
  Options options;
  options.requirements = path;
  std::ostringstream out, err;
  EXPECT_EQ(RunReport(options, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find(path + ":2:94: operandInvalid"), std::string::npos) << err.str();
  for (int call = 0; call < static_cast<int>(sim::Call::Count); ++call)
    EXPECT_EQ(machine.Calls(static_cast<sim::Call>(call)), 0) << sim::CallName(static_cast<sim::Call>(call));
}

// One line a failed rule on stderr, whatever its operand holds.
TEST(RulesFileTest, AFailedRuleIsOneLineOnStderr) {
  const std::string path = testing::TempDir() + "rules-lines.json";
  std::ofstream(path) << File(
      {RuleJson("processor.vendor", "IsEquals", "String", "\"Genuine\\nIntel\\u001b[2J\"")});
  sim::Workstation machine;
  Options options;
  options.requirements = path;
  std::ostringstream out, err;
  EXPECT_EQ(RunReport(options, out, err), 1);
  EXPECT_EQ(err.str(),
            "dumpconfig: requirement processor.vendor IsEquals Genuine\\x0AIntel\\x1B[2J failed: found "
            "GenuineIntel\n");
}

TEST(LanguageTest, LocalesAndCodes) {
  EXPECT_EQ(LanguageOfLocale(0x0407), "de_DE");
  EXPECT_EQ(LanguageOfLocale(0x0C07), "de");  // de-AT: the language alone
  EXPECT_EQ(LanguageOfLocale(0x0804), "zh_CN");
  EXPECT_EQ(LanguageOfLocale(0x0C04), "zh");  // zh-HK
  EXPECT_EQ(LanguageOfLocale(0x0436), "");    // af-ZA: a language the fleet manager does not know
  EXPECT_EQ(NormalLanguage("de-de"), "de_DE");
  EXPECT_EQ(NormalLanguage("PT_br"), "pt_BR");
  EXPECT_EQ(NormalLanguage("fr"), "fr");
  for (const char* bad : {"", "german", "de_", "d1_DE", "de-DEU", "xx_YY", "xx"})
    EXPECT_FALSE(NormalLanguage(bad)) << bad;
}

TEST_F(RulesTest, RemediationLanguageFallsBack) {
  const std::string rule =
      "{\"SettingName\": \"processor.count\", \"Operator\": \"IsEquals\", \"DataType\": \"Int64\", "
      "\"Operand\": 1, "
      "\"MoreInfoUrl\": \"https://example.com/\", \"RemediationStrings\": ["
      "{\"Language\": \"en_US\", \"Title\": \"en\", \"Description\": \"D\"},"
      "{\"Language\": \"de_DE\", \"Title\": \"de\", \"Description\": \"D\"},"
      "{\"Language\": \"pt_BR\", \"Title\": \"pt\", \"Description\": \"D\"}]}";
  std::string error;
  std::optional<RulesFile> rules = ParseRules(File({rule}), "r.json", error);
  ASSERT_TRUE(rules) << error;
  const Model model = Gathered(*rules);
  for (const auto& [language, title] : std::vector<std::pair<std::string, std::string>>{{"de_DE", "de"},
                                                                                        {"de-DE", "de"},
                                                                                        {"de_CH", "de"},
                                                                                        {"de", "de"},
                                                                                        {"pt", "pt"},
                                                                                        {"fr_FR", "en"},
                                                                                        {"", "en"}})
    EXPECT_EQ(Judge(*rules, model, language).verdicts[0].title, title) << language;
}

// The module's references as rules agree with its memory and OpenGL checks.
TEST(ModuleReferencesTest, AgreeWithTheModulesMemoryAndOpenGLChecks) {
  std::string error;
  std::optional<RulesFile> rules = ReadRules(EXAMPLES_DIR "/module-references.json", error);
  ASSERT_TRUE(rules) << error;
  const struct {
    const char* machine;
    std::string script;
  } machines[] = {{"the workstation", ""},
                  {"255 MiB", "memory.physical_bytes = 267386880"},
                  {"a byte less", "memory.physical_bytes = 267386879"},
                  {"no OpenGL", "opengl.library = none"},
                  {"OpenGL 0.9", "opengl.version = 0.9"},
                  {"no version read", "opengl.version = none"}};
  for (const auto& m : machines) {
    SCOPED_TRACE(m.machine);
    sim::Workstation machine;
    HINSTANCE instance = machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"));
    DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
    ASSERT_EQ(machine.Apply(m.script), "");
    Model model;
    {
      QORDumpConfig config;
      model = Gather(config, GatherPlan{{}, false, {}, FilesNamed(*rules)}, "simhost", DateTime{0});
    }
    DllMain(instance, DLL_PROCESS_DETACH, nullptr);
    const Judgement judgement = Judge(*rules, model, "en_US");
    auto passed = [&](const char* setting) {
      for (const Verdict& verdict : judgement.verdicts)
        if (verdict.rule->settingName == setting) return verdict.outcome == Outcome::Pass;
      ADD_FAILURE() << setting;
      return false;
    };
    auto check = [&](const char* section) {
      return std::get<std::int64_t>(model.Section(section).Fact("check").value);
    };
    EXPECT_EQ(passed("memory.found_bytes"), check("memory") == QORMemoryCheck::Enough);
    EXPECT_EQ(passed("opengl.found"), check("opengl") == QOROpenGLCheck::Available);
  }
}

// The report page's table of settings names every setting with its data type.
TEST(SettingsTableTest, TheSettingsPageDocumentsEverySetting) {
  std::ifstream page(SETTINGS_PAGE);
  std::stringstream text;
  text << page.rdbuf();
  std::map<std::string, std::string> documented;
  const std::regex row("^\\| `([^`]+)` \\| (\\w+) \\|");
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, row)) documented[match[1]] = match[2];
  }
  for (const Section& section : kSections) {
    for (const Fact& fact : section.facts)
      EXPECT_EQ(documented[SettingPattern(section, nullptr, fact)], DataTypeName(fact.type))
          << SettingPattern(section, nullptr, fact);
    for (const Table& table : section.tables)
      for (const Fact& column : table.columns)
        if (IsRowSetting(table, column)) {
          EXPECT_EQ(documented[SettingPattern(section, &table, column)], DataTypeName(column.type))
              << SettingPattern(section, &table, column);
        }
  }
}

}  // namespace
