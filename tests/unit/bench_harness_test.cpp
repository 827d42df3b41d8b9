// The benchmark's timer: the summary of the samples and the order in which it runs subjects;
// and the check of the floor's facts against the report's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fact_agreement.h"
#include "harness.h"

namespace {

TEST(BenchHarness, SummaryTakesMedianAndInterquartileSpreadWhateverTheOrder) {
  struct Case {
    std::vector<double> samples;
    double median, min, max, spread;
  } cases[] = {
      {{3, 1, 2}, 2, 1, 3, 0.5},                       // quartiles 1.5 and 2.5
      {{4, 1, 3, 2}, 2.5, 1, 4, 0.6},                  // an even count: the median between the middle two
      {{7}, 7, 7, 7, 0},                               // one sample strays from nothing
      {{10, 10, 10, 1000}, 10, 10, 1000, 247.5 / 10},  // one outlier moves the spread, not the median
  };
  for (const Case& c : cases) {
    bench::Stats stats = bench::Summarise(c.samples);
    EXPECT_DOUBLE_EQ(stats.medianMs, c.median);
    EXPECT_DOUBLE_EQ(stats.minMs, c.min);
    EXPECT_DOUBLE_EQ(stats.maxMs, c.max);
    EXPECT_DOUBLE_EQ(stats.spread, c.spread);
    EXPECT_EQ(stats.repetitions, static_cast<int>(c.samples.size()));
  }
  EXPECT_EQ(bench::Summarise({}).repetitions, 0);
}

TEST(BenchHarness, SubjectsAlternateEachPreparedBeforeItsRun) {
  std::string trace;
  std::vector<bench::Subject> subjects = {
      {[&] { trace += "a"; }, [&] { trace += "+"; }},
      {[&] { trace += "b"; }},
  };
  bench::Plan plan;
  plan.warmup = 1;
  plan.minRepetitions = plan.maxRepetitions = 2;
  std::vector<bench::Stats> stats = bench::Measure(plan, subjects);
  EXPECT_EQ(trace, "+ab+ab+ab");  // the warm-up round, then two timed rounds
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].repetitions, 2);
  EXPECT_EQ(stats[1].repetitions, 2);
}

TEST(BenchHarness, CommandLineFixesRepetitionsOrBudget) {
  const char* reps[] = {"bench", "--reps", "5", "--dumpconfig-only"};
  std::string error;
  std::optional<bench::Plan> fixed = bench::ParsePlan(4, const_cast<char**>(reps), bench::Plan{}, error);
  ASSERT_TRUE(fixed.has_value()) << error;
  EXPECT_EQ(fixed->minRepetitions, 5);
  EXPECT_EQ(fixed->maxRepetitions, 5);
  const char* budget[] = {"bench", "--budget", "0.25"};
  std::optional<bench::Plan> timed = bench::ParsePlan(3, const_cast<char**>(budget), bench::Plan{}, error);
  ASSERT_TRUE(timed.has_value()) << error;
  EXPECT_DOUBLE_EQ(timed->budgetSeconds, 0.25);
}

TEST(BenchHarness, BadNumberIsAnErrorNamingTheOption) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {
      {{"--reps", "5x"}, "--reps wants a whole number of at least 1, not '5x'"},
      {{"--reps", "0"}, "--reps wants a whole number of at least 1, not '0'"},
      {{"--reps", "99999999999"}, "--reps wants a whole number of at least 1, not '99999999999'"},
      {{"--reps", " 5"}, "--reps wants a whole number of at least 1, not ' 5'"},
      {{"--reps"}, "--reps wants a whole number of at least 1"},
      {{"--budget", "fast"}, "--budget wants a number of seconds above 0, not 'fast'"},
      {{"--budget", "-1"}, "--budget wants a number of seconds above 0, not '-1'"},
      {{"--budget", "inf"}, "--budget wants a number of seconds above 0, not 'inf'"},
      {{"--reps", "3", "--budget", ""}, "--budget wants a number of seconds above 0, not ''"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"bench"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string error;
    std::optional<bench::Plan> plan = bench::ParsePlan(static_cast<int>(argv.size()),
                                                       const_cast<char**>(argv.data()), bench::Plan{}, error);
    EXPECT_FALSE(plan.has_value()) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(BenchFacts, EveryFactOfTheReportMustBeTheFloorsToo) {
  const bench::Json report = bench::Json::parse(R"({
    "version": "1.0",
    "report": {"generated": "2026-12-24T09:40:03Z", "skipped": []},
    "memory": {"physical_mib": 1.5, "found_bytes": 25270337536},
    "runtime_dlls": {"dlls": [{"name": "a.dll", "status": null, "meaning": "no verdict"}]},
    "network": {"path": "registry", "adapters": [{"address": "02-FC-00-00-00-01"}]},
    "drives": {"system_free_bytes": 1000, "fixed": [{"total_bytes": 5000, "free_bytes": 1000}]}
  })");
  const struct {
    const char* name;
    const char* floor;
    std::vector<std::string> differences;
  } cases[] = {
      {"the same facts; numbers by value; the header, meanings and version are the report's own; free "
       "space moved",
       R"({"memory": {"physical_mib": 1.500, "found_bytes": 25270337536},
           "runtime_dlls": {"dlls": [{"name": "a.dll", "status": null}]},
           "network": {"path": "registry", "adapters": [{"address": "02-FC-00-00-00-01"}]},
           "drives": {"system_free_bytes": 990, "fixed": [{"total_bytes": 5000, "free_bytes": 990}]}})",
       {}},
      {"a value differs, deep in a list; free space missing or a size differs",
       R"({"memory": {"physical_mib": 1.5, "found_bytes": 25270337536},
           "runtime_dlls": {"dlls": [{"name": "a.dll", "status": 0}]},
           "network": {"path": "registry", "adapters": [{"address": "02-fc-00-00-00-01"}]},
           "drives": {"system_free_bytes": null, "fixed": [{"total_bytes": 4999, "free_bytes": 1000}]}})",
       {"/runtime_dlls/dlls/0/status: null in the report, 0 in the floor",
        "/network/adapters/0/address: \"02-FC-00-00-00-01\" in the report, \"02-fc-00-00-00-01\" in the "
        "floor",
        "/drives/system_free_bytes: 1000 in the report, null in the floor",
        "/drives/fixed/0/total_bytes: 5000 in the report, 4999 in the floor"}},
      {"a section and a field missing, one the report lacks",
       R"({"memory": {"physical_mib": 1.5},
           "network": {"path": "registry", "adapters": [], "extra": 1}})",
       {"/memory/found_bytes: not in the floor", "/runtime_dlls: not in the floor",
        "/network/adapters: [{\"address\":\"02-FC-00-00-00-01\"}] in the report, [] in the floor",
        "/network/extra: not in the report", "/drives: not in the floor"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bench::FactDifferences(report, bench::Json::parse(c.floor)), c.differences);
  }
}

}  // namespace
