// The benchmark's timer: the summary of the samples and the order in which it runs subjects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  const char* reps[] = {"bench", "--reps", "5"};
  bench::Plan fixed = bench::ParsePlan(3, const_cast<char**>(reps), bench::Plan{});
  EXPECT_EQ(fixed.minRepetitions, 5);
  EXPECT_EQ(fixed.maxRepetitions, 5);
  const char* budget[] = {"bench", "--budget", "0.25"};
  EXPECT_DOUBLE_EQ(bench::ParsePlan(3, const_cast<char**>(budget), bench::Plan{}).budgetSeconds, 0.25);
}

}  // namespace
