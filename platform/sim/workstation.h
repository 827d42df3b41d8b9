// The simulated workstation: a machine with every part the module looks at (a processor, a video
// adapter with its display driver, the reference DLLs, network cards and OpenGL), so that each
// member walks its whole path. dumpconfig reports on it on the test bench, the benchmark times it
// and tests start from it, changing one named part.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/machine.h"
#include "platform/sim/win32/registry.h"

namespace sim {

// The workstation's operating system release, as its CurrentVersion key holds it: Windows 10 Pro
// 22H2 (release id 2009), build 19045 at update revision 3803, a client installation.
void WriteWorkstationRelease(Registry& registry);
// The GPUs family: a discrete card of 24 GiB driving two monitors, with its driver key, the 64-bit
// memory size in the adapter key of the workstation's device map and its Vulkan device; beside it
// DXGI's software adapter, and Vulkan's software rasterizer, which is no DXGI adapter's. On any
// machine, for the fault sweep's; the workstation has them.
constexpr std::uint64_t kWorkstationCardBytes = 24ull << 30;
void AddWorkstationGpus(Machine& machine);

class Workstation : public Machine {
 public:
  Workstation();

  // A card of the network-cards key and its driver, which answers the address query with
  // `address` (no bytes: an adapter without address, such as a loopback).
  void AddNetworkCard(std::u16string_view subkey, std::u16string_view description,
                      std::u16string_view service, Bytes address);
  // Leaves the network-cards key without cards (their drivers stay, unreachable).
  void RemoveNetworkCards();
  // A DLL of the system directory with its version resource.
  void AddDll(std::u16string_view name, VersionResource version);
  // The DNS and NetBIOS names of the machine.
  void SetHostName(std::u16string_view name);
  // The processor: its name, vendor, count and clock.
  void SetProcessor(std::u16string_view name, std::u16string_view vendor, DWORD count, DWORD mhz);
  // No OpenGL library on the machine.
  void RemoveOpenGL();

  // Applies a script of "setting = value" lines (UTF-8; blank lines and "#" comments skipped),
  // e.g. "memory.physical_bytes = 4294967296". Returns an empty text, or the first error as
  // "line N: what is wrong". The settings are listed in workstation_script.cpp.
  std::string Apply(std::string_view script);
};

}  // namespace sim
