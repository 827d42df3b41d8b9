// bench_report: puts the figures of one benchmark run together. Reads the JSON documents of
// bench_processes and of the two flavours of bench_inprocess, prints the table with the ratios
// against their goals and writes everything, with the machine's core count and the date, as one
// JSON document. When that file is there already, its figures are shown beside the new ones.
// Usage: bench_report OUT PROCESSES.json WINDOWS.json NATIVE.json MERGE.json MERGE_NATIVE.json PAGE.json
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "harness.h"

namespace {

using bench::Json;

// The goals: the whole dumpconfig process within 5 % of its floor, in both conditions, and
// without OpenGL under 8 % of its peers' time; judging 100 rules adding under 5 % to it; each
// member within 1.2 times its floor.
constexpr double kFloorProcessGoal = 1.05;
constexpr double kSkipPeersGoal = 0.08;
constexpr double kRequirementsGoal = 1.05;
constexpr double kFloorGoal = 1.2;
// Merging stored reports: 10,000 under Wine in under 5 s, within 1.2 times its floor, each size
// at most 12 times the one ten times smaller, under 300 MiB.
constexpr double kMergeSecondsGoal = 5, kMergeFloorGoal = 1.2, kMergeGrowthGoal = 12,
                 kMergeMemoryGoalMb = 300;
constexpr const char* kMergeSizes[] = {"1000", "10000", "100000"};
// A history of 10,000 hosts, 10 reports each, merged with --changes.
constexpr double kHistorySecondsGoal = 30, kHistoryMemoryGoalMb = 300;
// The fleet page in the browser: loaded (DOMContentLoaded) in under 0.5 s for 1,000 machines,
// 1.5 s for 10,000 and 5 s for 100,000; for 10,000 a sort redrawn in under 0.3 s, the filter
// in under 0.1 s.
constexpr struct {
  const char* size;
  const char* figure;
  double goalMs;
} kPageGoals[] = {{"1000", "load", 500},
                  {"10000", "load", 1500},
                  {"100000", "load", 5000},
                  {"10000", "sort", 300},
                  {"10000", "filter", 100}};

Json Read(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Json();
  return Json::parse(in, nullptr, false);  // a damaged file counts as none
}

double Median(const Json& stats) { return stats.value("median_ms", 0.0); }

double Ratio(const Json& over, const Json& under) {
  return Median(under) > 0 ? Median(over) / Median(under) : 0.0;
}

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

// The previous run's value at a path, as " (was X)", or nothing.
std::string Was(const Json& previous, const Json::json_pointer& at, const char* format) {
  if (!previous.is_object() || !previous.contains(at) || !previous[at].is_number()) return "";
  return " (was " + Format(format, previous[at].get<double>()) + ")";
}

std::string Verdict(double ratio, double goal) { return ratio > 0 && ratio <= goal ? "met" : "MISSED"; }

// A group of a whole-process condition as one row of the table.
void ProcessRow(const Json& groups, const char* key, const char* label, const std::string& was) {
  if (!groups.contains(key)) return;
  const Json& stats = groups[key];
  std::printf("    %-50s %10.1f %7.1f%% %5d%s\n", label, Median(stats), 100 * stats.value("spread", 0.0),
              stats.value("repetitions", 0), was.c_str());
}

void PrintCondition(const Json& condition, const char* key, const Json& previous) {
  const std::string at = "/processes/conditions/" + std::string(key);
  const Json& groups = condition["groups"];
  const std::pair<const char*, const char*> rows[] = {
      {"dumpconfig", "dumpconfig.exe --json"},
      {"floor", "floor: the same facts by plain Win32 calls, in C"},
      {"dumpconfig_skip_opengl", "... --skip opengl"},
      {"floor_without_opengl", "floor without OpenGL"},
      {"dumpconfig_requirements", "dumpconfig.exe --json judging 100 rules"},
      {"dumpconfig_version", "dumpconfig.exe --version (no module call)"},
      {"dumpconfig_skip_gpus", "dumpconfig.exe --json --skip gpus"},
      {"dumpconfig_gpu_levels", "dumpconfig.exe --json --gpu-levels"},
      {"peers", "ipconfig /all, wmic cpu|os|nic|videocontroller get"},
      {"empty", "empty program"}};
  std::printf("    %-50s %10s %8s %5s\n", "", "median ms", "spread", "reps");
  for (const auto& [group, label] : rows)
    ProcessRow(groups, group, label,
               Was(previous, Json::json_pointer(at + "/groups/" + group + "/median_ms"), "%.1f"));
  const struct {
    const char* key;
    const char* label;
    double goal;  // 0: shown, with no goal
  } ratios[] = {{"dumpconfig_over_floor", "dumpconfig / floor", kFloorProcessGoal},
                {"skip_opengl_over_floor", "--skip opengl / floor without OpenGL", kFloorProcessGoal},
                {"skip_opengl_over_peers", "--skip opengl / peers", kSkipPeersGoal},
                {"requirements_over_dumpconfig", "with 100 rules / without", kRequirementsGoal},
                {"dumpconfig_over_peers", "dumpconfig / peers", 0},
                {"gpus_over_skip_gpus", "with the GPUs / --skip gpus", 0},
                {"gpu_levels_over_dumpconfig", "--gpu-levels / without", 0}};
  for (const auto& ratio : ratios) {
    if (!condition["ratios"].contains(ratio.key)) continue;
    double value = condition["ratios"][ratio.key];
    std::string verdict =
        ratio.goal > 0 ? Format("goal <= %.2f: ", ratio.goal) + Verdict(value, ratio.goal) : "";
    std::printf("    %-38s %6.3f  %s%s\n", ratio.label, value, verdict.c_str(),
                Was(previous, Json::json_pointer(at + "/ratios/" + ratio.key), "%.3f").c_str());
  }
  if (condition.value("desktop_held", true) == false)
    std::printf("    warning: the desktop could not be held, so these rounds may have run cold\n");
  if (condition.value("rounds_not_cold", 0) > 0)
    std::printf("    warning: %d runs started while the desktop process still ran\n",
                condition["rounds_not_cold"].get<int>());
}

void PrintAgreement(const char* what, const Json& agreement) {
  if (agreement.is_null()) return;
  if (agreement.value("same", false)) {
    std::printf("  the floor reports what dumpconfig reports%s\n", what);
    return;
  }
  std::printf("  warning: the floor does NOT report what dumpconfig reports%s:\n", what);
  for (const Json& difference : agreement["differences"])
    std::printf("    %s\n", difference.get<std::string>().c_str());
}

Json Processes(const Json& measured, const Json& previous) {
  std::printf("Whole process under Wine, each started with CreateProcessW and waited for\n");
  std::printf("  desktop running (a process of the bench holds a screen DC):\n");
  PrintCondition(measured["conditions"]["desktop_running"], "desktop_running", previous);
  std::printf("  cold desktop (each run waits for Wine's desktop process to end):\n");
  PrintCondition(measured["conditions"]["cold_desktop"], "cold_desktop", previous);
  PrintAgreement("", measured["agreement"]["full"]);
  PrintAgreement(" without OpenGL", measured["agreement"].value("without_opengl", Json()));
  if (!measured.value("skip_opengl", false))
    std::printf("  dumpconfig has no --skip option yet: the rows without OpenGL are left out\n");
  for (const auto& [command, code] : measured["exit_codes"].items())
    if (code != 0)
      std::printf("  warning: '%s' exits with %d, so its time is not that of a full answer\n",
                  command.c_str(), code.get<int>());
  std::printf("\n");
  return measured;
}

Json InProcess(const char* title, const char* key, const Json& measured, const Json& previous) {
  std::printf("In process, %s: module against its floor (median ms)\n", title);
  std::printf("  %-26s %10s %10s %7s %5s %12s\n", "", "module", "floor", "ratio", "reps", "first call");
  Json result = Json::array();
  std::size_t index = 0;
  for (const Json& member : measured["members"]) {
    double ratio = Ratio(member["module"], member["floor"]);
    Json row = member;
    row["ratio"] = ratio;
    std::string at = "/in_process/" + std::string(key) + "/" + std::to_string(index++) + "/ratio";
    std::printf("  %-26s %10.4f %10.4f %7.3f %5d %12.4f  %s%s\n", member["name"].get<std::string>().c_str(),
                Median(member["module"]), Median(member["floor"]), ratio,
                member["module"].value("repetitions", 0), member["module"].value("first_ms", 0.0),
                Verdict(ratio, kFloorGoal).c_str(), Was(previous, Json::json_pointer(at), "%.3f").c_str());
    result.push_back(row);
  }
  // What each GPU level adds to the reading of the adapters: a Direct3D device on each, a Vulkan
  // instance; the module's against its floor's.
  auto gpus = [&](const char* name) -> const Json* {
    for (const Json& member : measured["members"])
      if (member["name"] == name) return &member;
    return nullptr;
  };
  if (const Json* base = gpus("gpus"))
    for (const auto& [name, label] :
         {std::pair<const char*, const char*>{"gpus_direct3d_level", "Direct3D device"},
          {"gpus_vulkan_device", "Vulkan instance"}})
      if (const Json* level = gpus(name))
        std::printf("  GPU level, %-15s  module +%.4f ms, floor +%.4f ms\n", label,
                    Median((*level)["module"]) - Median((*base)["module"]),
                    Median((*level)["floor"]) - Median((*base)["floor"]));
  for (const Json& member : measured["members"])
    if (member.contains("calls") && !member["calls"].value("same_calls", true))
      for (const auto& [call, counts] : member["calls"]["differences"].items())
        std::printf("  warning: %s makes %s %d times, its floor %d times\n",
                    member["name"].get<std::string>().c_str(), call.c_str(), counts["module"].get<int>(),
                    counts["floor"].get<int>());
  std::printf("  goal: ratio <= %.1f\n\n", kFloorGoal);
  return result;
}

// dumpconfig merge over 1,000, 10,000 and 100,000 stored reports (bench_merge.exe under Wine,
// merge_native.py natively): its time against its floor, how it grows and its memory against
// their goals.
Json Merge(const char* flavour, const char* key, const Json& measured, const Json& previous) {
  const Json& merge = measured["merge"];
  std::printf(
      "dumpconfig merge FOLDER --format csv %s, stored reports of one machine, against its floor\n"
      "(the folder walked and every report read whole; its steps: walking only, opening too)\n",
      flavour);
  std::printf("  %-15s %10s %7s %5s %9s %9s %9s %9s %9s\n", "", "median ms", "spread", "reps", "peak MiB",
              "floor ms", "open ms", "walk ms", "/ floor");
  double peak = 0;
  std::string floorVerdict = "met";
  for (const char* size : kMergeSizes) {
    const Json& stats = merge[size];
    const double toFloor = stats.value("to_floor", 0.0);
    peak = std::max(peak, stats.value("peak_working_set_mb", 0.0));
    if (Verdict(toFloor, kMergeFloorGoal) != "met") floorVerdict = "MISSED";
    std::printf(
        "  %-15s %10.1f %6.1f%% %5d %9.1f %9.1f %9.1f %9.1f %9.2f%s\n",
        (std::string(size) + " reports").c_str(), Median(stats), 100 * stats.value("spread", 0.0),
        stats.value("repetitions", 0), stats.value("peak_working_set_mb", 0.0), Median(stats["floor_read"]),
        Median(stats["floor_open"]), Median(stats["floor_walk"]), toFloor,
        Was(previous, Json::json_pointer("/" + std::string(key) + "/" + size + "/to_floor"), "%.2f").c_str());
  }
  std::printf("  merge / floor   goal <= %.1f: %s\n", kMergeFloorGoal, floorVerdict.c_str());
  if (std::string(key) == "merge") {
    const double seconds = Median(merge["10000"]) / 1000;
    std::printf("  10000 reports %6.2f s  goal < %.0f s: %s\n", seconds, kMergeSecondsGoal,
                seconds > 0 && seconds < kMergeSecondsGoal ? "met" : "MISSED");
  }
  for (const char* ratio : {"ratio", "ratio_100000"}) {
    const double value = merge.value(ratio, 0.0);
    std::printf("  %-14s %6.2f  goal <= %.0f: %s%s\n",
                std::string(ratio) == "ratio" ? "10000 / 1000" : "100000 / 10000", value, kMergeGrowthGoal,
                Verdict(value, kMergeGrowthGoal).c_str(),
                Was(previous, Json::json_pointer("/" + std::string(key) + "/" + ratio), "%.2f").c_str());
  }
  std::printf("  peak memory %6.1f MiB  goal < %.0f MiB: %s\n\n", peak, kMergeMemoryGoalMb,
              peak > 0 && peak < kMergeMemoryGoalMb ? "met" : "MISSED");

  if (!merge.contains("history")) return merge;
  const Json& history = merge["history"];
  std::printf("dumpconfig.exe merge FOLDER --changes --format csv under Wine, 10 reports a host\n");
  std::printf("  %-26s %10s %8s %5s %9s\n", "", "median ms", "spread", "reps", "peak MiB");
  double historyPeak = 0;
  for (const char* size : {"10000", "100000"}) {
    const Json& stats = history[size];
    historyPeak = std::max(historyPeak, stats.value("peak_working_set_mb", 0.0));
    std::printf(
        "  %-26s %10.1f %7.1f%% %5d %9.1f%s\n", (std::string(size) + " reports").c_str(), Median(stats),
        100 * stats.value("spread", 0.0), stats.value("repetitions", 0),
        stats.value("peak_working_set_mb", 0.0),
        Was(previous, Json::json_pointer("/merge/history/" + std::string(size) + "/median_ms"), "%.1f")
            .c_str());
  }
  const double historySeconds = Median(history["100000"]) / 1000, historyRatio = history.value("ratio", 0.0);
  std::printf("  100000 reports %6.2f s  goal < %.0f s: %s\n", historySeconds, kHistorySecondsGoal,
              historySeconds > 0 && historySeconds < kHistorySecondsGoal ? "met" : "MISSED");
  std::printf("  100000 / 10000 %6.2f    goal <= %.0f: %s%s\n", historyRatio, kMergeGrowthGoal,
              Verdict(historyRatio, kMergeGrowthGoal).c_str(),
              Was(previous, Json::json_pointer("/merge/history/ratio"), "%.2f").c_str());
  std::printf("  peak working set %5.1f MiB  goal < %.0f MiB: %s\n\n", historyPeak, kHistoryMemoryGoalMb,
              historyPeak > 0 && historyPeak < kHistoryMemoryGoalMb ? "met" : "MISSED");
  return merge;
}

// The fleet page of 1,000 to 100,000 machines in headless Chromium (page_bench.py): its load, a
// sort and the filter against their goals.
Json Page(const Json& page, const Json& previous) {
  std::printf("The fleet page (merge --html) in headless Chromium, copies of one stored report\n");
  std::printf("  %-18s %9s %9s %9s %9s %9s %8s %5s\n", "median ms", "load", "sort", "sort max", "filter",
              "filt. max", "page MB", "rows");
  for (const auto& [size, figures] : page.items())
    std::printf("  %-18s %9.1f %9.1f %9.1f %9.1f %9.1f %8.1f %5d%s\n", (size + " machines").c_str(),
                Median(figures["load"]), Median(figures["sort"]), figures["sort"].value("max_ms", 0.0),
                Median(figures["filter"]), figures["filter"].value("max_ms", 0.0),
                figures.value("page_mb", 0.0), figures.value("rows_drawn", 0),
                Was(previous, Json::json_pointer("/page/" + size + "/load/median_ms"), "%.1f").c_str());
  for (const auto& goal : kPageGoals) {
    const double ms = page.contains(goal.size) ? Median(page[goal.size][goal.figure]) : 0;
    std::printf("  %-6s %6s machines %8.1f ms  goal < %.0f ms: %s\n", goal.figure, goal.size, ms, goal.goalMs,
                ms > 0 && ms < goal.goalMs ? "met" : "MISSED");
  }
  std::printf("\n");
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr
        << "usage: bench_report OUT PROCESSES.json WINDOWS.json NATIVE.json MERGE.json MERGE_NATIVE.json "
           "PAGE.json\n";
    return 2;
  }
  const std::string out = argv[1];
  Json previous = Read(out);
  Json processes = Read(argv[2]), windows = Read(argv[3]), native = Read(argv[4]), merge = Read(argv[5]),
       mergeNative = Read(argv[6]), page = Read(argv[7]);
  if (!processes.is_object() || !windows.is_object() || !native.is_object() || !merge.is_object() ||
      !mergeNative.is_object() || !page.is_object()) {
    std::cerr << "bench_report: a run's figures are missing or unreadable\n";
    return 1;
  }

  char date[32];
  std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof(date), "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
  unsigned cores = std::thread::hardware_concurrency();
  std::printf("QORDumpConfig benchmark, %s, %u cores\n\n", date, cores);

  Json document = {{"date", date}, {"cores", cores}};
  document["processes"] = Processes(processes, previous);
  document["in_process"] = {
      {"windows", InProcess("Windows build under Wine", "windows", windows, previous)},
      {"native", InProcess("native build over the simulated machine", "native", native, previous)}};
  document["merge"] = Merge("under Wine", "merge", merge, previous);
  document["merge_native"] = Merge("natively", "merge_native", mergeNative, previous);
  document["page"] = Page(page, previous);
  std::ofstream(out) << document.dump(2) << "\n";
  std::printf("written to %s\n", out.c_str());
  return 0;
}
