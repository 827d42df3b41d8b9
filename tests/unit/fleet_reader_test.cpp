// A merge's input: stored reports read back into the model as they were written, what is taken,
// what is skipped and why, and which report of a host wins.
#include "tools/dumpconfig/fleet/fleet_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
        paths, dumpconfig::FleetPlan{dumpconfig::Now(), false, std::nullopt},
        [&](std::size_t slot, const dumpconfig::Model* model, const std::string&, dumpconfig::Prepared*) {
          const auto& memory = model->Section("memory").Fact("physical_mib").value;
          _Kept[slot] = {model->header.host,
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

// A document as another writer could have written it: each object's members in the reverse
// order, after one this tool does not know and after its first and its last member given twice,
// the first time with a value that does not fit.
std::string Rewritten(const Json& value) {
  if (value.is_array()) {
    std::string text = "[";
    for (const Json& element : value) text += (text.size() > 1 ? "," : "") + Rewritten(element);
    return text + "]";
  }
  if (!value.is_object() || value.empty()) return value.dump();
  std::string text = "{\"unknown\": [1, {\"a\": 2}], " + Json(value.begin().key()).dump() + ": [true], " +
                     Json(value.rbegin().key()).dump() + ": [true]";
  for (auto member = value.rbegin(); member != value.rend(); ++member)
    text += ", " + Json(member.key()).dump() + ": " + Rewritten(member.value());
  return text + "}";
}

TEST_F(FleetReader, MembersAreFoundInAnyOrderAndTheLastOfANameCounts) {
  const std::string path = (_Folder / "stored.json").string();
  ASSERT_EQ(
      std::system((std::string(DUMPCONFIG_PATH) + " --json --env --probe simvid.dll > " + path).c_str()), 0);
  Json written;
  std::ifstream(path) >> written;
  Put("stored.json", Rewritten(written));
  dumpconfig::Model model;
  auto skipped = dumpconfig::ReadMachine(path, model);
  ASSERT_FALSE(skipped) << skipped->detail;
  EXPECT_EQ(dumpconfig::ReportDocument(model, nullptr), written);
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

// The walk lists each folder once: a link to a report counts as the report, a link to a folder is
// never walked into (one to its own parent would never end), one that names nothing is no file.
TEST_F(FleetReader, LinksToReportsCountLinksToFoldersAreNotWalked) {
  const std::string ws2 = Put("b.json", Report("ws2", "2026-01-01T00:00:00Z", Memory(2)));
  Put("sub/a.json", Report("ws1", "2026-01-01T00:00:00Z", Memory(1)));
  fs::create_symlink(ws2, _Folder / "sub" / "link.json");
  fs::create_directory_symlink(_Folder, _Folder / "sub" / "loop");
  fs::create_symlink(_Folder / "nowhere.json", _Folder / "dangling.json");

  const dumpconfig::FleetRead read = Read({_Folder.string()});

  EXPECT_EQ(read.machines, 2u);
  EXPECT_EQ(read.superseded, 1u);  // ws2 through its link
  EXPECT_TRUE(read.skipped.empty());
}

// The folders under a folder given are walked on many threads: every report of every depth is
// listed once, in the order of their paths, whichever folder's listing ends first.
TEST_F(FleetReader, WalkListsEveryReportOnceInPathOrder) {
  std::vector<std::string> expected;
  for (int host = 0; host < 40; ++host) {
    const std::string name = "host" + std::to_string(host % 7) + std::string(host / 7, 'x');
    fs::create_directories(_Folder / name / "old");
    for (const std::string& file : {name + "/b.json", name + "/old/a.JSON", name + "-x.json", name + ".json"})
      expected.push_back(Put(file, "{}"));
    Put(name + "/notes.txt", "");
  }
  std::sort(expected.begin(), expected.end());
  std::vector<dumpconfig::SkippedFile> skipped;
  EXPECT_EQ(dumpconfig::ListReportFiles({_Folder.string()}, skipped), expected);
  EXPECT_TRUE(skipped.empty());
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

namespace {

dumpconfig::DateTime At(const char* iso) { return *dumpconfig::ParseIsoDate(iso); }

// A workstation with a wrong clock must not hide its host's real reports for ever.
class FleetHistory : public FleetReader {
 protected:
  // Each slot's last comparison, by the physical memory of its two reports.
  std::map<std::size_t, std::pair<double, double>> _Compared;
  dumpconfig::FleetRead ReadHistory(dumpconfig::FleetPlan plan) {
    return dumpconfig::ReadFleet(
        {_Folder.string()}, plan,
        [&](std::size_t slot, const dumpconfig::Model* model, const std::string&, dumpconfig::Prepared*) {
          _Kept[slot] = {model->header.host,
                         std::get<double>(model->Section("memory").Fact("physical_mib").value)};
        },
        [&](std::size_t slot, const dumpconfig::Model& before, const dumpconfig::Model& after) {
          _Compared[slot] = {std::get<double>(before.Section("memory").Fact("physical_mib").value),
                             std::get<double>(after.Section("memory").Fact("physical_mib").value)};
        });
  }
};

TEST_F(FleetHistory, AReportFromTheFutureIsNamedAndTheNewestOtherWins) {
  Put("a.json", Report("ws1", "2026-01-01T00:00:00Z", Memory(1)));
  Put("b.json", Report("ws1", "2026-01-02T00:00:00Z", Memory(2)));
  Put("c.json", Report("ws1", "9999-12-31T23:59:59Z", Memory(9)));
  Put("d.json", Report("ws2", "2026-01-03T23:00:00Z", Memory(3)));  // a clock a little ahead is no fault
  for (bool changes : {false, true}) {
    SCOPED_TRACE(changes);
    _Kept.clear();
    _Compared.clear();
    const dumpconfig::FleetRead read = ReadHistory({At("2026-01-03T00:00:00Z"), changes, std::nullopt});
    const std::map<std::size_t, std::pair<std::string, double>> kept = {{0, {"ws1", 2}}, {1, {"ws2", 3}}};
    EXPECT_EQ(_Kept, kept);
    ASSERT_EQ(read.skipped.size(), 1u);
    EXPECT_EQ(fs::path(read.skipped[0].path).filename(), "c.json");
    EXPECT_EQ(read.skipped[0].reason, SkipReason::Future);
    EXPECT_EQ(read.skipped[0].detail, "9999-12-31T23:59:59Z is more than a day after 2026-01-03T00:00:00Z");
    if (changes) {
      EXPECT_EQ(_Compared, (std::map<std::size_t, std::pair<double, double>>{{0, {1, 2}}}));
    }
  }
}

// The newest report is compared with the one before it, or with --since with the newest at or
// before that time, whatever order the files come in.
TEST_F(FleetHistory, TheNewestIsComparedWithTheRightEarlierReport) {
  Put("1.json", Report("ws1", "2026-01-03T00:00:00Z", Memory(3)));
  Put("2.json", Report("ws1", "2026-01-01T00:00:00Z", Memory(1)));
  Put("3.json", Report("ws1", "2026-01-04T00:00:00Z", Memory(4)));
  Put("4.json", Report("ws1", "2026-01-02T00:00:00Z", Memory(2)));
  Put("5.json", Report("ws2", "2026-01-02T00:00:00Z", Memory(5)));  // one report: nothing to compare
  const struct {
    const char* since;
    std::optional<std::pair<double, double>> compared;
  } cases[] = {
      {nullptr, std::pair<double, double>{3, 4}},
      {"2026-01-02T12:00:00Z", std::pair<double, double>{2, 4}},
      {"2026-01-01T00:00:00Z", std::pair<double, double>{1, 4}},
      {"2025-06-01", std::pair<double, double>{1, 4}},  // every report later: the oldest
      {"2026-02-01", std::nullopt},                     // nothing since
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since ? c.since : "the one before");
    _Compared.clear();
    dumpconfig::FleetPlan plan{At("2026-01-05"), true, std::nullopt};
    if (c.since) plan.since = At(c.since);
    const dumpconfig::FleetRead read = ReadHistory(plan);
    EXPECT_EQ(read.superseded, 3u);
    EXPECT_EQ(_Kept.at(0).second, 4);
    std::map<std::size_t, std::pair<double, double>> expected;
    if (c.compared) expected[0] = *c.compared;
    EXPECT_EQ(_Compared, expected);
  }
}

}  // namespace

namespace {

// Read on one thread or on many, a fleet is the same: the same calls in the same order, the same
// files skipped for the same reasons, however the workers' files finish.
TEST_F(FleetHistory, ManyWorkersReadWhatOneReads) {
  for (int at = 0; at < 240; ++at) {
    const std::string host = "ws" + std::to_string(at % 37);
    const std::string day = std::to_string(10 + at % 17);
    std::string text = Report(host, "2026-01-" + day + "T00:00:00Z", Memory(at));
    if (at % 29 == 0) text = text.substr(0, text.size() / 2);                                  // torn
    if (at % 31 == 0) text = Report(host, "2026-01-" + day + "T00:00:00Z", ",\"memory\":[]");  // misfit
    if (at % 41 == 0) text = Report(host, "2027-06-01T00:00:00Z", Memory(at));  // in the future
    Put(std::string(at % 3 ? "sub/" : "") + std::to_string(at) + ".json", text);
  }
  struct MemoryText : dumpconfig::Prepared {
    std::string text;
  };
  // Every call, written down in order.
  auto read = [&](unsigned workers, bool changes) {
    std::vector<std::string> calls;
    dumpconfig::FleetPlan plan{At("2026-02-01"), changes, std::nullopt};
    plan.workers = workers;
    auto memory = [](const dumpconfig::Model& model) {
      return std::to_string(std::get<double>(model.Section("memory").Fact("physical_mib").value));
    };
    const dumpconfig::FleetRead fleet = dumpconfig::ReadFleet(
        {_Folder.string()}, plan,
        [&](std::size_t slot, const dumpconfig::Model* model, const std::string& path,
            dumpconfig::Prepared* prepared) {
          // What was prepared stands for the model, which is not held.
          EXPECT_EQ(model, nullptr);
          calls.push_back("keep " + std::to_string(slot) + " " + path + " prepared " +
                          static_cast<MemoryText*>(prepared)->text);
        },
        [&](std::size_t slot, const dumpconfig::Model& before, const dumpconfig::Model& after) {
          calls.push_back("compare " + std::to_string(slot) + " " + memory(before) + " " + memory(after));
        },
        // What the workers make goes with its own report.
        [&](const dumpconfig::Model& model) -> std::unique_ptr<dumpconfig::Prepared> {
          auto prepared = std::make_unique<MemoryText>();
          prepared->text = memory(model);
          return prepared;
        });
    calls.push_back(std::to_string(fleet.machines) + " machines, " + std::to_string(fleet.superseded) +
                    " superseded");
    for (const dumpconfig::SkippedFile& file : fleet.skipped)
      calls.push_back("skipped " + file.path + ": " + file.detail);
    return calls;
  };
  for (bool changes : {false, true}) {
    SCOPED_TRACE(changes ? "with changes" : "without");
    const std::vector<std::string> serial = read(1, changes);
    // The fixture holds each kind of file the workers could tell apart.
    for (const char* kind : {"ends early", "is not an object", "more than a day after", "compare "}) {
      const bool met = std::any_of(serial.begin(), serial.end(), [&](const std::string& call) {
        return call.find(kind) != std::string::npos;
      });
      EXPECT_EQ(met, changes || std::string(kind) != "compare ") << kind;
    }
    for (unsigned workers : {2u, 7u, 32u}) EXPECT_EQ(read(workers, changes), serial) << workers << " workers";
  }
}

}  // namespace
