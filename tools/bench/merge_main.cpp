// bench_merge: dumpconfig.exe merge over folders of stored reports, each run a whole process
// started with CreateProcessW, its output going to NUL: over FOLDER's 1000, 10000 and 100000,
// folders of copies of one report of this machine, every copy a host of its own (merge_native.py
// makes them: Wine creates a file in a folder of thousands slowly). Beside it, round by round, its
// floor (bench_merge_floor.exe: the folder walked and each report read whole) and the floor's
// steps, walking only and opening without reading, which tell where the file calls' time goes.
// Then histories of 1,000 and 10,000 hosts of 10 runs each (10,000 and 100,000 reports, a figure
// changed in every run) merged with --changes. Writes the figures as one JSON document to stdout:
// for each size the time and the merge's peak working set, the floor's steps and merge / floor;
// and how the times grow.
// Usage: bench_merge.exe REPORT.json FOLDER [--reps N] [--budget S]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "harness.h"
#include "platform/scoped_handle.h"
#include "platform/win32.h"
// After the platform's declarations, which it needs.
#include <psapi.h>

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};
// The floor's steps, each a process of its own.
const char* const kFloorSteps[] = {"read", "open", "walk"};
constexpr int kHistoryHosts[] = {1000, 10000};
constexpr int kRuns = 10;

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring OwnDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory = path;
  return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

// Each host's reports in a folder of its own, one a run, a day apart, the paging file a MiB
// larger each time: every host has a change to tell.
bool MakeHistory(const bench::Json& report, const std::string& folder, int hosts) {
  bench::Json copy = report;
  for (int at = 0; at < hosts; ++at) {
    char host[32];
    std::snprintf(host, sizeof(host), "bench-%05d", at);
    const std::string hostFolder = folder + "\\" + host;
    std::error_code error;
    std::filesystem::create_directories(hostFolder, error);
    copy["report"]["host"] = host;
    for (int run = 0; run < kRuns; ++run) {
      char generated[32];
      std::snprintf(generated, sizeof(generated), "2026-01-%02dT00:00:00Z", run + 1);
      copy["report"]["generated"] = generated;
      copy["memory"]["paging_mib"] = 4096.0 + run;
      std::ofstream out(hostFolder + "\\" + std::to_string(run) + ".json", std::ios::binary);
      out << copy.dump(2) << "\n";
      if (!out) return false;
    }
  }
  return true;
}

// Runs a command to its end with its output thrown away; gives its exit code and the highest
// working set seen while it ran (the system keeps no figures of a process that has ended).
long RunMeasured(const std::wstring& command, std::size_t& peakBytes) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  qor::ScopedHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.Get();
  PROCESS_INFORMATION process{};
  std::wstring line = command;
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  qor::ScopedHandle processHandle(process.hProcess);
  qor::ScopedHandle threadHandle(process.hThread);
  peakBytes = 0;
  while (WaitForSingleObject(processHandle.Get(), 5) == WAIT_TIMEOUT) {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(processHandle.Get(), &counters, sizeof(counters)) &&
        counters.PeakWorkingSetSize > peakBytes)
      peakBytes = counters.PeakWorkingSetSize;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(processHandle.Get(), &exitCode);
  return static_cast<long>(exitCode);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<bench::Plan> plan = bench::ParsePlan(argc, argv, bench::Plan{1, 5, 20, 20.0}, error);
  if (!plan || argc < 3) {
    std::cerr << "bench_merge: " << (plan ? "usage: bench_merge.exe REPORT.json FOLDER [--reps N]" : error)
              << "\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const bench::Json report = bench::Json::parse(in, nullptr, false);
  if (!report.is_object() || !report.contains("report")) {
    std::cerr << "bench_merge: " << argv[1] << " is not a report of dumpconfig\n";
    return 1;
  }
  const std::string folder = argv[2];
  const std::wstring dumpconfig = L"\"" + OwnDirectory() + L"dumpconfig.exe\"";

  bench::Json figures = bench::Json::object();
  double medians[3] = {};
  for (int index = 0; index < 3; ++index) {
    const int size = kSizes[index];
    const std::string fleet = folder + "\\" + std::to_string(size);
    const std::wstring command = dumpconfig + L" merge \"" + Wide(fleet) + L"\" --format csv";
    std::size_t peak = 0, highest = 0;
    if (long code = RunMeasured(command, peak); code != 0) {
      std::cerr << "bench_merge: dumpconfig.exe merge ended with " << code << "\n";
      return 1;
    }
    std::vector<bench::Subject> subjects = {{[&] {
      RunMeasured(command, peak);
      highest = std::max(highest, peak);
    }}};
    for (const char* step : kFloorSteps) {
      const std::wstring floor =
          L"\"" + OwnDirectory() + L"bench_merge_floor.exe\" \"" + Wide(fleet) + L"\" " + Wide(step);
      subjects.push_back({[floor] {
        std::size_t unused = 0;
        RunMeasured(floor, unused);
      }});
    }
    // A run of 100,000 takes long enough that two repetitions after the checked one tell its time.
    const bench::Plan sized = size > 10000 ? bench::Plan{0, 2, 2, 0.0} : *plan;
    std::vector<bench::Stats> stats = bench::Measure(sized, subjects);
    medians[index] = stats[0].medianMs;
    bench::Json entry = stats[0].ToJson();
    entry["peak_working_set_mb"] = static_cast<double>(highest) / (1 << 20);
    for (std::size_t step = 0; step < 3; ++step)
      entry[std::string("floor_") + kFloorSteps[step]] = stats[step + 1].ToJson();
    entry["to_floor"] = stats[1].medianMs > 0 ? stats[0].medianMs / stats[1].medianMs : 0.0;
    figures[std::to_string(size)] = entry;
  }
  figures["ratio"] = medians[0] > 0 ? medians[1] / medians[0] : 0.0;
  figures["ratio_100000"] = medians[1] > 0 ? medians[2] / medians[1] : 0.0;

  // A history takes long enough a run that two repetitions after the checked one tell its time.
  bench::Json history = bench::Json::object();
  for (int index = 0; index < 2; ++index) {
    const int hosts = kHistoryHosts[index];
    const std::string fleet = folder + "\\history-" + std::to_string(hosts);
    if (!MakeHistory(report, fleet, hosts)) {
      std::cerr << "bench_merge: cannot write the history into " << fleet << "\n";
      return 1;
    }
    const std::wstring command = dumpconfig + L" merge \"" + Wide(fleet) + L"\" --changes --format csv";
    std::size_t peak = 0, highest = 0;
    if (long code = RunMeasured(command, peak); code != 0) {
      std::cerr << "bench_merge: dumpconfig.exe merge --changes ended with " << code << "\n";
      return 1;
    }
    highest = peak;
    std::vector<bench::Stats> stats = bench::Measure(bench::Plan{0, 2, 2, 0.0}, {{[&] {
                                                       RunMeasured(command, peak);
                                                       highest = std::max(highest, peak);
                                                     }}});
    medians[index] = stats[0].medianMs;
    bench::Json entry = stats[0].ToJson();
    entry["peak_working_set_mb"] = static_cast<double>(highest) / (1 << 20);
    history[std::to_string(hosts * kRuns)] = entry;
  }
  history["ratio"] = medians[0] > 0 ? medians[1] / medians[0] : 0.0;
  figures["history"] = history;
  std::cout << bench::Json{{"merge", figures}}.dump(2) << "\n";
  return 0;
}
