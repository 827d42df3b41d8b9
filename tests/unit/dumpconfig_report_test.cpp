// The report's model of the facts over the simulated workstation: what each writer makes of every
// fact, edge facts as a person reads them, the verdict lines of the module's checks, and what a
// section left out with --skip does not ask of the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "platform/sim/workstation.h"
#include "platform/win32.h"
#include "tests/common/dumpconfig_support.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/writers/writers.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

using namespace dumpconfig;
using Json = nlohmann::json;

constexpr DateTime kMadeAt{1798070400};  // 2026-12-24T00:00:00Z
constexpr const char16_t* kCards = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

// The module loaded as the loader would, over a machine of the test's making.
class LoadedModule {
 public:
  explicit LoadedModule(sim::Machine& machine)
      : _Instance(machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"))) {
    DllMain(_Instance, DLL_PROCESS_ATTACH, nullptr);
  }
  ~LoadedModule() { DllMain(_Instance, DLL_PROCESS_DETACH, nullptr); }

 private:
  HINSTANCE _Instance;
};

struct Written {
  Model model;
  std::string text;
  Json json;
  Json flat;
};

Written Write(Model model, const Judgement* judgement = nullptr) {
  std::ostringstream text, json, flat;
  WriteText(model, judgement, text);
  WriteJson(model, judgement, json);
  WriteFlat(model, flat);
  EXPECT_EQ(flat.str().find('\n'), flat.str().size() - 1) << "one line";
  return Written{std::move(model), text.str(), Json::parse(json.str()), Json::parse(flat.str())};
}

// Files to probe, looked up in the current machine's system directory as the options do.
std::vector<Probe> Probes(std::initializer_list<const char*> names) {
  std::vector<Probe> probes;
  for (const char* name : names) {
    Probe probe{name, {}, "--probe", false};
    EXPECT_EQ(ProbeNameProblem(name, probe.latin1), "");
    probes.push_back(std::move(probe));
  }
  EXPECT_EQ(FindProbes(probes), "");
  return probes;
}

class ReportTest : public ::testing::Test {
 protected:
  sim::Workstation machine;
  LoadedModule module{machine};

  Model Gathered(const GatherPlan& plan = {}) {
    QORDumpConfig config;
    return Gather(config, plan, "simhost", kMadeAt);
  }

  // The line of the text report that starts with `label` after its indent.
  static std::string Line(const std::string& text, const std::string& label) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.compare(0, label.size() + 2, "  " + label) == 0) return line;
    return "(no line " + label + ")";
  }
};

TEST_F(ReportTest, EveryFactReachesEveryWriter) {
  // Two machines between them fill every table: the second has a card without description, so
  // its lists of descriptions and addresses do not pair up.
  const GatherPlan plan{{}, true, Probes({"simvid.dll", "nothere.dll"}), Probes({"simvid.dll"})};
  std::vector<Written> reports;
  reports.push_back(Write(Gathered(plan)));
  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, std::u16string(kCards) + u"\\1", u"Description");
  reports.push_back(Write(Gathered(plan)));

  std::set<std::string> declared, seen;
  for (const Section& section : kSections) {
    for (const Fact& fact : section.facts) declared.insert(SettingPattern(section, nullptr, fact));
    for (const Table& table : section.tables)
      for (const Fact& column : table.columns)
        if (IsRowSetting(table, column)) declared.insert(SettingPattern(section, &table, column));
  }
  for (const Written& report : reports)
    for (const Setting& setting : Settings(report.model)) {
      SCOPED_TRACE(setting.name);
      std::optional<SettingRef> ref = ResolveSettingName(setting.name);
      ASSERT_TRUE(ref);
      seen.insert(SettingPattern(*ref->section, ref->table, *ref->fact));
      const Json* json = dumpconfig_test::Locate(report.json, setting.name);
      ASSERT_NE(json, nullptr);
      EXPECT_EQ(json->is_null(), IsAbsent(setting.reading->value));
      EXPECT_EQ(report.flat.contains(setting.name), !IsAbsent(setting.reading->value));
      if (report.flat.contains(setting.name)) {
        EXPECT_EQ(report.flat[setting.name], *json);
      }
      EXPECT_NE(report.text.find(setting.fact->label), std::string::npos);
      EXPECT_NE(report.text.find(Shown(*setting.reading, setting.fact->unit, ref->table == nullptr)),
                std::string::npos);
    }
  EXPECT_EQ(seen, declared);
}

// An absent fact says why, on the full workstation and on a machine that has none of its parts.
TEST_F(ReportTest, NoFactIsLeftUnexplained) {
  const GatherPlan plan{{}, true, Probes({"nothere.dll"}), {}};
  auto expectExplained = [](const Model& model) {
    for (const Setting& setting : Settings(model))
      if (IsAbsent(setting.reading->value)) {
        EXPECT_FALSE(setting.reading->remark.empty()) << setting.name;
      }
  };
  expectExplained(Gathered(plan));
  sim::Machine bare;
  LoadedModule bareModule(bare);
  const Written report = Write(Gathered(plan));
  expectExplained(report.model);
  EXPECT_NE(report.text.find("  no video adapter found in the registry's video device map\n"),
            std::string::npos);
  EXPECT_NE(report.text.find("  no display driver: no video adapter was found\n"), std::string::npos);
}

TEST_F(ReportTest, EdgeFactsAsAPersonReadsThem) {
  const std::string longName(200, 'x');
  const struct {
    const char* name;
    std::string script;
    const char* label;
    std::string line;  // the text after the label and its padding
    const char* pointer;
    Json json;
  } cases[] = {
      {"colour table above 8 bits", "", "Colour table entries", "-1 (more than 8 bits per pixel)",
       "/display/colour_table_entries", -1},
      {"video memory unknown", "video.memory_bytes = 0", "Memory", "none (not in the adapter's registry key)",
       "/video_adapter/memory_mib", nullptr},
      {"hardware default refresh", "display.refresh_rate = 1", "Refresh rate", "1 (hardware default)",
       "/display/refresh_rate_hz", 1},
      {"clock unknown", "processor.mhz = 0", "Clock speed", "unknown (cannot be read)",
       "/processor/clock_mhz", nullptr},
      {"no OpenGL library", "opengl.library = none", "Found version", "none (no OpenGL library)",
       "/opengl/found", nullptr},
      {"required OpenGL without a library", "opengl.library = none", "Required version", "1.0",
       "/opengl/required", "1.0"},
      {"no display driver", "video.driver = none", "Image path", "none", "/display_driver/image_path",
       nullptr},
      {"driver without a date", "video.driver = none", "Date", "none", "/display_driver/date", nullptr},
      {"driver dated by its file", "", "Date", "2019-12-01T00:00:00Z", "/display_driver/date", 1575158400},
      {"accented adapter",
       "video.adapter = Carte graphique int\xc3\xa9gr\xc3\xa9"
       "e",
       "Adapter",
       "Carte graphique int\xc3\xa9gr\xc3\xa9"
       "e",
       "/video_adapter/adapter",
       "Carte graphique int\xc3\xa9gr\xc3\xa9"
       "e"},
      {"very long processor name", "processor.name = " + longName, "Description", longName + "  ( x 8)",
       "/processor/description", longName + "  ( x 8)"},
      {"sizes in MiB", "", "Found", "8192.000 MiB", "/memory/found_bytes", 8589934592},
      {"virtual memory in MiB, not Mo", "", "Address space", "134217728.000 MiB", "/memory/virtual_mib",
       134217728.0},
      {"processor found only on 32-bit Intel", "", "Found",
       "none (the check describes 32-bit Intel processors only)", "/processor/found", nullptr},
      {"no update revision: no whole release", "os.update_revision = none", "Version",
       "unknown (not on this system)", "/os/version", nullptr},
      {"the release with its update revision", "os.update_revision = 4291", "Version", "10.0.19045.4291",
       "/os/version", "10.0.19045.4291"},
      {"six cores", "processor.cores = 6", "Physical cores", "6", "/processor/physical_cores", 6},
      {"a scale of 150 %", "monitors.dpi = 144", "Primary scale (%)", "150",
       "/monitors/primary_scale_percent", 150},
      {"no Visual C++ x64", "runtimes.vcpp_x64 = none", "Visual C++ x64 version", "unknown (not installed)",
       "/runtimes/vcpp_x64_version", nullptr},
      {"a file waiting for the restart", "reboot.file_rename = C:\\temp\\old.dll", "Reboot pending", "yes",
       "/reboot/pending", true},
      {"OS version from its level", "os.build = 22631", "OS version", "10.0.22631", "/system/os_version",
       "10.0.22631"},
      {"system drive free space in bytes", "drives.system_free_bytes = 1048576", "System drive free",
       "1.000 MiB", "/drives/system_free_bytes", 1048576},
      {"firmware strings from the table", "", "BIOS version", "1.14.0", "/firmware/bios_version", "1.14.0"},
      {"no firmware table", "firmware.smbios = none", "Manufacturer",
       "unknown (GetSystemFirmwareTable failed (error 1168))", "/firmware/manufacturer", nullptr},
      {"no firmware type export", "firmware.type = none", "Firmware type",
       "unknown (the system has no GetFirmwareType)", "/firmware/type", nullptr},
      {"Secure Boot off", "firmware.secure_boot = off", "Secure Boot", "no", "/firmware/secure_boot", false},
      {"no TPM", "tpm = none", "TPM present", "no", "/tpm/present", false},
      {"TPM 1.2", "tpm = 1.2", "TPM version", "1.2", "/tpm/version", "1.2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Workstation edge;
    LoadedModule edgeModule(edge);
    ASSERT_EQ(edge.Apply(c.script), "");
    const Written report = Write(Gathered());
    // A label names one figure per section; the memory of the adapter follows the memory section's.
    const std::string section = std::string(c.pointer).substr(1, std::string(c.pointer).find('/', 1) - 1);
    const std::string text = report.text.substr(report.text.find(FindSection(section)->title));
    const std::string line = Line(text, c.label);
    EXPECT_EQ(line.substr(line.find_first_not_of(' ', 2 + std::string(c.label).size())), c.line) << line;
    EXPECT_EQ(report.json.at(Json::json_pointer(c.pointer)), c.json);
  }
}

TEST_F(ReportTest, DatesAreSecondsWithTheirIsoTextAndOneStyleInTheText) {
  const Written report = Write(Gathered());
  const Json& mfc = report.json["runtime_dlls"]["dlls"][0];
  EXPECT_EQ(mfc["minimum_date"], 873228520);
  EXPECT_EQ(mfc["minimum_date_iso"], "1997-09-02T19:28:40Z");
  const Json& msvcp = report.json["runtime_dlls"]["dlls"][1];
  EXPECT_EQ(msvcp["name"], "msvcp60.dll");
  EXPECT_EQ(msvcp["found"], nullptr);          // no version resource
  EXPECT_EQ(msvcp["found_date"], 1575158400);  // the file's time, not the check's day of grace
  EXPECT_EQ(msvcp["status"], nullptr);
  EXPECT_EQ(msvcp["meaning"], "not judged: no version resource, though its date meets the minimum");
  EXPECT_NE(Line(report.text, "msvcp60.dll").find("2019-12-01T00:00:00Z"), std::string::npos);
  EXPECT_EQ(report.text.find(" Mo"), std::string::npos);
  EXPECT_EQ(report.text.substr(0, report.text.find('\n')),
            "dumpconfig " QOR_VERSION " on simhost, 2026-12-24T00:00:00Z");
  EXPECT_EQ(report.json["report"], (Json{{"schema", 1},
                                         {"tool_version", QOR_VERSION},
                                         {"generated", "2026-12-24T00:00:00Z"},
                                         {"generated_seconds", 1798070400},
                                         {"host", "simhost"},
                                         {"skipped", Json::array()}}));
}

TEST(DisplayWidthTest, WideCharactersCountTwoAndMarksNone) {
  const struct {
    const char* text;
    std::size_t width;
  } cases[] = {{"abc", 3},
               {"\xc3\xa9t\xc3\xa9", 3},         // été
               {"\xe6\x9d\xb1\xe4\xba\xac", 4},  // 東京
               {"e\xcc\x81", 1},                 // e and a combining acute
               {"\xef\xbc\xa1", 2},              // a full-width A
               {"\xff\xfe", 2}};                 // no UTF-8: one column a byte
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.width) << c.text;
}

TEST_F(ReportTest, TablesAlignByDisplayedWidth) {
  // Latin-1 descriptions become two-byte UTF-8; each row's address starts in the same column.
  machine.AddNetworkCard(u"3", u"Carte r\u00e9seau \u00e9t\u00e9", u"{00000003-0000-0000-0000-000000000000}",
                         {0x02, 0x00, 0x5E, 0x10, 0xAB, 0xCE});
  const Written report = Write(Gathered());
  std::vector<std::size_t> columns;
  std::istringstream lines(report.text.substr(report.text.find("Network adapters")));
  for (std::string line; std::getline(lines, line) && !line.empty();) {
    const std::size_t at = line.find("02-00-5E");
    if (at != std::string::npos) columns.push_back(DisplayWidth(line.substr(0, at)));
  }
  ASSERT_EQ(columns.size(), 2u) << report.text;
  EXPECT_EQ(columns[0], columns[1]) << report.text;

  // Wide characters take two columns: the verdicts after a CJK operand line up all the same.
  std::string error;
  auto rule = [](const std::string& operand) {
    return "{\"SettingName\": \"processor.vendor\", \"Operator\": \"NotEquals\", \"DataType\": \"String\", "
           "\"Operand\": \"" +
           operand +
           "\", \"MoreInfoUrl\": \"https://example.com/\", \"RemediationStrings\": "
           "[{\"Language\": \"en_US\", \"Title\": \"T\", \"Description\": \"D\"}]}";
  };
  std::optional<RulesFile> rules = ParseRules("{\"Rules\": [" + rule("\xe6\x9d\xb1\xe4\xba\xac") + ", " +
                                                  rule("ab") + ", " + rule("\xc3\xa9t\xc3\xa9") + "]}",
                                              "r.json", error);
  ASSERT_TRUE(rules) << error;
  const Judgement judgement = Judge(*rules, report.model, "en_US");
  std::ostringstream text;
  WriteText(report.model, &judgement, text);
  std::set<std::size_t> verdictColumns;
  std::istringstream verdicts(text.str().substr(text.str().find("  Setting ")));
  std::size_t rows = 0;
  for (std::string line; std::getline(verdicts, line) && !line.empty();) {
    const std::size_t at = line.find("GenuineIntel");
    if (at == std::string::npos) continue;
    verdictColumns.insert(DisplayWidth(line.substr(0, at)));
    ++rows;
  }
  EXPECT_EQ(rows, 3u) << text.str();
  EXPECT_EQ(verdictColumns.size(), 1u) << text.str();
}

// Each check's line in the text and its verdict, for every status the check can give, with the
// machine made to give it.
TEST_F(ReportTest, VerdictLinesOfTheModulesChecks) {
  auto intel32 = [](sim::Workstation& m) {
    m.system().info.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  };
  const struct {
    const char* check;
    std::function<void(sim::Workstation&)> make;
    const char* label;
    int status;
    const char* meaning;
    bool passed;
  } cases[] = {
      {"memory", [](sim::Workstation&) {}, "Memory check", QORMemoryCheck::Enough, "enough physical memory",
       true},
      {"memory", [](sim::Workstation& m) { m.Apply("memory.physical_bytes = 267386879"); }, "Memory check",
       QORMemoryCheck::TooLittle, "less physical memory than required", false},
      {"processor", intel32, "Processor check", QORProcessorCheck::Reference,
       "the reference processor family or later", true},
      {"processor", [](sim::Workstation&) {}, "Processor check", QORProcessorCheck::NotReference,
       "not the reference processor (always so on a 64-bit machine)", false},
      {"processor",
       [&](sim::Workstation& m) {
         intel32(m);
         m.registry().RemoveValue(HKEY_LOCAL_MACHINE, u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                                  u"VendorIdentifier");
       },
       "Processor check", QORProcessorCheck::VendorUnreadable, "the processor vendor cannot be read", false},
      {"opengl", [](sim::Workstation&) {}, "OpenGL check", QOROpenGLCheck::Available,
       "available in the required version", true},
      {"opengl", [](sim::Workstation& m) { m.Apply("opengl.version = 0.9"); }, "OpenGL check",
       QOROpenGLCheck::Older, "available, but older than required", false},
      {"opengl", [](sim::Workstation& m) { m.Apply("opengl.library = none"); }, "OpenGL check",
       QOROpenGLCheck::NoLibrary, "no OpenGL library", false},
      {"opengl", [](sim::Workstation& m) { m.Apply("opengl.version = none"); }, "OpenGL check",
       QOROpenGLCheck::NoContext, "no rendering context could be made, or no version read", false},
      {"network", [](sim::Workstation&) {}, "Status", QORNetworkCheck::AddressRead,
       "an address was read from a driver", true},
      {"network", [](sim::Workstation& m) { m.Apply("network.cards = none"); }, "Status",
       QORNetworkCheck::NoLanaOrOtherAdapter, "no LANA listed, or an adapter of another type", false},
      {"network",
       [](sim::Workstation& m) {
         m.Apply("network.cards = none");
         sim::Lana lana;
         lana.number = 0;
         lana.address = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
         lana.adapterType = 0xFE;
         m.network().lanas.push_back(lana);
       },
       "Status", QORNetworkCheck::Ethernet, "an Ethernet adapter", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.check) + " " + std::to_string(c.status));
    sim::Workstation made;
    LoadedModule madeModule(made);
    c.make(made);
    const Written report = Write(Gathered());
    const Check& check = *FindCheck(c.check);
    const std::string text = report.text.substr(report.text.find(FindSection(check.section)->title));
    const std::string line = Line(text, c.label);
    EXPECT_EQ(line.substr(line.find_first_not_of(' ', 2 + std::string(c.label).size())),
              std::to_string(c.status) + " (" + c.meaning + ")");
    const CheckOutcome outcome = check.judge(report.model.Section(check.section));
    EXPECT_EQ(outcome.passed, c.passed);
    EXPECT_FALSE(outcome.found.empty());
    EXPECT_FALSE(outcome.required.empty());
  }
}

// The DLL check's statuses, row by row, with what was found and what is required.
TEST_F(ReportTest, VerdictsOfTheDllCheck) {
  const struct {
    const char* name;
    std::function<void(sim::Workstation&)> make;
    const char* status;  // as the row shows it
    const char* meaning;
    bool passed;
  } cases[] = {
      {"meets",
       [](sim::Workstation& m) { m.AddDll(u"mfc42u.dll", sim::VersionResource::Make(6, 0, 8267, 0)); }, "0",
       "the version meets the minimum", true},
      {"build too old",
       [](sim::Workstation& m) { m.AddDll(u"mfc42u.dll", sim::VersionResource::Make(6, 0, 8266, 0)); }, "-2",
       "the build or revision is too old", false},
      {"major too old",
       [](sim::Workstation& m) { m.AddDll(u"mfc42u.dll", sim::VersionResource::Make(5, 0, 9999, 0)); }, "-1",
       "the major or minor version is too old", false},
      {"missing", [](sim::Workstation& m) { m.files().Remove(u"mfc42u.dll"); }, "-3",
       "missing, or dated too early", false},
      {"unreadable",
       [](sim::Workstation& m) {
         sim::VersionResource unreadable = sim::VersionResource::Make(6, 0, 8267, 0);
         unreadable.readable = false;
         m.AddDll(u"mfc42u.dll", unreadable);
       },
       "not judged", "not judged: its version data cannot be read", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Workstation made;
    LoadedModule madeModule(made);
    made.AddDll(u"psapi.dll", sim::VersionResource::Make(6, 0, 0, 0));  // every other DLL meets its minimum
    c.make(made);
    const Written report = Write(Gathered());
    const std::string row = Line(report.text, "mfc42u.dll");
    EXPECT_NE(row.find(std::string("  ") + c.status + "  "), std::string::npos) << row;
    EXPECT_NE(row.find(c.meaning), std::string::npos) << row;
    const CheckOutcome outcome = FindCheck("dlls")->judge(report.model.Section("runtime_dlls"));
    EXPECT_EQ(outcome.passed, c.passed);
    if (!c.passed) {
      EXPECT_NE(outcome.found.find(std::string("mfc42u.dll")), std::string::npos) << outcome.found;
      EXPECT_EQ(outcome.required, "mfc42u.dll 6.00.8267.0");
    }
  }
}

// A section left out makes none of the calls it alone needs (the files and the probes, or the
// driver's date and the files, share what they ask); it is named in the report and absent from
// the discovery line.
TEST_F(ReportTest, ASkippedSectionMakesNoneOfItsCalls) {
  using Counts = std::vector<int>;
  auto counts = [&](const std::set<std::string>& skip, std::size_t* libraries) {
    sim::Workstation fresh;
    LoadedModule freshModule(fresh);
    GatherPlan plan{skip, true, Probes({"simvid.dll"}), Probes({"nothere.dll"})};
    {
      QORDumpConfig config;
      Gather(config, plan, "simhost", kMadeAt);
    }
    Counts made;
    for (int call = 0; call < static_cast<int>(sim::Call::Count); ++call)
      made.push_back(fresh.Calls(static_cast<sim::Call>(call)));
    // The TPM's section loads the TPM base services: OpenGL's library is counted by its name.
    if (libraries != nullptr)
      *libraries = static_cast<std::size_t>(std::count(fresh.ledger().Released().begin(),
                                                       fresh.ledger().Released().end(),
                                                       std::string("library 'opengl32'")));
    return made;
  };
  std::set<std::string> all;
  for (const Section& section : kSections) all.insert(section.key);
  const Counts construction = counts(all, nullptr), everything = counts({}, nullptr);
  std::map<std::string, Counts> alone;
  for (const Section& section : kSections) {
    std::set<std::string> others = all;
    others.erase(section.key);
    alone[section.key] = counts(others, nullptr);
  }
  std::set<std::string> exclusiveCalls;
  for (const Section& section : kSections) {
    SCOPED_TRACE(section.key);
    std::size_t libraries = 0;
    const Counts without = counts({section.key}, &libraries);
    for (int call = 0; call < static_cast<int>(sim::Call::Count); ++call) {
      const bool exclusive = alone[section.key][call] > construction[call] &&
                             std::all_of(alone.begin(), alone.end(), [&](const auto& other) {
                               return other.first == section.key || other.second[call] == construction[call];
                             });
      if (!exclusive) continue;
      const char* name = sim::CallName(static_cast<sim::Call>(call));
      exclusiveCalls.insert(std::string(section.key) + " " + name);
      EXPECT_EQ(without[call], construction[call]) << name;
    }
    if (std::string_view(section.key) == "opengl") {
      // The GPUs load DXGI; without them, nothing is loaded.
      counts({section.key, "gpus"}, &libraries);
      EXPECT_EQ(libraries, 0u) << "opengl32 loaded";
    }
    if (std::string_view(section.key) == "runtime_dlls") {
      // The reference DLLs are looked at by the DLL check alone: their files are not described again.
      const int versionQueries = static_cast<int>(sim::Call::GetFileVersionInfoSizeW);
      EXPECT_EQ(everything[versionQueries] - without[versionQueries], 5);
      // Their times: the check's two (msvcp60.dll without version resource, psapi.dll missing) and
      // the file section's of the three versioned ones; what the check asked, found or not, is not
      // asked again.
      const int fileTimes = static_cast<int>(sim::Call::GetFileAttributesExW);
      EXPECT_EQ(everything[fileTimes] - without[fileTimes], 5);
    }

    // Named in the text and the JSON document, absent from the discovery line.
    sim::Workstation plain;
    LoadedModule plainModule(plain);
    const Written report = Write(Gathered(GatherPlan{{section.key}, false, Probes({"simvid.dll"}), {}}));
    EXPECT_NE(report.text.find(std::string(section.title) + "\n  skipped (--skip " + section.key + ")\n"),
              std::string::npos);
    EXPECT_EQ(report.json["report"]["skipped"], Json::array({section.key}));
    EXPECT_FALSE(report.json.contains(section.key));
    for (const auto& [name, value] : report.flat.items())
      EXPECT_NE(name.compare(0, std::string(section.key).size() + 1, std::string(section.key) + "."), 0)
          << name;
  }
  for (const char* call : {"opengl ChoosePixelFormat", "network DeviceIoControl", "processor GetSystemInfo",
                           "system RtlGetVersion", "environment GetEnvironmentStringsW",
                           "drives GetDiskFreeSpaceExW", "firmware GetSystemFirmwareTable",
                           "tpm Tbsi_GetDeviceInfo", "processor GetLogicalProcessorInformationEx",
                           "monitors EnumDisplayMonitors", "runtimes FindFirstFileW", "gpus EnumAdapters1"})
    EXPECT_EQ(exclusiveCalls.count(call), 1u) << call;
}

}  // namespace

namespace {

// The inventory's system families as the report gives them, and a fact the machine lacks as
// "not reported" with its reason.
TEST_F(ReportTest, TheSystemFamiliesOfTheInventory) {
  const Written whole = Write(Gathered());
  const struct {
    const char* pointer;
    Json json;
  } facts[] = {
      {"/processor/physical_cores", 4},
      {"/processor/logical_processors", 8},
      {"/os/version", "10.0.19045.3803"},
      {"/os/display_version", "22H2"},
      {"/monitors/count", 1},
      {"/monitors/list/0/scale_percent", 100},
      {"/monitors/list/0/primary", true},
      {"/runtimes/vcpp_x64_version", "14.38.33130.0"},
      {"/runtimes/dotnet_framework", "4.8"},
      {"/runtimes/dotnet_latest", "8.0.1"},
      {"/runtimes/dotnet/1/version", "8.0.1"},
      {"/reboot/pending", false},
  };
  for (const auto& fact : facts)
    EXPECT_EQ(whole.json.at(Json::json_pointer(fact.pointer)), fact.json) << fact.pointer;
  EXPECT_EQ(whole.flat["os.version"], "10.0.19045.3803");

  sim::Workstation changed;
  LoadedModule changedModule(changed);
  changed.registry().RemoveValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                 u"UBR");
  changed.registry().SetValue(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                              u"PendingFileRenameOperations", REG_MULTI_SZ,
                              sim::Utf16Bytes(u"\\??\\C:\\a.dll"));
  changed.monitors().list[0].dpi = 144;
  const Written report = Write(Gathered());
  EXPECT_EQ(report.json["os"]["version"], nullptr);
  const std::string text = report.text.substr(report.text.find("Operating system\n"));
  EXPECT_EQ(Line(text, "Version"), "  Version               unknown (not on this system)");
  EXPECT_EQ(report.json["reboot"]["pending"], true);
  EXPECT_EQ(report.json["reboot"]["file_rename_count"], 1);
  EXPECT_EQ(report.json["monitors"]["primary_scale_percent"], 150);
}

}  // namespace
// The GPUs section: one row per adapter, 64-bit sizes in every writer, the levels only when the
// plan asks for them, and the certified list applied.
class GpusReportTest : public ReportTest {
 protected:
  static constexpr std::int64_t kCardBytes = 24ll << 30;
};

TEST_F(GpusReportTest, EveryAdapterInTheTextTheDocumentAndTheDiscoveryLine) {
  const Written report = Write(Gathered());
  const Json& gpus = report.json["gpus"];
  EXPECT_EQ(gpus["adapter_count"], 2);
  EXPECT_EQ(gpus["largest_dedicated_video_mib"], 24576);
  EXPECT_EQ(report.json["video_adapter"]["memory_mib"], 24576);  // the 64-bit size, not the module's
  EXPECT_TRUE(gpus["certified"].is_null());
  const Json& card = gpus["adapters"][0];
  EXPECT_EQ(card["name"], "Simulated Graphics Adapter");
  EXPECT_EQ(card["vendor_id"], "10DE");
  EXPECT_EQ(card["subsystem_id"], "145910DE");
  EXPECT_EQ(card["dedicated_video_bytes"], kCardBytes);
  EXPECT_EQ(card["driver_version"], "31.0.15.3699");
  EXPECT_EQ(card["driver_date"], 1710374400);  // 2024-03-14
  EXPECT_EQ(card["driver_provider"], "Simulated Graphics Inc.");
  EXPECT_EQ(card["output_count"], 2);
  EXPECT_EQ(card["outputs"], "\\\\.\\DISPLAY1 0,0 2560x1440; \\\\.\\DISPLAY2 2560,0 1920x1080");
  EXPECT_TRUE(card["direct3d_level"].is_null());
  EXPECT_EQ(gpus["adapters"][1]["software"], true);
  EXPECT_EQ(report.flat["gpus.adapters.0.dedicated_video_bytes"], kCardBytes);
  EXPECT_EQ(report.flat["gpus.largest_dedicated_video_mib"], 24576);
  EXPECT_NE(report.text.find("24576.000 MiB"), std::string::npos);
  EXPECT_NE(report.text.find("not reported: not asked for"), std::string::npos);
}

TEST_F(GpusReportTest, LevelsWhenThePlanAsks) {
  GatherPlan plan;
  plan.gpuLevels = true;
  const Written report = Write(Gathered(plan));
  const Json& card = report.json["gpus"]["adapters"][0];
  EXPECT_EQ(card["direct3d_level"], "12.1");
  EXPECT_EQ(card["vulkan_device"], "Simulated Graphics Adapter");
  EXPECT_EQ(card["vulkan_api"], "1.3.277");
  EXPECT_EQ(card["vulkan_driver"], "551.86.0.0");
  EXPECT_TRUE(report.json["gpus"]["adapters"][1]["vulkan_api"].is_null());
}

TEST_F(GpusReportTest, TheCertifiedListMarksEachAdapter) {
  GpuList list;
  ASSERT_EQ(
      ParseGpuList("1414,*render*,,software\n10DE,0x2230,31.0.15.3700,too new a minimum\n", "list.csv", list),
      "");
  GatherPlan plan;
  plan.gpuList = &list;
  Written report = Write(Gathered(plan));
  EXPECT_EQ(report.json["gpus"]["adapters"][0]["certified"], false);
  EXPECT_TRUE(report.json["gpus"]["adapters"][0]["certified_by"].is_null());
  EXPECT_EQ(report.json["gpus"]["adapters"][1]["certified"], true);
  EXPECT_EQ(report.json["gpus"]["adapters"][1]["certified_by"], "list.csv:1 software");
  EXPECT_EQ(report.json["gpus"]["certified"], true);

  list = GpuList();
  ASSERT_EQ(ParseGpuList("10DE,0x2230,31.0.15.3699,\n", "list.csv", list), "");
  report = Write(Gathered(plan));
  EXPECT_EQ(report.json["gpus"]["adapters"][0]["certified_by"], "list.csv:1");
}

TEST_F(GpusReportTest, NoDxgiIsSaidOnce) {
  machine.modules().Find(u"dxgi")->loadable = false;
  const Written report = Write(Gathered());
  EXPECT_TRUE(report.json["gpus"]["adapter_count"].is_null());
  EXPECT_NE(report.text.find("not reported: no DXGI on this system (dxgi.dll)"), std::string::npos);
}
