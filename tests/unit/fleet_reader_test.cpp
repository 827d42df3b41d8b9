// A merge's input: stored reports read back into the model as they were written, what is taken,
// what is skipped and why, and which report of a host wins.
#include "tools/dumpconfig/fleet/fleet_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/dumpconfig/writers/writers.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using dumpconfig::SkipReason;

std::string Report(const std::string& host, const std::string& generated, const std::string& sections = "",
                   int schema = dumpconfig::kSchema) {
  return "{\"report\":{\"schema\":" + std::to_string(schema) +
         ",\"tool_version\":\"1.0.0\",\"generated\":\"" + generated + "\",\"host\":\"" + host + "\"}" +
         sections + "}";
}

std::string Memory(double mib) { return ",\"memory\":{\"physical_mib\":" + std::to_string(mib) + "}"; }

class FleetReader : public ::testing::Test {
 protected:
  void SetUp() override {
    _Folder = fs::temp_directory_path() / ("fleet-reader-" + std::to_string(::getpid()));
    fs::remove_all(_Folder);
    fs::create_directories(_Folder / "sub");
  }
  void TearDown() override { fs::remove_all(_Folder); }
  std::string Put(const std::string& name, const std::string& text) {
    std::ofstream(_Folder / name, std::ios::binary) << text;
    return (_Folder / name).string();
  }
  // What each slot holds at the end: host and physical memory.
  std::map<std::size_t, std::pair<std::string, double>> _Kept;
  dumpconfig::FleetRead Read(const std::vector<std::string>& paths) {
    return dumpconfig::ReadFleet(
        paths, [&](std::size_t slot, const dumpconfig::Model& model, const std::string&) {
          const auto& memory = model.Section("memory").Fact("physical_mib").value;
          _Kept[slot] = {model.header.host,
                         std::holds_alternative<double>(memory) ? std::get<double>(memory) : -1};
        });
  }
  fs::path _Folder;
};

// The report dumpconfig wrote, read back into the model, writes the same document again.
TEST_F(FleetReader, StoredReportWritesBackTheSameDocument) {
  const char* runs[] = {"--json",
                        "--json --env --probe simvid.dll --probe nothere.dll --skip opengl,network"};
  for (const char* arguments : runs) {
    SCOPED_TRACE(arguments);
    const std::string path = (_Folder / "stored.json").string();
    ASSERT_EQ(std::system((std::string(DUMPCONFIG_PATH) + " " + arguments + " > " + path).c_str()), 0);
    dumpconfig::Model model;
    auto skipped = dumpconfig::ReadMachine(path, model);
    ASSERT_FALSE(skipped) << skipped->detail;
    std::ifstream stored(path);
    EXPECT_EQ(dumpconfig::ReportDocument(model, nullptr), Json::parse(stored));
  }
}

TEST_F(FleetReader, EveryFileIsTakenOrSkippedWithItsReason) {
  const std::string whole = Report("ws2", "2026-01-01T00:00:00Z", Memory(2));
  Put("a.json", Report("ws1", "2026-01-01T00:00:00Z", Memory(1)));
  Put("c.json", Report("ws1", "2025-06-01T00:00:00Z", Memory(3)));           // older: passed over
  Put("sub/b.json", Report("WS1", "2026-01-01T01:00:00+00:30", Memory(4)));  // newer, the same host
  Put("z.json", Report("ws1", "2026-01-01T00:30:00Z", Memory(5)));           // as old as b: b stays
  Put("ws2.JSON", whole);
  Put("torn.json", whole.substr(0, whole.size() / 2));
  Put("empty.json", "");
  Put("notjson.json", "hello, world");
  Put("overflow.json", Report("ws6", "2026-01-01T00:00:00Z", ",\"memory\":{\"physical_mib\":1e400}"));
  Put("array.json", "[1, 2]");
  Put("deep.json", Report("ws7", "2026-01-01T00:00:00Z",
                          ",\"memory\":" + std::string(100000, '[') + std::string(100000, ']')));
  Put("schema.json", Report("ws3", "2026-01-01T00:00:00Z", "", 99));
  Put("nohost.json", Report("", "2026-01-01T00:00:00Z"));
  Put("badtime.json", Report("ws4", "yesterday"));
  Put("misfit.json", Report("ws5", "2026-01-01T00:00:00Z", ",\"memory\":{\"physical_mib\":\"lots\"}"));
  Put("huge.json", std::string(16 << 20, ' ') + whole);  // read no further than a report can be long
  // A merge written into the folder of the reports it merged.
  Put("fleet.json",
      "{\"report\": {\"schema\": 1, \"kind\": \"fleet\", \"generated\": \"2026-01-01T00:00:00Z\"}, "
      "\"summary\": {}, \"machines\": []}");
  Put("readme.txt", "not looked at");
  Put(".ws1.json.12-0.tmp", whole.substr(0, 10));  // a writer at work

  const dumpconfig::FleetRead read = Read({_Folder.string(), (_Folder / "gone.json").string()});

  EXPECT_EQ(read.machines, 2u);
  EXPECT_EQ(read.superseded, 3u);
  const std::map<std::size_t, std::pair<std::string, double>> expected = {{0, {"WS1", 4}}, {1, {"ws2", 2}}};
  EXPECT_EQ(_Kept, expected);
  const std::vector<std::pair<std::string, SkipReason>> skipped = {
      {"gone.json", SkipReason::Unreadable},    {"array.json", SkipReason::NotAReport},
      {"badtime.json", SkipReason::NotAReport}, {"deep.json", SkipReason::NotJson},
      {"empty.json", SkipReason::Torn},         {"fleet.json", SkipReason::NotAReport},
      {"huge.json", SkipReason::NotAReport},    {"misfit.json", SkipReason::NotAReport},
      {"nohost.json", SkipReason::NotAReport},  {"notjson.json", SkipReason::NotJson},
      {"overflow.json", SkipReason::NotJson},   {"schema.json", SkipReason::OtherSchema},
      {"torn.json", SkipReason::Torn},
  };
  ASSERT_EQ(read.skipped.size(), skipped.size());
  for (std::size_t i = 0; i < skipped.size(); ++i) {
    SCOPED_TRACE(read.skipped[i].path + ": " + read.skipped[i].detail);
    EXPECT_EQ(fs::path(read.skipped[i].path).filename(), skipped[i].first);
    EXPECT_EQ(read.skipped[i].reason, skipped[i].second);
  }
  EXPECT_EQ(read.skipped[3].detail.substr(read.skipped[3].detail.find(':')),
            ": nested deeper than 64 levels");
  EXPECT_EQ(read.skipped[5].detail, "a merge of many reports, not one machine's report");
  EXPECT_EQ(read.skipped[6].detail, "it is larger than 16 MiB");
  EXPECT_EQ(read.skipped[7].detail, "memory.physical_mib is not a number");
  EXPECT_EQ(read.skipped[10].detail, "a number too large to read");
  EXPECT_EQ(read.skipped[11].detail,
            "schema 99, this dumpconfig reads schema " + std::to_string(dumpconfig::kSchema));
}

// A stored fact of another type than its declaration is no report of this dumpconfig.
TEST_F(FleetReader, FactsOfAnotherTypeAreNamed) {
  const struct {
    const char* sections;
    const char* detail;
  } cases[] = {
      {",\"memory\":{\"found_bytes\":1.5}", "memory.found_bytes is not a whole number"},
      {",\"memory\":[]", "memory is not an object"},
      {",\"display_driver\":{\"version\":\"new\"}", "display_driver.version is not a version"},
      {",\"network\":{\"address_found\":1}", "network.address_found is not true or false"},
      {",\"runtime_dlls\":{\"dlls\":[{\"name\":7}]}", "runtime_dlls.dlls[0].name is not a text"},
      {",\"runtime_dlls\":{\"dlls\":{}}", "runtime_dlls.dlls is not a list"},
      {",\"file\":[{\"name\":\"a.dll\",\"date\":\"2024-01-01\"}]", "file[0].date is not a whole number"},
  };
  for (const auto& c : cases) {
    const std::string path = Put("case.json", Report("ws1", "2026-01-01T00:00:00Z", c.sections));
    dumpconfig::Model model;
    auto skipped = dumpconfig::ReadMachine(path, model);
    ASSERT_TRUE(skipped) << c.sections;
    EXPECT_EQ(skipped->detail, c.detail);
  }
}

}  // namespace
