// The fault sweep: construction and every public member, run once on a whole workstation to
// count the platform calls and the allocations it makes, then once for each k with call k
// failing (with the error Windows gives for that call), and once for each k with allocation k
// failing. Every run must leave nothing open but the one object whose release was failed,
// throw std::bad_alloc when and only when memory ran out (LocalAlloc included), and give a
// result the member's contract allows for that failure: what the failure took away reads as
// missing, never as found, and a failure the result depends on shows in it.
#include <array>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QORDumpConfig.h"
#include "platform/sim/workstation.h"
#include "platform/win32.h"
#include "tests/common/dll_records.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
// The sanitizer runtime's count of the bytes in use; gcc ships no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <gtest/gtest.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

constexpr std::time_t kDllTime = 1575158400;  // the workstation's DLLs

// The workstation with every path of every member open: a 32-bit x86 processor, so that the
// processor check reads the registry, and all five reference DLLs present.
struct SweepMachine : sim::Workstation {
  SweepMachine() {
    system().info.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
    AddDll(u"psapi.dll", sim::VersionResource::Make(5, 1, 2600, 0));
  }
};

// Where a member leaves what it gives, made before the counting starts, so that the sweep's own
// allocations stay out of the member's.
struct State {
  std::optional<QORDumpConfig> object;
  std::array<QORUnicodeString, 16> texts;
  std::array<long long, 16> numbers{};
  char buffers[2][256] = {"untouched", "untouched"};
  Records records;
  QORListValQORUnicodeString lists[2];
  QORRawCollint unused{0};
};

using Parts = std::vector<std::pair<std::string, std::string>>;

std::string Text(const QORUnicodeString& text) { return text.ConvertToChar(); }

// A list as "[first][second]...", so that an empty entry shows as "[]".
std::string Items(const QORListValQORUnicodeString& list) {
  std::string items;
  for (int index = 1; index <= list.Size(); ++index) items += "[" + Text(list[index]) + "]";
  return items;
}

std::string Ctime(std::time_t time) { return std::ctime(&time); }

// The snapshot's accessors: texts first, then numbers, in the order of kSnapshotNames.
constexpr const char* kSnapshotNames[] = {"physical memory",
                                          "virtual memory",
                                          "paging",
                                          "adapter",
                                          "bios",
                                          "chip",
                                          "dac",
                                          "driver image path",
                                          "driver dll",
                                          "driver product version",
                                          "driver file version",
                                          "driver file",
                                          "driver date",
                                          "horizontal resolution",
                                          "vertical resolution",
                                          "refresh rate",
                                          "planes",
                                          "bits per pixel",
                                          "colours",
                                          "colour resolution",
                                          "clock",
                                          "video memory",
                                          "reference dlls"};
constexpr std::size_t kSnapshotTexts = 13;

void ReadSnapshot(QORDumpConfig& config, State& state) {
  state.texts = {config.GetPhysicalMemory(),
                 config.GetVirtualMemory(),
                 config.GetPaging(),
                 config.GetHardwareAdapterString(),
                 config.GetHardwareBiosString(),
                 config.GetHardwareChipType(),
                 config.GetHardwareDacType(),
                 config.GetDriverImagePath(),
                 config.GetDriverDLL(),
                 config.GetDriverProductVersion(),
                 config.GetDriverFileVersion(),
                 config.GetDriverFile(),
                 config.GetDriverDate()};
  state.numbers = {config.GetHorizontalResolution(),
                   config.GetVerticalResolution(),
                   config.GetRefreshRate(),
                   config.GetPlanes(),
                   config.GetBitPixels(),
                   config.GetNumColors(),
                   config.GetColorRes(),
                   static_cast<long long>(config.GetClockSpeed()),
                   config.GetHardwareMemorySize(),
                   config.GetNbDLL()};
}

Parts SnapshotParts(const State& state) {
  Parts parts;
  for (std::size_t at = 0; at < std::size(kSnapshotNames); ++at)
    parts.push_back({kSnapshotNames[at], at < kSnapshotTexts
                                             ? Text(state.texts[at])
                                             : std::to_string(state.numbers[at - kSnapshotTexts])});
  return parts;
}

Parts ObjectParts(State& state) {
  ReadSnapshot(*state.object, state);
  return SnapshotParts(state);
}

bool Blank(const std::string& value) { return value.empty() || value == "0"; }

std::vector<std::string> Split(const std::string& items) {
  std::vector<std::string> split;
  for (std::size_t from = 0; from + 1 < items.size();) {
    std::size_t end = items.find(']', from);
    split.push_back(items.substr(from + 1, end - from - 1));
    from = end + 1;
  }
  return split;
}

// Each entry of `sub` in order within `whole`, an entry possibly emptied.
bool OrderedWithin(const std::string& sub, const std::string& whole) {
  std::vector<std::string> items = Split(whole);
  std::size_t at = 0;
  for (const std::string& item : Split(sub)) {
    while (at < items.size() && !item.empty() && items[at] != item) ++at;
    if (at == items.size()) return false;
    ++at;
  }
  return true;
}

bool NetworkStatus(const std::string& value) {
  for (const QORStatusInfo& status : QORNetworkCheck::RegistryStatuses)
    if (std::to_string(status.Value) == value) return true;
  for (const QORStatusInfo& status : QORNetworkCheck::NetbiosStatuses)
    if (std::to_string(status.Value) == value) return true;
  return false;
}

// On the registry walk, which gives entries, status 1 means an address was read, and an address
// read makes the status 1. Here NetBIOS lists no LANA, so its status 1 comes with no entries.
std::string NetworkConsistency(const Parts& parts) {
  std::string status, addresses;
  for (const auto& [name, value] : parts) {
    if (name == "status") status = value;
    if (name == "addresses") addresses = value;
  }
  bool anyAddress = false;
  for (const std::string& address : Split(addresses)) anyAddress = anyAddress || !address.empty();
  if (anyAddress && status != "1") return "an address with status " + status;
  if (!addresses.empty() && !anyAddress && status == "1") return "status 1 with no address read";
  return "";
}

struct Member {
  const char* name;
  // Calls the member; the object was constructed before the counting started.
  std::function<void(QORDumpConfig&, State&)> call;
  // What it gave, after the counting.
  std::function<Parts(State&)> parts;
  // The values a part may take in place of its own when a call fails: what reads as missing.
  std::function<bool(const std::string& part, const std::string& value)> missing =
      [](const std::string&, const std::string& value) { return Blank(value); };
  // Calls whose failure may leave this member's result as it was on the sweep's machine.
  std::set<sim::Call> mayPassUnseen = {};
  // A rule over the whole result; a complaint, or empty.
  std::function<std::string(const Parts&)> consistent = [](const Parts&) { return std::string(); };
  // Before the counting starts.
  std::function<void(QORDumpConfig&, State&)> prepare = [](QORDumpConfig&, State&) {};
};

const Member kMembers[] = {
    {"construction", [](QORDumpConfig&, State& state) { state.object.emplace(); }, ObjectParts,
     [](const std::string& part, const std::string& value) {
       // The memory texts of a failed status read; a driver whose version size cannot be asked
       // is dated instead.
       return Blank(value) || value == "   0.000" || value == "   0.000 Mo" ||
              (part == "driver date" && value == Ctime(kDllTime));
     }},
    {"copy construction", [](QORDumpConfig& source, State& state) { state.object.emplace(source); },
     ObjectParts},
    {"copy assignment",
     [](QORDumpConfig& source, State& state) { *state.object = source; },
     ObjectParts,
     [](const std::string&, const std::string& value) { return Blank(value); },
     {},
     [](const Parts&) { return std::string(); },
     [](QORDumpConfig&, State& state) { state.object.emplace(); }},
    {"accessors", ReadSnapshot, SnapshotParts},
    {"CheckDLL",
     [](QORDumpConfig& config, State& state) { config.CheckDLL(state.records.pointers.data()); },
     [](State& state) {
       Parts parts;
       for (const CheckDLLStatus& record : state.records.records) {
         std::string dll = Text(record._DLLName);
         parts.push_back({dll + " status", std::to_string(record._Status)});
         parts.push_back({dll + " minimum", Text(record._MinVersion) + " " + Text(record._MinDate)});
         parts.push_back({dll + " found version", Text(record._FoundVersion)});
         parts.push_back({dll + " found date", Text(record._FoundDate)});
       }
       return parts;
     },
     [](const std::string& part, const std::string& value) {
       // No verdict, or missing; a DLL whose version size cannot be asked is dated instead.
       if (part.find(" status") != std::string::npos)
         return value == std::to_string(kUnwritten) ||
                value == std::to_string(QORDLLCheck::MissingOrTooEarly);
       if (part.find(" found date") != std::string::npos)
         return value.empty() || value == std::to_string(kDllTime + 86400);
       return part.find(" found version") != std::string::npos && value.empty();
     },
     // msvcp60.dll has no version resource, so its size query fails in any case.
     {sim::Call::GetFileVersionInfoSizeW}},
    {"IsMemoryOK",
     [](QORDumpConfig& config, State& state) {
       unsigned long long found = 0, required = 0;
       state.numbers[0] = config.IsMemoryOK(&found, &required);
       state.numbers[1] = static_cast<long long>(found);
     },
     [](State& state) {
       return Parts{{"status", std::to_string(state.numbers[0])},
                    {"found", std::to_string(state.numbers[1])}};
     }},
    {"GetProcessorAndNb",
     [](QORDumpConfig& config, State& state) { state.texts[0] = config.GetProcessorAndNb(); },
     [](State& state) {
       return Parts{{"text", Text(state.texts[0])}};
     },
     [](const std::string&, const std::string& value) { return value == "  ( x 8)"; }},
    {"IsProcessorOK",
     [](QORDumpConfig& config, State& state) {
       state.numbers[0] = config.IsProcessorOK(state.buffers[0], 256, state.buffers[1], 256);
     },
     [](State& state) {
       return Parts{{"status", std::to_string(state.numbers[0])},
                    {"description", state.buffers[0]},
                    {"reference", state.buffers[1]}};
     },
     [](const std::string& part, const std::string& value) {
       return part == "status" && value == std::to_string(QORProcessorCheck::VendorUnreadable);
     }},
    {"GetHostName",
     [](QORDumpConfig& config, State& state) { state.texts[0] = config.GetHostName(); },
     [](State& state) {
       return Parts{{"host", Text(state.texts[0])}};
     },
     [](const std::string&, const std::string& value) { return value.empty(); },
     // The domain's and the NetBIOS names are asked for too, and the host name is not made of them.
     {sim::Call::GetComputerNameExW}},
    {"GetOsLevel", [](QORDumpConfig& config, State& state) { state.texts[0] = config.GetOsLevel(); },
     [](State& state) {
       return Parts{{"level", Text(state.texts[0])}};
     },
     // Without the true version, the version reported to the program.
     [](const std::string&, const std::string& value) {
       return value.empty() || value == "Windows NT 6.2 Build 9200";
     }},
    {"GetLocale",
     [](QORDumpConfig& config, State& state) {
       state.texts[0] = config.GetLocale();
       std::setlocale(LC_ALL, "C");
     },
     [](State& state) {
       return Parts{{"locale", Text(state.texts[0])}};
     }},
    {"MultiLanguage", [](QORDumpConfig& config, State&) { config.MultiLanguage(0, 0); },
     [](State&) { return Parts{}; }},
    {"GetRegistryVariables",
     [](QORDumpConfig&, State& state) { state.lists[0] = QORDumpConfig::GetRegistryVariables(); },
     [](State& state) {
       return Parts{{"variables", Items(state.lists[0])}};
     },
     // The one string of the listing, empty.
     [](const std::string&, const std::string& value) { return value == "[]"; }},
    {"GetVersion",
     [](QORDumpConfig& config, State& state) {
       char name[] = "simvid.dll";
       state.numbers[0] = config.GetVersion(name);
       state.texts[0] = config.GetProductVersion();
       state.texts[1] = config.GetFileVersion();
       state.texts[2] = config.GetFile();
       state.texts[3] = config.GetDate();
     },
     [](State& state) {
       return Parts{{"result", std::to_string(state.numbers[0])},
                    {"product version", Text(state.texts[0])},
                    {"file version", Text(state.texts[1])},
                    {"file", Text(state.texts[2])},
                    {"date", Text(state.texts[3])}};
     },
     [](const std::string& part, const std::string& value) {
       return part != "result" && (value.empty() || (part == "date" && value == Ctime(kDllTime)));
     }},
    {"CheckOpenGL",
     [](QORDumpConfig& config, State& state) {
       int found[4] = {kUnwritten, kUnwritten, kUnwritten, kUnwritten};
       state.numbers[4] = config.CheckOpenGL(found[0], found[1], found[2], found[3]);
       std::copy(found, found + 4, state.numbers.begin());
     },
     [](State& state) {
       return Parts{
           {"status", std::to_string(state.numbers[4])},
           {"versions", std::to_string(state.numbers[0]) + "." + std::to_string(state.numbers[1]) + " " +
                            std::to_string(state.numbers[2]) + "." + std::to_string(state.numbers[3])}};
     },
     // No library or no context: the outputs untouched.
     [](const std::string& part, const std::string& value) {
       if (part == "status")
         return value == std::to_string(QOROpenGLCheck::NoLibrary) ||
                value == std::to_string(QOROpenGLCheck::NoContext);
       const std::string unwritten = std::to_string(kUnwritten);
       return value == unwritten + "." + unwritten + " " + unwritten + "." + unwritten;
     }},
    {"CheckNetworkAdapterEx",
     [](QORDumpConfig& config, State& state) {
       int status = kUnwritten;
       config.CheckNetworkAdapterEx(status, state.unused, state.lists[0], state.lists[1]);
       state.numbers[0] = status;
     },
     [](State& state) {
       return Parts{{"status", std::to_string(state.numbers[0])},
                    {"addresses", Items(state.lists[0])},
                    {"descriptions", Items(state.lists[1])}};
     },
     [](const std::string& part, const std::string& value) {
       if (part == "status") return NetworkStatus(value);
       static const std::string kAddresses = "[][02-00-5E-10-AB-CD]";
       static const std::string kDescriptions = "[Simulated Loopback][Simulated Ethernet Adapter]";
       return OrderedWithin(value, part == "addresses" ? kAddresses : kDescriptions);
     },
     // The loopback, which has no address, is walked first: the address read after it makes the
     // status 1 whatever failed on it. Failing the enumeration's last call ends the list as it
     // ends anyway.
     {sim::Call::CreateFileW, sim::Call::DeviceIoControl, sim::Call::RegEnumKeyW},
     NetworkConsistency},
    {"CheckNetworkAdapter",
     [](QORDumpConfig& config, State& state) {
       int status = kUnwritten;
       state.texts[0] = "untouched";
       config.CheckNetworkAdapter(status, state.texts[0]);
       state.numbers[0] = status;
     },
     [](State& state) {
       return Parts{{"status", std::to_string(state.numbers[0])}, {"address", Text(state.texts[0])}};
     },
     [](const std::string& part, const std::string& value) {
       return part == "status" ? NetworkStatus(value) : value.empty() || value == "untouched";
     },
     // As for CheckNetworkAdapterEx; and the descriptions are read but not given.
     {sim::Call::CreateFileW, sim::Call::DeviceIoControl, sim::Call::RegEnumKeyW,
      sim::Call::RegQueryValueExW},
     // The first address, when one was read, comes with status 1.
     [](const Parts& parts) {
       const std::string& address = parts[1].second;
       bool read = !address.empty() && address != "untouched";
       return read && parts[0].second != "1" ? "an address with status " + parts[0].second : std::string();
     }},
};

// Calls whose failure changes no member's answer: releases, calls that cannot fail, and
// ShowWindow, whose answer no member uses.
bool NeverSeen(sim::Call call) {
  return sim::ReleasedBy(call) || sim::FailureOf(call) == 0 || call == sim::Call::ShowWindow;
}

enum class Fault { None, Call, Allocation };

struct Outcome {
  Parts parts;
  std::string thrown;  // what ended the member, if anything did
  int calls = 0;
  int allocations = 0;
  std::optional<sim::Call> hit;     // the call that was failed
  std::vector<sim::Resource> open;  // what was left open, the module's window class aside
  std::string openText;
};

// The case running now, named when a sanitizer stops the program.
std::string g_case;

Outcome RunOnce(const Member& member, Fault fault, int k) {
  SweepMachine machine;
  HINSTANCE instance = machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"));
  DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
  Outcome outcome;
  {
    QORDumpConfig config;
    State state;
    member.prepare(config, state);
    const int callsBefore = machine.CallsMade();
    const int allocationsBefore = machine.Allocations();
    if (fault == Fault::Call) machine.FailNthCall(k);
    if (fault == Fault::Allocation) machine.FailNthAllocation(k);
    try {
      member.call(config, state);
    } catch (const std::bad_alloc&) {
      outcome.thrown = "std::bad_alloc";
    } catch (const std::exception& error) {
      outcome.thrown = error.what();
    } catch (...) {
      outcome.thrown = "an exception";
    }
    outcome.hit = machine.HitCall();
    machine.FailNthCall(0);
    machine.FailNthAllocation(0);
    outcome.calls = machine.CallsMade() - callsBefore;
    outcome.allocations = machine.Allocations() - allocationsBefore;
    if (outcome.thrown.empty()) outcome.parts = member.parts(state);
    // The module's window class stays registered until the module is unloaded.
    const bool classHeld = machine.windowing().FindClass(u"EDIT", instance, false) != nullptr;
    for (int kind = 0; kind <= static_cast<int>(sim::Resource::Block); ++kind) {
      auto resource = static_cast<sim::Resource>(kind);
      std::size_t count = machine.ledger().OpenCount(resource);
      if (resource == sim::Resource::WindowClass && classHeld) --count;
      outcome.open.insert(outcome.open.end(), count, resource);
    }
    outcome.openText = machine.ledger().Describe();
  }
  DllMain(instance, DLL_PROCESS_DETACH, nullptr);
  return outcome;
}

// What is wrong with a faulted run against the run without fault; empty when nothing is.
std::string Judge(const Member& member, const Outcome& baseline, const Outcome& run, Fault fault) {
  const bool outOfMemory = fault == Fault::Allocation || run.hit == sim::Call::LocalAlloc;
  if (outOfMemory != (run.thrown == "std::bad_alloc"))
    return run.thrown.empty() ? "memory ran out and nothing was thrown" : "threw " + run.thrown;
  std::optional<sim::Resource> kept = run.hit ? sim::ReleasedBy(*run.hit) : std::nullopt;
  if (!(run.open.empty() || (kept && run.open == std::vector<sim::Resource>{*kept})))
    return "left open:\n" + run.openText;
  if (outOfMemory) return "";

  if (run.parts.size() != baseline.parts.size()) return "a result of another shape";
  bool changed = false;
  for (std::size_t at = 0; at < run.parts.size(); ++at) {
    const auto& [name, value] = run.parts[at];
    if (value == baseline.parts[at].second) continue;
    changed = true;
    if (NeverSeen(*run.hit) || !member.missing(name, value))
      return name + " is \"" + value + "\" where \"" + baseline.parts[at].second + "\" or missing was due";
  }
  if (std::string complaint = member.consistent(run.parts); !complaint.empty()) return complaint;
  if (!changed && !NeverSeen(*run.hit) && member.mayPassUnseen.count(*run.hit) == 0)
    return "the failure does not show: the result is the one without it";
  return "";
}

#if defined(__SANITIZE_ADDRESS__)
void NameTheCase() { std::fprintf(stderr, "fault sweep: the sanitizer stopped in (%s)\n", g_case.c_str()); }
#endif

TEST(FaultSweep, EveryCallAndAllocationOfEveryMemberFails) {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(&NameTheCase);
#endif
  int cases[2] = {0, 0};
  for (const Member& member : kMembers) {
    g_case = std::string(member.name) + ", no fault";
    const Outcome baseline = RunOnce(member, Fault::None, 0);
    ASSERT_TRUE(baseline.thrown.empty()) << member.name << ": " << baseline.thrown;
    ASSERT_TRUE(baseline.open.empty()) << member.name << "\n" << baseline.openText;
    for (Fault fault : {Fault::Call, Fault::Allocation}) {
      const int count = fault == Fault::Call ? baseline.calls : baseline.allocations;
      for (int k = 1; k <= count; ++k, ++cases[fault == Fault::Call ? 0 : 1]) {
        g_case = std::string(member.name) + (fault == Fault::Call ? ", call " : ", allocation ") +
                 std::to_string(k);
#if defined(__SANITIZE_ADDRESS__)
        const std::size_t heldBefore = __sanitizer_get_current_allocated_bytes();
#endif
        const Outcome run = RunOnce(member, fault, k);
        if (run.hit) g_case += std::string(" ") + sim::CallName(*run.hit);
        if (std::string complaint = Judge(member, baseline, run, fault); !complaint.empty())
          ADD_FAILURE() << "(" << g_case << "): " << complaint;
#if defined(__SANITIZE_ADDRESS__)
        if (__sanitizer_get_current_allocated_bytes() != heldBefore &&
            __lsan_do_recoverable_leak_check() != 0)
          ADD_FAILURE() << "(" << g_case << "): leaked";
#endif
      }
    }
  }
  std::printf("fault sweep: %zu members, %d calls and %d allocations failed one at a time\n",
              std::size(kMembers), cases[0], cases[1]);
}

}  // namespace
