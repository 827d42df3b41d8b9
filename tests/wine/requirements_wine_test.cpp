// dumpconfig's requirements under Wine: the example profiles judged against the real machine, the
// verdicts checked against independent answers (the system's own calls, `cmd /c ver`,
// `ipconfig /all`), and --flat read back against the JSON document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "QORDumpConfig.h"
#include "tests/common/dumpconfig_support.h"
#include "wine_support.h"

namespace {

using Json = nlohmann::json;

struct Report {
  DWORD exitCode = 0;
  Json document;
};

Report Dumpconfig(const std::wstring& arguments) {
  winetest::CommandOutput output = winetest::RunCommand(L"dumpconfig.exe " + arguments);
  EXPECT_TRUE(output.Started);
  return Report{output.ExitCode, Json::parse(output.Text)};
}

std::wstring Profile(const wchar_t* name) {
  return L"\"" QOR_EXAMPLES_DIR L"\\" + std::wstring(name) + L"\"";
}

const Json& RuleOf(const Json& document, const std::string& setting) {
  for (const Json& rule : document["requirements"]["rules"])
    if (rule["setting"] == setting) return rule;
  static const Json none;
  ADD_FAILURE() << "no rule on " << setting;
  return none;
}

// The version `cmd /c ver` prints: "Microsoft Windows [Version 6.1.7601]".
std::string VerVersion() {
  const std::string text = winetest::RunCommand(L"cmd /c ver").Text;
  const std::size_t at = text.find("Version ");
  return at == std::string::npos ? "" : text.substr(at + 8, text.find(']', at) - at - 8);
}

bool AtLeast(const std::string& version, int major, int minor, int build) {
  int a = 0, b = 0, c = 0;
  std::sscanf(version.c_str(), "%d.%d.%d", &a, &b, &c);
  return a != major ? a > major : b != minor ? b > minor : c >= build;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool IpconfigListsAnAddress() {
  std::istringstream lines(winetest::RunCommand(L"ipconfig /all").Text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t label = line.find("Physical address"), colon = line.find(':');
    if (label != std::string::npos && colon != std::string::npos &&
        line.find_first_not_of(" \r", colon + 1) != std::string::npos)
      return true;
  }
  return false;
}

TEST(WineRequirements, CadProfileFollowsTheRealMachine) {
  const Report run = Dumpconfig(L"--json --requirements " + Profile(L"cad-workstation.json"));
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  const struct {
    const char* setting;
    bool passes;
  } independent[] = {
      {"memory.physical_mib", memory.ullTotalPhys >= (32ull << 30)},
      {"processor.count", system.dwNumberOfProcessors >= 8},
      {"system.os_version", AtLeast(VerVersion(), 10, 0, 19045)},
      {"display.horizontal_resolution", GetSystemMetrics(SM_CXSCREEN) >= 1920},
      {"display.vertical_resolution", GetSystemMetrics(SM_CYSCREEN) >= 1080},
      {"display.bits_per_pixel", bits >= 32},
      {"network.address_found", IpconfigListsAnAddress()},
  };
  for (const auto& fact : independent)
    EXPECT_EQ(RuleOf(run.document, fact.setting)["verdict"], fact.passes ? "pass" : "fail") << fact.setting;
  // Every rule judges what the report holds, and says why when it holds nothing.
  bool allPass = true;
  for (const Json& rule : run.document["requirements"]["rules"]) {
    const Json* reported = dumpconfig_test::Locate(run.document, rule["setting"]);
    ASSERT_NE(reported, nullptr) << rule["setting"];
    EXPECT_EQ(rule["verdict"] == "not reported", reported->is_null()) << rule.dump();
    if (rule["verdict"] == "not reported") {
      EXPECT_TRUE(rule["reason"].is_string()) << rule.dump();
    }
    allPass = allPass && rule["passed"] == true;
  }
  EXPECT_EQ(run.document["requirements"]["passed"], allPass);
  EXPECT_EQ(run.exitCode, allPass ? 0u : 1u);
}

TEST(WineRequirements, ModuleReferencesAgreeWithTheModule) {
  const Report run = Dumpconfig(L"--json --requirements " + Profile(L"module-references.json"));
  QORDumpConfig config;
  unsigned long long found = 0, required = 0;
  int major = 0, minor = 0, foundMajor = 0, foundMinor = 0;
  EXPECT_EQ(RuleOf(run.document, "memory.found_bytes")["passed"], config.IsMemoryOK(&found, &required) == 0);
  EXPECT_EQ(RuleOf(run.document, "opengl.found")["passed"],
            config.CheckOpenGL(major, minor, foundMajor, foundMinor) == QOROpenGLCheck::Available);
}

TEST(NoOpenGLRequirements, AMachineWithoutOpenGLDoesNotReportIt) {
  const Report run = Dumpconfig(L"--json --requirements " + Profile(L"module-references.json"));
  const Json& rule = RuleOf(run.document, "opengl.found");
  EXPECT_EQ(rule["verdict"], "not reported");
  EXPECT_EQ(rule["reason"], "none (no OpenGL library)");
  EXPECT_EQ(run.exitCode, 1u);
}

TEST(WineRequirements, FlatLineHoldsWhatTheJsonDocumentHolds) {
  const winetest::CommandOutput flat = winetest::RunCommand(L"dumpconfig.exe --flat");
  const Report json = Dumpconfig(L"--json");
  ASSERT_EQ(flat.ExitCode, 0u);
  const Json line = Json::parse(flat.Text);
  EXPECT_EQ(line["system.host_name"], json.document["report"]["host"]);
  for (const auto& [name, value] : line.items()) {
    const Json* reported = dumpconfig_test::Locate(json.document, name);
    ASSERT_NE(reported, nullptr) << name;
    // The discovery line and the document are two runs: the environment's count and the free
    // space of the drives may move.
    const bool moves = name == "environment.count" ||
                       (name.compare(0, 7, "drives.") == 0 &&
                        (EndsWith(name, "free_bytes") || EndsWith(name, "free_to_caller_bytes")));
    if (moves) {
      EXPECT_EQ(value.is_number(), reported->is_number()) << name;
    } else {
      EXPECT_EQ(value, *reported) << name;
    }
  }
}

}  // namespace
