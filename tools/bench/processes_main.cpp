// bench_processes: whole processes, each started from here with CreateProcessW and waited for,
// so that every one pays the same start-up: dumpconfig.exe --json; the same judging 100 rules
// (requirements-100.json, beside this program); dumpconfig.exe --version, which
// loads the same DLLs and asks the module nothing; the programs an administrator would run for the
// same facts, one after the other; and an empty program. Writes the figures as one JSON document
// to stdout. Options as bench_inprocess, and --dumpconfig-only for the first group alone (Wine
// takes DLL overrides from the environment this program was started with, not from the block
// given to CreateProcessW, so a run without opengl32 is a run of its own).
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "harness.h"
#include "platform/scoped_handle.h"
#include "platform/win32.h"

namespace {

struct Group {
  const char* name;
  std::vector<std::wstring> commands;
};

std::wstring OwnDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory = path;
  return directory.substr(0, directory.find_last_of(L'\\') + 1);
}

// Runs one command line with its output thrown away, as a script that keeps only the file it
// writes would; returns its exit code, or -1 when it could not be started.
long RunToEnd(const std::wstring& command) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  qor::ScopedHandle nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inheritable, OPEN_EXISTING, 0, nullptr));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.Get();
  PROCESS_INFORMATION process{};
  std::wstring line = command;  // CreateProcessW may write into the command line
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  qor::ScopedHandle processHandle(process.hProcess);
  qor::ScopedHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.Get(), INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(processHandle.Get(), &exitCode);
  return static_cast<long>(exitCode);
}

// The command as a person would write it: without our folder and the quotes around it.
std::string Label(std::wstring text, const std::wstring& here) {
  for (const std::wstring& noise : {L"\"" + here, std::wstring(L"\"")})
    for (std::size_t at; (at = text.find(noise)) != std::wstring::npos;) text.erase(at, noise.size());
  return std::string(text.begin(), text.end());
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  std::optional<bench::Plan> parsed = bench::ParsePlan(argc, argv, bench::Plan{1, 9, 50, 20.0}, error);
  if (!parsed) {
    std::cerr << "bench_processes: " << error << "\n";
    return 2;
  }
  const bench::Plan plan = *parsed;
  const std::wstring here = OwnDirectory();
  const std::wstring dumpconfig = L"\"" + here + L"dumpconfig.exe\"";
  std::vector<Group> groups = {
      {"dumpconfig", {dumpconfig + L" --json"}},
      {"dumpconfig_requirements",
       {dumpconfig + L" --json --requirements \"" + here + L"requirements-100.json\""}},
      {"dumpconfig_version", {dumpconfig + L" --version"}},
      {"peers",
       {L"ipconfig /all",
        L"wmic cpu get name,manufacturer,numberofcores,numberoflogicalprocessors,maxclockspeed",
        L"wmic os get caption,version,buildnumber,csname,locale,totalvisiblememorysize",
        L"wmic nic get description,macaddress",
        L"wmic path win32_videocontroller get name,adapterram,driverversion,currenthorizontalresolution,"
        L"currentverticalresolution,currentrefreshrate,currentbitsperpixel"}},
      {"empty", {L"\"" + here + L"bench_empty.exe\""}},
  };
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--dumpconfig-only") groups.resize(1);

  // Each command once first, so that one that cannot run is reported rather than timed.
  bench::Json exitCodes = bench::Json::object();
  for (const Group& group : groups)
    for (const std::wstring& command : group.commands) {
      long code = RunToEnd(command);
      std::string label = Label(command, here);
      exitCodes[label] = code;
      if (code == -1) {
        std::cerr << "bench_processes: cannot start " << label << "\n";
        return 1;
      }
    }

  std::vector<bench::Subject> subjects;
  for (const Group& group : groups)
    subjects.push_back({[&group] {
      for (const std::wstring& command : group.commands) RunToEnd(command);
    }});
  std::vector<bench::Stats> stats = bench::Measure(plan, subjects);

  bench::Json results = bench::Json::object();
  for (std::size_t i = 0; i < stats.size(); ++i) results[groups[i].name] = stats[i].ToJson();
  std::cout << bench::Json{{"groups", results}, {"exit_codes", exitCodes}}.dump(2) << "\n";
  return 0;
}
