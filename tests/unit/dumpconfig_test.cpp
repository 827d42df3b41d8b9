// dumpconfig as an administrator runs it: options, exit codes, what stderr says, and the documents
// it writes, over the simulated workstation of the test bench.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/dumpconfig_support.h"
#include "tools/dumpconfig/facts/probe_names.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Runs dumpconfig, with `script` (workstation settings, see workstation_script.cpp) applied to
// the simulated machine when given.
Outcome Dumpconfig(const std::vector<std::string>& arguments, const std::string& script = "") {
  // Named by the process, as the tests run side by side.
  const std::string errPath = testing::TempDir() + "dumpconfig-stderr-" + std::to_string(getpid());
  const std::string scriptPath = testing::TempDir() + "dumpconfig-workstation-" + std::to_string(getpid());
  std::string command;
  if (!script.empty()) {
    std::ofstream(scriptPath) << script << "\n";
    command = "QORSIM_WORKSTATION='" + scriptPath + "' ";
  }
  command += DUMPCONFIG_PATH;
  for (const auto& argument : arguments) command += " '" + argument + "'";
  command += " 2>'" + errPath + "'";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof(chunk), pipe)) run.out.append(chunk, got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadFile(errPath);
  std::remove(errPath.c_str());
  std::remove(scriptPath.c_str());
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::string kExamples = EXAMPLES_DIR;

TEST(Dumpconfig, BadOptionsGiveOneLineAndExitTwo) {
  const struct {
    std::vector<std::string> arguments;
    const char* named;  // the message names the bad option or value
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--fail-on", "memory,disks"}, "disks"},
      {{"--fail-on", ""}, "--fail-on"},
      {{"--fail-on", "memory,"}, "--fail-on"},
      {{"--probe", ""}, "--probe"},
      {{"--probe", std::string(256, 'a')}, "--probe"},
      {{"--probe"}, "--probe"},
      {{"--skip", "opengl,disks"}, "disks"},
      {{"--lang", "german"}, "german"},
      {{"--json", "--flat"}, "--flat"},
      {{"--fail-on", "opengl", "--skip", "opengl"}, "--skip"},
      {{"--requirements", "/nonexistent/rules.json"}, "/nonexistent/rules.json"},
  };
  for (const auto& c : cases) {
    Outcome run = Dumpconfig(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << "one line: " << run.err;
  }
}

TEST(Dumpconfig, JsonDocumentHoldsEverySection) {
  Outcome run = Dumpconfig({"--json", "--probe", "my file.dll", "--env"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json document = nlohmann::json::parse(run.out);  // throws, failing the test, if invalid
  for (const char* section :
       {"report", "memory", "processor", "system", "display", "video_adapter", "display_driver", "opengl",
        "runtime_dlls", "network", "environment", "probes", "file"})
    EXPECT_TRUE(document.contains(section)) << section;
  EXPECT_EQ(document["report"]["schema"], 1);
  EXPECT_EQ(document["runtime_dlls"]["dlls"].size(), 5u);
  const auto& probe = document["probes"]["files"][0];
  EXPECT_EQ(probe["file"], "my file.dll");
  EXPECT_EQ(probe["found"], false);  // not in the system directory: reported, not refused
  EXPECT_EQ(probe["described"], false);
  EXPECT_EQ(probe["meaning"], "not found");
  EXPECT_EQ(probe["product_version"], nullptr);
}

TEST(Dumpconfig, ProbesTellNotFoundFromNeitherVersionedNorDated) {
  // The workstation's msvcrt.dll has a version resource, its msvcp60.dll only a date.
  Outcome run =
      Dumpconfig({"--json", "--probe", "msvcrt.dll", "--probe", "msvcp60.dll", "--probe", "caf\xc3\xa9.dll"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto files = nlohmann::json::parse(run.out)["probes"]["files"];
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0]["fixed_file_version"], "7.0.19041.546");
  EXPECT_EQ(files[0]["meaning"], "described");
  EXPECT_EQ(files[1]["date_iso"], "2019-12-01T00:00:00Z");
  EXPECT_EQ(files[1]["meaning"], "described");
  EXPECT_EQ(files[2]["file"], "caf\xc3\xa9.dll");
  EXPECT_EQ(files[2]["meaning"], "not found");
}

// The system compares file names without case: a file given in another spelling beside the
// reference list's "Msvcrt.dll" (or twice) is one row, keyed by the first spelling, and a rule
// in any spelling finds it.
TEST(Dumpconfig, AFileOfTheSystemDirectoryIsOneRowWhateverItsCase) {
  const Outcome flat = Dumpconfig({"--flat", "--probe", "msvcrt.dll", "--probe", "MSVCRT.DLL"});
  ASSERT_EQ(flat.exitCode, 0) << flat.err;
  std::vector<std::string> keys;
  const nlohmann::json line = nlohmann::json::parse(flat.out);
  for (const auto& [name, value] : line.items()) {
    const std::size_t row = name.compare(0, 13, "probes.files.") == 0 ? 13
                            : name.compare(0, 5, "file.") == 0        ? 5
                                                                      : 0;
    if (row != 0 && dumpconfig::SameFileName(name.substr(row, 10), "msvcrt.dll")) keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "file.Msvcrt.dll.date", "file.Msvcrt.dll.version", "probes.files.msvcrt.dll.described",
                      "probes.files.msvcrt.dll.fixed_file_version", "probes.files.msvcrt.dll.found",
                      "probes.files.msvcrt.dll.meaning"}));
  EXPECT_TRUE(dumpconfig::SameFileName("\xc3\x80.dll", "\xc3\xa0.DLL"));   // Latin-1 letters too
  EXPECT_FALSE(dumpconfig::SameFileName("\xc3\xb7.dll", "\xc3\x97.dll"));  // division and multiplication
  EXPECT_FALSE(dumpconfig::SameFileName("a.dll", "a.dl"));
  const std::string rules = testing::TempDir() + "case-rules.json";
  std::ofstream(rules)
      << R"({"Rules": [{"SettingName": "file.MSVCRT.dll.version", "Operator": "GreaterEquals",
    "DataType": "Version", "Operand": "7.0", "MoreInfoUrl": "https://example.com",
    "RemediationStrings": [{"Language": "en_US", "Title": "t", "Description": "d"}]}]})";
  const Outcome judged = Dumpconfig({"--flat", "--requirements", rules});
  EXPECT_EQ(judged.exitCode, 0) << judged.err;
  EXPECT_EQ(judged.out.find("MSVCRT"), std::string::npos) << judged.out;
  std::remove(rules.c_str());
}

// The discovery line read back holds what the JSON document holds, setting by setting.
TEST(Dumpconfig, FlatLineParsedBackEqualsTheJsonDocument) {
  const std::vector<std::string> options = {"--env", "--probe", "simvid.dll"};
  std::vector<std::string> flatOptions = options, jsonOptions = options;
  flatOptions.push_back("--flat");
  jsonOptions.push_back("--json");
  const Outcome flat = Dumpconfig(flatOptions), json = Dumpconfig(jsonOptions);
  ASSERT_EQ(flat.exitCode, 0) << flat.err;
  ASSERT_EQ(Lines(flat.out).size(), 1u);
  const nlohmann::json line = nlohmann::json::parse(flat.out), document = nlohmann::json::parse(json.out);
  EXPECT_GT(line.size(), 60u);
  for (const auto& [name, value] : line.items()) {
    const nlohmann::json* reported = dumpconfig_test::Locate(document, name);
    ASSERT_NE(reported, nullptr) << name;
    EXPECT_EQ(value, *reported) << name;
  }
  EXPECT_EQ(line["memory.found_bytes"], 8589934592);
  EXPECT_EQ(line["system.os_version"], "10.0.19045");
  EXPECT_EQ(line["file.msvcp60.dll.date"], "2019-12-01T00:00:00Z");
  EXPECT_FALSE(line.contains("processor.found"));  // not reported: absent, never ""
}

TEST(Dumpconfig, FailOnSaysWhatWasFoundAndWhatIsRequired) {
  // The simulated workstation is a 64-bit machine: its processor check fails, its memory check
  // passes; psapi.dll is missing.
  const struct {
    std::string failOn;
    std::string script;
    int exitCode;
    std::vector<std::string> lines;  // what each stderr line holds, one line per failed check
  } cases[] = {
      {"memory", "", 0, {}},
      {"memory",
       "memory.physical_bytes = 104857600",
       1,
       {"check memory failed: found 100.000 MiB of physical memory, check -1 (less physical memory than "
        "required); "
        "required 255.000 MiB"}},
      {"processor,memory",
       "",
       1,
       {"check processor failed: found Simulated(R) Core(TM) CPU @ 2.90GHz  ( x 8)"}},
      {"opengl",
       "opengl.library = none",
       1,
       {"check opengl failed: found OpenGL none (no OpenGL library), check -1 (no OpenGL library); required "
        "OpenGL 1.0"}},
      {"dlls,network",
       "network.cards = none",
       1,
       {"check dlls failed: found psapi.dll not found, status -3 (missing, or dated too early); required "
        "psapi.dll "
        "5.00.2134.1",
        "check network failed: found no address read by NetBIOS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failOn + " " + c.script);
    const Outcome run = Dumpconfig({"--fail-on", c.failOn}, c.script);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), c.lines.size()) << run.err;
    for (std::size_t at = 0; at < lines.size(); ++at)
      EXPECT_NE(lines[at].find(c.lines[at]), std::string::npos) << lines[at];
  }
}

// The checks that fail on most machines of today (the processor's 32-bit reference, the missing
// mfc42u.dll) say so, and what to use instead, in the help, the report and the failure line.
TEST(Dumpconfig, ChecksThatFailTodaySaySoAndPointToRequirements) {
  const std::string help = Dumpconfig({"--help"}).out;
  const std::string checks = help.substr(help.find("Checks (--fail-on)"),
                                         help.find("Sections (--skip)") - help.find("Checks (--fail-on)"));
  EXPECT_NE(checks.find("processor  the processor is not of the reference family or a later one\n"
                        "             Note: it fails on every 64-bit machine"),
            std::string::npos)
      << checks;
  EXPECT_NE(checks.find("Note: it fails wherever mfc42u.dll"), std::string::npos) << checks;
  std::size_t noteLines = 0;  // two notes of three lines, under their checks' words
  for (std::size_t at = 0; (at = checks.find("\n             ", at)) != std::string::npos; ++at) ++noteLines;
  EXPECT_EQ(noteLines, 6u) << checks;
  const Outcome report = Dumpconfig({"--fail-on", "processor"});
  EXPECT_NE(report.out.find("\n  Note: the processor check failed; it fails on every 64-bit machine"),
            std::string::npos);
  EXPECT_NE(report.err.find("judge today's processors with --requirements"), std::string::npos) << report.err;
  // A check that passes has no note.
  EXPECT_EQ(Dumpconfig({}, "processor.architecture = 0\nprocessor.name = Intel Pentium II")
                .out.find("Note: the processor"),
            std::string::npos);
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
  const std::string text = dumpconfig::Latin1ToUtf8(every);
  EXPECT_EQ(text.size(), 127u + 2u * 128u);
  EXPECT_EQ(nlohmann::json::parse(nlohmann::json(text).dump()), text);  // dump refuses bad UTF-8
  EXPECT_EQ(dumpconfig::Latin1ToUtf8("caf\xe9"), "caf\xc3\xa9");
}

TEST(Dumpconfig, RequirementsDecideTheExitCodeAndSayWhatFailed) {
  const std::string cad = kExamples + "/cad-workstation.json";
  // 8 GiB, 2904 MHz and a driver of 2019 fail the CAD profile; the card's 24 GiB pass it.
  const Outcome run = Dumpconfig({"--requirements", cad});
  EXPECT_EQ(run.exitCode, 1);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), 3u) << run.err;
  EXPECT_EQ(lines[0],
            "dumpconfig: requirement memory.physical_mib GreaterEquals 32768 failed: found 8192.000");
  EXPECT_EQ(lines[2],
            "dumpconfig: requirement display_driver.date GreaterEquals 2024-01-01 failed: found "
            "2019-12-01T00:00:00Z");
  EXPECT_NE(run.out.find("Requirements of " + cad + ": 3 of 15 rules fail"), std::string::npos);
  // A card of 4 GiB less a page has less than the rule's 4096 MiB.
  const Outcome small = Dumpconfig({"--requirements", cad}, "video.memory_bytes = 4294963200\n");
  EXPECT_NE(
      small.err.find("requirement gpus.largest_dedicated_video_mib GreaterEquals 4096 failed: found 4095"),
      std::string::npos)
      << small.err;
  // The system drive is asked by its role, whatever its letter.
  const Outcome full = Dumpconfig({"--requirements", cad}, "drives.system_free_bytes = 1073741824\n");
  EXPECT_NE(full.err.find(
                "requirement drives.system_free_bytes GreaterEquals 53687091200 failed: found 1073741824"),
            std::string::npos)
      << full.err;

  const std::string fit =
      "memory.physical_bytes = 68719476736\nprocessor.mhz = 3600\nvideo.memory_bytes = 8589934592\n";
  EXPECT_EQ(Dumpconfig({"--requirements", cad}, fit).exitCode, 1);  // the driver's date still fails
  const Outcome json = Dumpconfig({"--json", "--requirements", cad, "--fail-on", "memory"}, fit);
  const nlohmann::json requirements = nlohmann::json::parse(json.out)["requirements"];
  EXPECT_EQ(requirements["passed"], false);
  EXPECT_EQ(requirements["rules"].size(), 15u);
  EXPECT_EQ(requirements["rules"][0]["verdict"], "pass");
  EXPECT_EQ(requirements["rules"][9]["verdict"], "fail");
  EXPECT_EQ(requirements["rules"][9]["found"], 1575158400);
  EXPECT_EQ(requirements["rules"][9]["found_iso"], "2019-12-01T00:00:00Z");
  EXPECT_EQ(requirements["rules"][9]["title"], "A display driver of 2024 or later");

  // A bad file is a usage error, whatever else the line asks.
  const std::string bad = testing::TempDir() + "bad-rules.json";
  std::ofstream(bad) << "{\"Rules\": [\n  {\"SettingName\": \"memory.physical_mb\"}\n]}";
  const Outcome refused = Dumpconfig({"--requirements", bad, "--fail-on", "processor"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.substr(0, refused.err.find(": no setting")),
            "dumpconfig: " + bad + ":2:19: settingNameInvalid: rule 1");
}

// Remediation texts in the language of the user's default locale, or of --lang.
TEST(Dumpconfig, RemediationInTheUsersLanguage) {
  const std::string cad = kExamples + "/cad-workstation.json";
  const struct {
    std::string script;
    std::vector<std::string> language;
    const char* title;
  } cases[] = {
      {"", {}, "At least 32 GiB of memory"},
      {"user.locale = 1031", {}, "Mindestens 32 GiB Arbeitsspeicher"},  // de-DE
      {"user.locale = 3079", {}, "Mindestens 32 GiB Arbeitsspeicher"},  // de-AT: German alone
      {"user.locale = 1036", {}, "At least 32 GiB of memory"},          // fr-FR: not in the file
      {"user.locale = 1031", {"--lang", "en-US"}, "At least 32 GiB of memory"},
      {"", {"--lang", "de"}, "Mindestens 32 GiB Arbeitsspeicher"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"--requirements", cad};
    arguments.insert(arguments.end(), c.language.begin(), c.language.end());
    const Outcome run = Dumpconfig(arguments, c.script);
    EXPECT_NE(run.out.find("  memory.physical_mib: " + std::string(c.title) + "\n"), std::string::npos)
        << c.script << "\n"
        << run.out.substr(run.out.find("Requirements"));
  }
}

}  // namespace

namespace {

// The GPUs: the certified list from the command line, the levels a rules file names, and the
// gauges labelled by the adapter's index and name.
TEST(DumpconfigGpus, TheCadReleaseWithItsCertifiedList) {
  const std::string release = kExamples + "/cad-release-2025.json", list = kExamples + "/certified-gpus.csv";
  // The rules name the Direct3D and Vulkan levels: they are gathered without --gpu-levels.
  const Outcome run = Dumpconfig({"--json", "--requirements", release, "--gpu-list", list});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["requirements"]["passed"], true);
  EXPECT_EQ(report["gpus"]["adapters"][0]["direct3d_level"], "12.1");
  EXPECT_EQ(report["gpus"]["adapters"][0]["certified_by"],
            list + ":4 RTX class, 48 GB, tested with driver 551.86");

  // Without the list nothing is certified; an older driver is not.
  EXPECT_NE(Dumpconfig({"--requirements", release})
                .err.find("requirement gpus.certified IsEquals true failed: "
                          "not reported: no --gpu-list"),
            std::string::npos);
  const std::string older = testing::TempDir() + "older-driver.csv";
  std::ofstream(older) << "10DE,0x2230,31.0.15.4000,newer than installed\n";
  EXPECT_EQ(Dumpconfig({"--requirements", release, "--gpu-list", older}).exitCode, 1);
  // A rules file that names no level makes no device.
  EXPECT_TRUE(
      nlohmann::json::parse(Dumpconfig({"--json"}).out)["gpus"]["adapters"][0]["direct3d_level"].is_null());
}

TEST(DumpconfigGpus, ABadListIsAUsageError) {
  const std::string bad = testing::TempDir() + "bad-gpus.csv";
  std::ofstream(bad) << "# certified\n10DE,0x2230,31.0.15.3699,ok\n10DE,0x2230,thirty-one,bad\n";
  const Outcome refused = Dumpconfig({"--gpu-list", bad});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(
      Lines(refused.err)[0],
      "dumpconfig: " + bad +
          ":3:13: the minimum driver version is two to four numbers joined by dots, not \"thirty-one\"");
  const Outcome missing = Dumpconfig({"--gpu-list", testing::TempDir() + "no-such.csv"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("--gpu-list"), std::string::npos) << missing.err;
}

TEST(DumpconfigGpus, GaugesInBytesByAdapterIndexAndName) {
  const Outcome run = Dumpconfig({"--format", "prometheus"});
  EXPECT_NE(
      run.out.find("dumpconfig_gpus_adapters_dedicated_video_bytes{index=\"0\",name=\"Simulated Graphics "
                   "Adapter\"} 25769803776\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("dumpconfig_gpus_largest_dedicated_video_bytes 25769803776\n"), std::string::npos);
  EXPECT_NE(run.out.find("dumpconfig_video_adapter_memory_bytes 25769803776\n"), std::string::npos);
}

}  // namespace
