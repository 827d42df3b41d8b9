// The timer of the bench programs: warm-up, repetitions, median and spread.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace bench {

using Json = nlohmann::ordered_json;

struct Stats {
  double medianMs = 0;
  double minMs = 0;
  double maxMs = 0;
  // Interquartile range over the median: how far one repetition strays from another.
  double spread = 0;
  int repetitions = 0;
  // The very first run in the process, before any warm-up: what a one-shot caller pays.
  double firstMs = 0;

  Json ToJson() const;
};

Stats Summarise(std::vector<double> samplesMs);

struct Plan {
  int warmup = 2;
  int minRepetitions = 9;
  int maxRepetitions = 20000;
  // Repetitions are added until the timed rounds take about this long.
  double budgetSeconds = 1.0;
};

struct Subject {
  std::function<void()> run;
  // Runs untimed before each repetition: what the timed part needs afresh every time.
  std::function<void()> prepare = {};
};

// Times the subjects round by round, one repetition of each per round, so that a drift of the
// machine weighs on all of them alike.
std::vector<Stats> Measure(const Plan& plan, const std::vector<Subject>& subjects);

// The plan from the command line: --reps N fixes the repetitions (a whole number, at least 1),
// --budget S the time budget (seconds, above 0); other arguments are left to the program. None
// when a value is missing or is not such a number, with `error` a one-line message naming the
// option.
std::optional<Plan> ParsePlan(int argc, char** argv, Plan plan, std::string& error);

}  // namespace bench
