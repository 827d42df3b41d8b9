// bench_inprocess: each timed member of the module against its floor, the same Win32 calls made
// with no module around them. Writes the figures as one JSON document to stdout.
// Options: --reps N (fixed repetitions), --budget SECONDS (time per member, default 1); a value
// that is missing or not such a number is a one-line error on stderr and exit code 2.
#include <iostream>
#include <optional>
#include <string>

#include "QORDumpConfig.h"
#include "call_census.h"
#include "floors.h"
#include "harness.h"
#include "inventory/gpus/gpus.h"
#include "member_calls.h"
#include "message_queue.h"

#ifndef _WIN32
#include "platform/sim/machine.h"
#endif

namespace {

struct Member {
  const char* name;
  bench::Subject module;
  bench::Subject floor;
};

void FloorReport() {
  bench::FloorConstruction();
  bench::FloorInquiries();
  bench::FloorCheckOpenGL();
  bench::FloorCheckDLL();
  bench::FloorCheckNetworkAdapterEx();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<bench::Plan> parsed = bench::ParsePlan(argc, argv, bench::Plan{}, error);
  if (!parsed) {
    std::cerr << "bench_inprocess: " << error << "\n";
    return 2;
  }
  const bench::Plan plan = *parsed;
#ifndef _WIN32
  // The simulated workstation is made at the program's first call of the system: here, untimed,
  // so that no member's first call pays for it.
  sim::Machine::Current();
#endif
  // Objects are made untimed, when a member first needs one, so that each member's first call
  // pays only its own first-time costs.
  std::optional<QORDumpConfig> shared;
  auto useShared = [&] {
    if (!shared) shared.emplace();
  };
  // CheckDLL consumes the object's list, so each of its repetitions gets a fresh object.
  std::optional<QORDumpConfig> fresh;
  bench::DllCheckCall dlls;
  bench::AdapterListCall adapters;
  const Member members[] = {
      {"construction", {[] { QORDumpConfig config; }}, {bench::FloorConstruction}},
      {"check_dll",
       {[&] { dlls.Run(*fresh); },
        [&] {
          fresh.emplace();
          dlls.Prepare(*fresh);
        }},
       {bench::FloorCheckDLL}},
      {"check_network_adapter_ex",
       {[&] { adapters.Run(*shared); },
        [&] {
          useShared();
          adapters.Prepare();
        }},
       {bench::FloorCheckNetworkAdapterEx}},
      {"check_opengl",
       {[&] { bench::CheckOpenGL(*shared); },
        [&] {
          useShared();
          bench::DrainMessages();
        }},
       {bench::FloorCheckOpenGL, bench::DrainMessages}},
      {"whole_report",
       {[] {
          QORDumpConfig config;
          bench::AskForReport(config);
        },
        bench::DrainMessages},
       {FloorReport, bench::DrainMessages}},
      // The GPUs family, and each of its levels, which cost a driver context; last, as Wine's
      // Direct3D, loaded and unloaded by each, would weigh on what follows.
      {"gpus", {[] { inventory::ReadGpus(inventory::GpuLevels::Skip); }}, {[] {
         bench::FloorGpus(false, false);
       }}},
      {"gpus_direct3d_level", {[] { inventory::ReadGpus(inventory::GpuLevels::Direct3D); }}, {[] {
         bench::FloorGpus(true, false);
       }}},
      {"gpus_vulkan_device", {[] { inventory::ReadGpus(inventory::GpuLevels::Vulkan); }}, {[] {
         bench::FloorGpus(false, true);
       }}},
  };

  bench::Json results = bench::Json::array();
  for (const Member& member : members) {
    std::vector<bench::Stats> stats = bench::Measure(plan, {member.module, member.floor});
    bench::Json row = {{"name", member.name}, {"module", stats[0].ToJson()}, {"floor", stats[1].ToJson()}};
    // After the timing, so that its runs are not the first ones.
    bench::Json census = bench::CompareCalls(member.module, member.floor);
    if (!census.is_null()) row["calls"] = census;
    results.push_back(row);
  }
#ifdef _WIN32
  const char* flavour = "windows";
#else
  const char* flavour = "native";
#endif
  std::cout << bench::Json{{"flavour", flavour}, {"members", results}}.dump(2) << "\n";
  return 0;
}
