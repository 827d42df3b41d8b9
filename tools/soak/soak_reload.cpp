// Loads a DLL, calls it once and frees it, round after round, printing this process's counters
// every 50 rounds. The program is linked statically and holds none of the C++ runtime's DLLs
// itself, so that they come and go with the DLL it loads.
//
//   soak_reload module PATH ROUNDS   QORDumpConfig.dll: constructed, CheckOpenGL, destroyed; its
//                                    window class must be gone after each FreeLibrary
//   soak_reload probe PATH ROUNDS    the runtime probe DLL: RuntimeProbe()
//   soak_reload opengl - ROUNDS      no DLL: the OpenGL check's calls as the benchmark's floor
//                                    makes them, for what OpenGL itself leaves behind
//
// Exit 0 when every round worked and the DLL loads and works again after the last; 1 otherwise;
// 2 on bad arguments.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QORDumpConfig.h"
#include "counters.h"
#include "floors.h"
// psapi.h needs the platform's types before it.
// clang-format off
#include "platform/win32.h"
#include <psapi.h>
// clang-format on

namespace {

constexpr long kEvery = 50;

template <typename Entry>
Entry Take(HMODULE library, const char* name) {
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

struct Image {
  ULONG_PTR begin = 0, end = 0;
  bool Holds(const void* address) const {
    auto at = reinterpret_cast<ULONG_PTR>(address);
    return at >= begin && at < end;
  }
};

Image ImageOf(HMODULE module) {
  MODULEINFO info{};
  GetModuleInformation(GetCurrentProcess(), module, &info, sizeof(info));
  auto begin = reinterpret_cast<ULONG_PTR>(info.lpBaseOfDll);
  return {begin, begin + info.SizeOfImage};
}

// Whether a window class named EDIT with its procedure inside `image` is registered under
// `instance`; the system's EDIT, found for any instance, has its procedure elsewhere.
bool ModuleClassRegistered(HINSTANCE instance, const Image& image) {
  WNDCLASSEXW found{};
  found.cbSize = sizeof(found);
  return GetClassInfoExW(instance, L"EDIT", &found) &&
         image.Holds(reinterpret_cast<void*>(found.lpfnWndProc));
}

// One call of the module: an object constructed, its OpenGL check, the object destroyed, all
// through the DLL's exports. Empty, or what went wrong.
std::string CallModule(HMODULE module) {
  using Construct = void (*)(void*);
  using Destroy = void (*)(void*);
  using CheckOpenGL = int (*)(void*, int&, int&, int&, int&);
  auto construct = Take<Construct>(module, "_ZN13QORDumpConfigC1Ev");
  auto destroy = Take<Destroy>(module, "_ZN13QORDumpConfigD1Ev");
  auto check = Take<CheckOpenGL>(module, "_ZN13QORDumpConfig11CheckOpenGLERiS0_S0_S0_");
  if (construct == nullptr || destroy == nullptr || check == nullptr) return "an export is missing";
  alignas(QORDumpConfig) unsigned char object[sizeof(QORDumpConfig)];
  construct(object);
  int versions[4] = {0, 0, 0, 0};
  int status = check(object, versions[0], versions[1], versions[2], versions[3]);
  destroy(object);
  return status == 0 ? "" : "CheckOpenGL gave " + std::to_string(status);
}

std::string CallProbe(HMODULE probe) {
  auto call = Take<int (*)()>(probe, "RuntimeProbe");
  if (call == nullptr) return "RuntimeProbe is missing";
  return call() == 42 ? "" : "RuntimeProbe gave another answer";
}

// One load, call and free; empty, or what went wrong.
std::string Cycle(const std::wstring& path, bool module) {
  HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) return "LoadLibrary failed with " + std::to_string(GetLastError());
  const Image image = ImageOf(library);
  std::string problem;
  if (module && ModuleClassRegistered(library, image)) problem = "the class of an earlier load is registered";
  if (problem.empty()) problem = module ? CallModule(library) : CallProbe(library);
  if (!FreeLibrary(library) && problem.empty()) problem = "FreeLibrary failed";
  if (problem.empty() && module && ModuleClassRegistered(library, image))
    problem = "the class outlives the library";
  return problem;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 4 ? argv[1] : "";
  const long rounds = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
  if ((mode != "module" && mode != "probe" && mode != "opengl") || rounds <= 0) {
    std::fprintf(stderr, "usage: soak_reload module|probe PATH ROUNDS, or soak_reload opengl - ROUNDS\n");
    return 2;
  }
  const bool module = mode == "module";
  const std::string narrow = argv[2];
  const std::wstring path(narrow.begin(), narrow.end());
  soak::Print(stdout, 0, soak::Read());
  for (long round = 1; round <= rounds; ++round) {
    if (mode == "opengl") {
      bench::FloorCheckOpenGL();
    } else if (std::string problem = Cycle(path, module); !problem.empty()) {
      std::printf("reload failed in round %ld: %s\n", round, problem.c_str());
      return 1;
    }
    if (round % kEvery == 0) soak::Print(stdout, round, soak::Read());
  }
  if (mode == "opengl") return 0;
  std::string again = Cycle(path, module);
  std::printf("reload again after the last round: %s\n", again.empty() ? "works" : again.c_str());
  return again.empty() ? 0 : 1;
}
