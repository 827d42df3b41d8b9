// bench_processes: whole processes, each started from here with CreateProcessW and waited for,
// so that every one pays the same start-up: dumpconfig.exe --json --skip gpus beside its floor
// (bench_floor, the same facts by plain Win32 calls), dumpconfig.exe --json with the GPUs and with
// --gpu-levels, the same two without OpenGL (dumpconfig --skip opengl),
// dumpconfig.exe --json judging 100 rules (requirements-100.json, beside this program),
// dumpconfig.exe --version, which loads the same DLLs and asks the module nothing, the programs
// an administrator would run for the same facts, one after the other, and an empty program.
// They are timed round by round in two conditions: with Wine's desktop process held running by
// a process of the bench, and cold, each run waiting for the desktop process to end first.
// First each command runs once untimed, and the floor's output is checked against dumpconfig's.
// Writes the figures as one JSON document to stdout. Options as bench_inprocess.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "fact_agreement.h"
#include "harness.h"
#include "platform/win32.h"
#include "process_runner.h"
#include "wine_desktop.h"

namespace {

using bench::Json;

struct Group {
  const char* name;
  std::vector<std::wstring> commands;
};

// The ratios of the groups' medians, taken over the same rounds. A run that other work on the
// machine slows moves a median less than it moves the ratio of its round.
struct Ratio {
  const char* name;
  const char* over;
  const char* under;
};

const Ratio kRatios[] = {
    {"dumpconfig_over_floor", "dumpconfig", "floor"},
    {"skip_opengl_over_floor", "dumpconfig_skip_opengl", "floor_without_opengl"},
    {"skip_opengl_over_peers", "dumpconfig_skip_opengl", "peers"},
    {"requirements_over_dumpconfig", "dumpconfig_requirements", "dumpconfig"},
    {"dumpconfig_over_peers", "dumpconfig", "peers"},
    // The GPUs section, which the floor does not gather, and its levels.
    {"gpus_over_dumpconfig", "dumpconfig_gpus", "dumpconfig"},
    {"gpu_levels_over_gpus", "dumpconfig_gpu_levels", "dumpconfig_gpus"},
};

std::wstring OwnDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory = path;
  return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

// The command as a person would write it: without our folder and the quotes around it.
std::string Label(std::wstring text, const std::wstring& here) {
  for (const std::wstring& noise : {L"\"" + here, std::wstring(L"\"")})
    for (std::size_t at; (at = text.find(noise)) != std::wstring::npos;) text.erase(at, noise.size());
  return std::string(text.begin(), text.end());
}

// The differences between the two documents, or why they could not be compared.
Json Agreement(const std::wstring& report, const std::wstring& floor) {
  auto parse = [](const std::wstring& command) {
    std::optional<std::string> output = bench::RunForOutput(command);
    return output ? Json::parse(*output, nullptr, false) : Json(Json::value_t::discarded);
  };
  Json reportDocument = parse(report);
  Json floorDocument = parse(floor);
  if (reportDocument.is_discarded() || floorDocument.is_discarded())
    return Json{{"same", false}, {"differences", {"an output is not a JSON document"}}};
  std::vector<std::string> differences = bench::FactDifferences(reportDocument, floorDocument);
  return Json{{"same", differences.empty()}, {"differences", differences}};
}

// The groups timed round by round; cold, each run first waits for the desktop process to end.
Json Condition(const bench::Plan& plan, const std::vector<Group>& groups, bool cold) {
  std::vector<bench::Subject> subjects;
  int missed = 0;
  for (const Group& group : groups)
    subjects.push_back({[&group] {
                          for (const std::wstring& command : group.commands) bench::RunToEnd(command);
                        },
                        [cold, &missed] {
                          if (cold && !bench::WaitForDesktopToEnd()) ++missed;
                        }});
  std::vector<bench::Stats> stats = bench::Measure(plan, subjects);

  Json results = Json::object();
  for (std::size_t i = 0; i < stats.size(); ++i) results[groups[i].name] = stats[i].ToJson();
  Json ratios = Json::object();
  for (const Ratio& ratio : kRatios) {
    const bench::Stats* over = nullptr;
    const bench::Stats* under = nullptr;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (ratio.over == std::string(groups[i].name)) over = &stats[i];
      if (ratio.under == std::string(groups[i].name)) under = &stats[i];
    }
    if (over != nullptr && under != nullptr && under->medianMs > 0)
      ratios[ratio.name] = over->medianMs / under->medianMs;
  }
  Json condition = {{"groups", results}, {"ratios", ratios}};
  if (cold) condition["rounds_not_cold"] = missed;
  return condition;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<bench::Plan> parsed = bench::ParsePlan(argc, argv, bench::Plan{1, 20, 60, 40.0}, error);
  if (!parsed) {
    std::cerr << "bench_processes: " << error << "\n";
    return 2;
  }
  const bench::Plan plan = *parsed;
  const std::wstring here = OwnDirectory();
  // The floor gathers no GPUs: dumpconfig is compared with it without them, and timed with them
  // (and with their levels) beside.
  const std::wstring withGpus = L"\"" + here + L"dumpconfig.exe\" --json";
  const std::wstring dumpconfig = withGpus + L" --skip gpus";
  const std::wstring floor = L"\"" + here + L"bench_floor.exe\"";
  const std::wstring skip = L" --skip opengl";
  std::vector<Group> groups = {
      {"dumpconfig", {dumpconfig}},
      {"floor", {floor}},
      {"dumpconfig_skip_opengl", {dumpconfig + skip}},
      {"floor_without_opengl", {floor + skip}},
      {"dumpconfig_requirements", {dumpconfig + L" --requirements \"" + here + L"requirements-100.json\""}},
      {"dumpconfig_version", {L"\"" + here + L"dumpconfig.exe\" --version"}},
      {"dumpconfig_gpus", {withGpus}},
      {"dumpconfig_gpu_levels", {withGpus + L" --gpu-levels"}},
      {"peers",
       {L"ipconfig /all",
        L"wmic cpu get name,manufacturer,numberofcores,numberoflogicalprocessors,maxclockspeed",
        L"wmic os get caption,version,buildnumber,csname,locale,totalvisiblememorysize",
        L"wmic nic get description,macaddress",
        L"wmic path win32_videocontroller get name,adapterram,driverversion,currenthorizontalresolution,"
        L"currentverticalresolution,currentrefreshrate,currentbitsperpixel"}},
      {"empty", {L"\"" + here + L"bench_empty.exe\""}},
  };

  // Each command once first, so that one that cannot run is reported rather than timed. A
  // dumpconfig without --skip rejects it as a usage error (2): its pair of rows is left out.
  Json exitCodes = Json::object();
  bool skipOpenGL = true;
  for (const Group& group : groups)
    for (const std::wstring& command : group.commands) {
      long code = bench::RunToEnd(command);
      std::string label = Label(command, here);
      exitCodes[label] = code;
      if (code == -1) {
        std::cerr << "bench_processes: cannot start " << label << "\n";
        return 1;
      }
      if (command == dumpconfig + skip && code == 2) skipOpenGL = false;
    }
  Json agreement = {{"full", Agreement(dumpconfig, floor)}};
  if (skipOpenGL) {
    agreement["without_opengl"] = Agreement(dumpconfig + skip, floor + skip);
  } else {
    for (auto group = groups.begin() + 2; group != groups.begin() + 4; ++group)
      exitCodes.erase(Label(group->commands.front(), here));
    groups.erase(groups.begin() + 2, groups.begin() + 4);
  }

  Json conditions = Json::object();
  {
    bench::DesktopHolder holder(here);
    conditions["desktop_running"] = Condition(plan, groups, false);
    conditions["desktop_running"]["desktop_held"] = holder.IsHolding();
  }
  conditions["cold_desktop"] = Condition(plan, groups, true);
  std::cout << Json{{"conditions", conditions},
                    {"skip_opengl", skipOpenGL},
                    {"agreement", agreement},
                    {"exit_codes", exitCodes}}
                   .dump(2)
            << "\n";
  return 0;
}
