#include "harness.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double TimeOnce(const std::function<void()>& run) {
  Clock::time_point start = Clock::now();
  run();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Linear interpolation between the closest ranks of sorted samples.
double Quantile(const std::vector<double>& sorted, double q) {
  double rank = q * static_cast<double>(sorted.size() - 1);
  std::size_t below = static_cast<std::size_t>(std::floor(rank));
  std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (sorted[above] - sorted[below]) * (rank - static_cast<double>(below));
}

// The whole of `text` as one number; none when anything else is there or it does not fit.
template <typename Number>
std::optional<Number> ParseNumber(const char* text) {
  Number value{};
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end || stop == text) return std::nullopt;
  return value;
}

// Four decimals of a millisecond are a tenth of a microsecond, finer than the clock's noise.
double Rounded(double value) { return std::round(value * 1e4) / 1e4; }

}  // namespace

Json Stats::ToJson() const {
  return Json{{"median_ms", Rounded(medianMs)}, {"min_ms", Rounded(minMs)},   {"max_ms", Rounded(maxMs)},
              {"spread", Rounded(spread)},      {"repetitions", repetitions}, {"first_ms", Rounded(firstMs)}};
}

Stats Summarise(std::vector<double> samplesMs) {
  Stats stats;
  if (samplesMs.empty()) return stats;
  std::sort(samplesMs.begin(), samplesMs.end());
  stats.repetitions = static_cast<int>(samplesMs.size());
  stats.minMs = samplesMs.front();
  stats.maxMs = samplesMs.back();
  stats.medianMs = Quantile(samplesMs, 0.5);
  if (stats.medianMs > 0)
    stats.spread = (Quantile(samplesMs, 0.75) - Quantile(samplesMs, 0.25)) / stats.medianMs;
  return stats;
}

std::vector<Stats> Measure(const Plan& plan, const std::vector<Subject>& subjects) {
  std::vector<double> firstMs;
  auto round = [&](std::vector<std::vector<double>>* samples) {
    double totalMs = 0;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      if (subjects[i].prepare) subjects[i].prepare();
      double ms = TimeOnce(subjects[i].run);
      totalMs += ms;
      if (firstMs.size() < subjects.size()) firstMs.push_back(ms);
      if (samples != nullptr) (*samples)[i].push_back(ms);
    }
    return totalMs;
  };

  // The last warm-up round sets the count: the first one carries the process's first-time costs.
  double lastRoundMs = 0;
  for (int i = 0; i < plan.warmup; ++i) lastRoundMs = round(nullptr);
  int repetitions = plan.minRepetitions;
  if (lastRoundMs > 0) repetitions = static_cast<int>(plan.budgetSeconds * 1000.0 / lastRoundMs);
  repetitions =
      std::clamp(repetitions, plan.minRepetitions, std::max(plan.minRepetitions, plan.maxRepetitions));

  std::vector<std::vector<double>> samples(subjects.size());
  for (int i = 0; i < repetitions; ++i) round(&samples);
  std::vector<Stats> stats;
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    stats.push_back(Summarise(std::move(samples[i])));
    stats.back().firstMs = firstMs[i];
  }
  return stats;
}

std::optional<Plan> ParsePlan(int argc, char** argv, Plan plan, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const bool reps = std::strcmp(argv[i], "--reps") == 0;
    const bool budget = std::strcmp(argv[i], "--budget") == 0;
    if (!reps && !budget) continue;
    const std::string option = argv[i];
    const char* wanted = reps ? "a whole number of at least 1" : "a number of seconds above 0";
    if (i + 1 == argc) {
      error = option + " wants " + wanted;
      return std::nullopt;
    }
    const char* value = argv[++i];
    if (reps) {
      std::optional<int> count = ParseNumber<int>(value);
      if (count && *count >= 1) {
        plan.minRepetitions = plan.maxRepetitions = *count;
        continue;
      }
    } else {
      std::optional<double> seconds = ParseNumber<double>(value);
      if (seconds && std::isfinite(*seconds) && *seconds > 0) {
        plan.budgetSeconds = *seconds;
        continue;
      }
    }
    error = option + " wants " + wanted + ", not '" + value + "'";
    return std::nullopt;
  }
  return plan;
}

}  // namespace bench
