// A merge's input: what is taken, what is skipped and why, and which report of a host wins.
#include "fleet/fleet_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
constexpr long long kSchema = 3;

struct Facts {
  std::string memory;
};

std::string Report(const std::string& host, const std::string& generated, const std::string& memory = "8",
                   long long schema = kSchema) {
  return "{\"report\":{\"schema\":" + std::to_string(schema) +
         ",\"tool_version\":\"1.0.0\",\"generated\":\"" + generated + "\",\"host\":\"" + host +
         "\"},\"memory\":\"" + memory + "\"}";
}

class FleetReader : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("fleet-reader-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sub");
  }
  void TearDown() override { fs::remove_all(folder_); }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  dumpconfig::Fleet<Facts> Read(const std::vector<std::string>& paths) {
    return dumpconfig::ReadFleet<Facts>(paths, kSchema, [](const dumpconfig::Json& document, Facts& facts) {
      const auto& memory = document["memory"];
      if (!memory.is_string()) return std::string("memory is not a text");
      facts.memory = memory.get<std::string>();
      return std::string();
    });
  }
  fs::path folder_;
};

TEST_F(FleetReader, EveryFileIsTakenOrSkippedWithItsReason) {
  const std::string whole = Report("ws2", "2026-01-01T00:00:00Z");
  Put("a.json", Report("ws1", "2026-01-01T00:00:00Z", "a"));
  Put("c.json", Report("ws1", "2025-06-01T00:00:00Z", "c"));           // older: superseded
  Put("sub/b.json", Report("WS1", "2026-01-01T01:00:00+00:30", "b"));  // newer, same host
  Put("z.json", Report("ws1", "2026-01-01T00:30:00Z", "z"));           // same time as b: the first stays
  Put("ws2.JSON", whole);
  Put("torn.json", whole.substr(0, whole.size() / 2));
  Put("empty.json", "");
  Put("notjson.json", "hello, world");
  Put("array.json", "[1, 2]");
  Put("schema.json", Report("ws3", "2026-01-01T00:00:00Z", "8", 99));
  Put("nohost.json", Report("", "2026-01-01T00:00:00Z"));
  Put("badtime.json", Report("ws4", "yesterday"));
  Put("misfit.json",
      "{\"report\":{\"schema\":3,\"generated\":\"2026-01-01T00:00:00Z\",\"host\":\"ws5\"},\"memory\":8}");
  Put("readme.txt", "not looked at");
  Put(".ws1.json.12-0.tmp", whole.substr(0, 10));  // a writer at work

  const dumpconfig::Fleet<Facts> fleet = Read({folder_.string(), (folder_ / "gone.json").string()});

  ASSERT_EQ(fleet.machines.size(), 2u);
  EXPECT_EQ(fleet.machines[0].header.host, "WS1");
  EXPECT_EQ(fleet.machines[0].facts.memory, "b");
  EXPECT_EQ(fleet.machines[0].path, (folder_ / "sub/b.json").string());
  EXPECT_EQ(fleet.machines[1].header.host, "ws2");
  EXPECT_EQ(fleet.machines[1].header.toolVersion, "1.0.0");
  EXPECT_EQ(fleet.superseded, 3u);

  using dumpconfig::SkipReason;
  const std::vector<std::pair<std::string, SkipReason>> expected = {
      {"gone.json", SkipReason::Unreadable},    {"array.json", SkipReason::NotAReport},
      {"badtime.json", SkipReason::NotAReport}, {"empty.json", SkipReason::Torn},
      {"misfit.json", SkipReason::NotAReport},  {"nohost.json", SkipReason::NotAReport},
      {"notjson.json", SkipReason::NotJson},    {"schema.json", SkipReason::OtherSchema},
      {"torn.json", SkipReason::Torn},
  };
  ASSERT_EQ(fleet.skipped.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(fleet.skipped[i].path + ": " + fleet.skipped[i].detail);
    EXPECT_EQ(fs::path(fleet.skipped[i].path).filename(), expected[i].first);
    EXPECT_EQ(fleet.skipped[i].reason, expected[i].second);
  }
  EXPECT_EQ(fleet.skipped[4].detail, "memory is not a text");
  EXPECT_EQ(fleet.skipped[7].detail, "schema 99, this dumpconfig reads schema 3");
}

TEST_F(FleetReader, AFileNamedIsTakenWhateverItsName) {
  Put("ws1.report", Report("ws1", "2026-01-01T00:00:00Z"));
  const dumpconfig::Fleet<Facts> fleet = Read({(folder_ / "ws1.report").string()});
  ASSERT_EQ(fleet.machines.size(), 1u);
  EXPECT_TRUE(fleet.skipped.empty());
}

TEST(FleetTime, IsoTimesWithTheirZones) {
  EXPECT_EQ(dumpconfig::IsoSeconds("1970-01-01T00:00:00Z"), 0.0);
  EXPECT_EQ(dumpconfig::IsoSeconds("2000-03-01T00:00:00Z"), 951868800.0);
  EXPECT_EQ(dumpconfig::IsoSeconds("2026-12-22T19:53:00.25+01:00"),
            dumpconfig::IsoSeconds("2026-12-22T18:53:00.25Z"));
  EXPECT_EQ(dumpconfig::IsoSeconds("1969-12-31T23:59:59Z"), -1.0);
  for (const char* bad :
       {"", "2026-13-01T00:00:00Z", "2026-02-30T00:00:00Z", "2026-12-22 18:53:00Z", "2026-12-22T18:53:00",
        "2026-12-22T18:53:00Zx", "2026-12-22T18:53:00.Z", "2026-12-22T24:00:00Z"})
    EXPECT_FALSE(dumpconfig::IsoSeconds(bad)) << bad;
}

}  // namespace
