// dumpconfig as an administrator runs it: options, exit codes and the JSON document, over the
// simulated workstation of the test bench.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "report.h"

namespace {

struct Outcome {
  int exitCode;
  std::string out;  // standard output and error together
};

// Runs dumpconfig on the simulated workstation, changed by `workstation` (a script of
// settings, see sim::Workstation::Apply) when one is given.
Outcome Dumpconfig(const std::vector<std::string>& arguments, const std::string& workstation = "") {
  std::string command = DUMPCONFIG_PATH;
  std::string script;
  if (!workstation.empty()) {
    script = testing::TempDir() + "workstation_" + std::to_string(getpid()) + ".txt";
    std::ofstream(script) << workstation << "\n";
    command = "QORSIM_WORKSTATION='" + script + "' " + command;
  }
  for (const auto& argument : arguments) command += " '" + argument + "'";
  command += " 2>&1";
  Outcome run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof(chunk), pipe)) run.out.append(chunk, got);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (!script.empty()) std::remove(script.c_str());
  return run;
}

TEST(Dumpconfig, BadOptionsGiveOneLineAndExitTwo) {
  const struct {
    std::vector<std::string> arguments;
    const char* named;  // the message names the bad option
  } cases[] = {
      {{"--bogus"}, "--bogus"},         {{"--fail-on", "memory,disks"}, "disks"},
      {{"--fail-on", ""}, "--fail-on"}, {{"--fail-on", "memory,"}, "--fail-on"},
      {{"--probe", ""}, "--probe"},     {{"--probe", std::string(256, 'a')}, "--probe"},
      {{"--probe"}, "--probe"},
  };
  for (const auto& c : cases) {
    Outcome run = Dumpconfig(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(c.named), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line: " << run.out;
  }
}

TEST(Dumpconfig, JsonDocumentHoldsEverySection) {
  Outcome run = Dumpconfig({"--json", "--probe", "my file.dll", "--env"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  nlohmann::json document = nlohmann::json::parse(run.out);  // throws, failing the test, if invalid
  for (const char* section : {"memory", "processor", "system", "display", "video_adapter", "display_driver",
                              "opengl", "runtime_dlls", "network", "environment", "probes"})
    EXPECT_TRUE(document.contains(section)) << section;
  EXPECT_TRUE(document["memory"]["found_bytes"].is_number());
  EXPECT_TRUE(document["network"]["status"].is_number());
  EXPECT_EQ(document["runtime_dlls"]["dlls"].size(), 5u);
  const auto& probe = document["probes"]["files"][0];
  EXPECT_EQ(probe["file"], "my file.dll");
  EXPECT_EQ(probe["found"], false);  // not in the system directory: reported, not refused
  EXPECT_EQ(probe["described"], false);
  EXPECT_EQ(probe["meaning"], "not found");
}

TEST(Dumpconfig, ProbesTellNotFoundFromNeitherVersionedNorDated) {
  // The workstation's msvcrt.dll has a version resource, its msvcp60.dll only a date.
  Outcome run =
      Dumpconfig({"--json", "--probe", "msvcrt.dll", "--probe", "msvcp60.dll", "--probe", "caf\xc3\xa9.dll"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const auto files = nlohmann::json::parse(run.out)["probes"]["files"];
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0]["fixed_file_version"], "7.0.19041.546");
  EXPECT_EQ(files[0]["meaning"], "described");
  EXPECT_NE(files[1]["date"], "");
  EXPECT_EQ(files[1]["meaning"], "described");
  EXPECT_EQ(files[2]["file"], "caf\xc3\xa9.dll");
  EXPECT_EQ(files[2]["meaning"], "not found");
}

TEST(Dumpconfig, FailOnEachCheckFailsOnlyWhenItsCheckFails) {
  // The workstation as it stands: memory, OpenGL and network pass; its processor is 64-bit and
  // psapi.dll is missing, so those two fail.
  const struct {
    const char* check;
    const char* workstation;  // empty: as it stands
    int exitCode;
  } cases[] = {
      {"memory", "", 0},
      {"memory", "memory.physical_bytes = 1048576", 1},
      {"processor", "", 1},
      {"processor", "processor.architecture = 0", 0},
      {"opengl", "", 0},
      {"opengl", "opengl.library = none", 1},
      {"opengl", "opengl.version = 0.9", 1},
      {"dlls", "", 1},
      {"dlls", "dll = psapi.dll 5.0.2195.1", 0},
      {"network", "", 0},
      {"network", "network.cards = none", 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Dumpconfig({"--fail-on", c.check}, c.workstation).exitCode, c.exitCode)
        << c.check << " with " << c.workstation;
  // One failing check among passing ones decides.
  EXPECT_EQ(Dumpconfig({"--fail-on", "memory,opengl", "--fail-on", "network"}).exitCode, 0);
  EXPECT_EQ(Dumpconfig({"--fail-on", "memory,opengl", "--fail-on", "dlls"}).exitCode, 1);
}

TEST(Dumpconfig, HelpAndVersionExitZero) {
  EXPECT_EQ(Dumpconfig({"--version"}).exitCode, 0);
  EXPECT_EQ(Dumpconfig({"--help"}).exitCode, 0);
}

// The module's texts are Latin-1 and may hold any byte; the document must stay valid UTF-8.
TEST(DumpconfigReport, Latin1TextsBecomeValidUtf8) {
  std::string every;
  for (int byte = 1; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  dumpconfig::Report report;
  report.Section("s", "S");
  report.Field("text", "Text", dumpconfig::Latin1ToUtf8(every.c_str()));
  std::ostringstream json;
  report.WriteJson(json);  // nlohmann refuses to write invalid UTF-8
  nlohmann::json document = nlohmann::json::parse(json.str());
  EXPECT_EQ(document["s"]["text"].get<std::string>().size(), 127u + 2u * 128u);
  EXPECT_EQ(dumpconfig::Latin1ToUtf8("caf\xe9"), "caf\xc3\xa9");
}

}  // namespace
