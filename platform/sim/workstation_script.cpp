// The settings a workstation script may change, one row each.
#include <algorithm>
#include <charconv>
#include <functional>
#include <string>

#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/gdi.h"
#include "platform/sim/workstation.h"

namespace sim {

namespace {

constexpr const char16_t* kProcessorKey = u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
constexpr const char16_t* kServiceKey = u"System\\ControlSet001\\Services\\simvid";
constexpr const char16_t* kSecureBootKey = u"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State";
constexpr const char16_t* kReleaseKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char16_t* kSessionManagerKey = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager";

std::string_view Trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

template <typename Number>
bool ParseNumber(std::string_view text, Number* number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
  return error == std::errc() && end == text.data() + text.size();
}

// A setter takes the value's text and says what is wrong with it, or nothing.
using Setter = std::function<std::string(Workstation&, std::string_view)>;

Setter Text(std::function<void(Workstation&, const std::u16string&)> set) {
  return [set](Workstation& machine, std::string_view value) -> std::string {
    std::u16string text;
    if (!FromUtf8(value, &text)) return "not UTF-8";
    set(machine, text);
    return {};
  };
}

template <typename Number>
Setter Figure(std::function<void(Workstation&, Number)> set) {
  return [set](Workstation& machine, std::string_view value) -> std::string {
    Number number{};
    if (!ParseNumber(value, &number)) return "not a number";
    set(machine, number);
    return {};
  };
}

// "NAME a.b.c.d": a DLL of the system directory at that file version.
std::string AddVersionedDll(Workstation& machine, std::string_view value) {
  std::size_t blank = value.rfind(' ');
  if (blank == std::string_view::npos) return "wants a file name and a version a.b.c.d";
  WORD parts[4] = {};
  std::string_view version = value.substr(blank + 1);
  for (int at = 0; at < 4; ++at) {
    std::size_t dot = at < 3 ? version.find('.') : version.size();
    if (dot == std::string_view::npos || !ParseNumber(version.substr(0, dot), &parts[at]))
      return "wants a version a.b.c.d";
    version = version.substr(std::min(dot + 1, version.size()));
  }
  std::u16string name;
  if (!FromUtf8(Trim(value.substr(0, blank)), &name)) return "not UTF-8";
  machine.AddDll(name, VersionResource::Make(parts[0], parts[1], parts[2], parts[3]));
  return {};
}

Setter Caps(int index) {
  return Figure<int>([index](Workstation& m, int value) { m.display().caps[index] = value; });
}

const struct {
  std::string_view name;
  Setter set;
} kSettings[] = {
    {"host_name", Text([](Workstation& m, const std::u16string& name) { m.SetHostName(name); })},
    {"memory.physical_bytes", Figure<std::uint64_t>([](Workstation& m, std::uint64_t bytes) {
       m.system().memory.ullTotalPhys = bytes;
     })},
    {"processor.name", Text([](Workstation& m, const std::u16string& name) {
       m.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString", name);
     })},
    {"processor.vendor", Text([](Workstation& m, const std::u16string& vendor) {
       m.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"VendorIdentifier", vendor);
     })},
    {"processor.count",
     Figure<DWORD>([](Workstation& m, DWORD count) { m.system().info.dwNumberOfProcessors = count; })},
    {"processor.architecture", Figure<WORD>([](Workstation& m, WORD architecture) {
       m.system().info.wProcessorArchitecture = architecture;
     })},
    {"processor.mhz", Figure<DWORD>([](Workstation& m, DWORD mhz) {
       m.registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", mhz);
     })},
    {"os.build", Figure<DWORD>([](Workstation& m, DWORD build) { m.system().trueVersion.build = build; })},
    {"display.width", Caps(HORZRES)},
    {"display.height", Caps(VERTRES)},
    {"display.bits_per_pixel", Caps(BITSPIXEL)},
    {"display.refresh_rate", Caps(VREFRESH)},
    {"user.locale", Figure<LCID>([](Workstation& m, LCID lcid) { m.system().language.userLocale = lcid; })},
    {"video.adapter", Text([](Workstation& m, const std::u16string& name) {
       m.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.AdapterString",
                             REG_BINARY, Utf16Bytes(name));
     })},
    // "none": the driver's service names no image path.
    {"video.driver",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value != "none") return "only \"none\" is known";
       m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath");
       return {};
     }},
    // The card's memory wherever the system tells it: the 32-bit size (cut at 4 GiB - 1), the 64-bit
    // one (none for 0, as on a system that writes only the first) and DXGI's first adapter.
    {"video.memory_bytes", Figure<std::uint64_t>([](Workstation& m, std::uint64_t bytes) {
       m.registry().SetValue(
           HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.MemorySize", REG_BINARY,
           DwordBytes(static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu))));
       if (bytes == 0)
         m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.qwMemorySize");
       else
         m.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.qwMemorySize",
                               REG_QWORD, QwordBytes(bytes));
       if (!m.gpus().adapters.empty()) m.gpus().adapters.front().dedicatedVideoMemory = bytes;
     })},
    // "none": glGetString answers null; the library itself stays (see opengl.library).
    {"opengl.version",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value == "none")
         m.opengl().version.reset();
       else
         m.opengl().version = std::string(value);
       return {};
     }},
    {"opengl.library",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value != "none") return "only \"none\" is known";
       m.RemoveOpenGL();
       return {};
     }},
    {"dll", AddVersionedDll},
    {"network.cards",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value != "none") return "only \"none\" is known";
       m.RemoveNetworkCards();
       return {};
     }},
    // Inventory: drives, firmware, TPM.
    {"drives.system_free_bytes", Figure<ULONGLONG>([](Workstation& m, ULONGLONG bytes) {
       Drive* system = m.drives().FromRoot(u"C:\\");
       if (system != nullptr) system->freeBytes = system->freeToCallerBytes = bytes;
     })},
    // A letter: that drive went away after it was listed.
    {"drives.vanished",
     [](Workstation& m, std::string_view value) -> std::string {
       char16_t root[] = u"?:\\";
       if (value.size() != 1) return "wants a drive letter";
       root[0] = static_cast<char16_t>(value[0]);
       Drive* drive = m.drives().FromRoot(root);
       if (drive == nullptr) return "no such drive";
       drive->volumeError = drive->spaceError = ERROR_PATH_NOT_FOUND;
       return {};
     }},
    {"firmware.smbios",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value != "none") return "only \"none\" is known";
       m.firmware().smbios.clear();
       return {};
     }},
    {"firmware.type",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value == "bios") {
         m.firmware().type = FirmwareTypeBios;
       } else if (value == "uefi") {
         m.firmware().type = FirmwareTypeUefi;
       } else if (value == "none") {
         m.modules().Find(u"kernel32")->exports.erase("GetFirmwareType");
       } else {
         return "wants bios, uefi or none";
       }
       return {};
     }},
    {"firmware.secure_boot",
     [](Workstation& m, std::string_view value) -> std::string {
       if (value != "on" && value != "off" && value != "none") return "wants on, off or none";
       if (value == "none")
         m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kSecureBootKey);
       else
         m.registry().SetDword(HKEY_LOCAL_MACHINE, kSecureBootKey, u"UEFISecureBootEnabled", value == "on");
       return {};
     }},
    // Inventory: OS release, processor cores, monitors, runtimes, pending reboot.
    {"os.update_revision",
     [](Workstation& m, std::string_view value) -> std::string {
       DWORD revision = 0;
       if (value == "none")
         m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kReleaseKey, u"UBR");
       else if (ParseNumber(value, &revision))
         m.registry().SetDword(HKEY_LOCAL_MACHINE, kReleaseKey, u"UBR", revision);
       else
         return "wants a number or none";
       return {};
     }},
    // N cores of two threads each, all in group 0.
    {"processor.cores", Figure<DWORD>([](Workstation& m, DWORD cores) {
       m.processors().cores.clear();
       for (DWORD core = 0; core < cores && core < 32; ++core)
         m.processors().cores.push_back({0, 0x3ull << (2 * core)});
     })},
    // Every monitor, and the system, at that DPI.
    {"monitors.dpi", Figure<UINT>([](Workstation& m, UINT dpi) {
       for (SimulatedMonitor& monitor : m.monitors().list) monitor.dpi = dpi;
       m.monitors().systemDpi = dpi;
     })},
    {"runtimes.vcpp_x64",
     [](Workstation& m, std::string_view value)
         -> std::
             string {
               if (value != "none") return "only \"none\" is known";
               m.registry().RemoveKey(
                   HKEY_LOCAL_MACHINE,
                   u"SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64");
               return {};
             }},
    // A file that waits to be deleted at the next start.
    {"reboot.file_rename", Text([](Workstation& m, const std::u16string& file) {
       m.registry().SetValue(HKEY_LOCAL_MACHINE, kSessionManagerKey, u"PendingFileRenameOperations",
                             REG_MULTI_SZ, Utf16Bytes(u"\\??\\" + file + std::u16string(2, u'\0')));
     })},
    {"tpm",
     [](Workstation& m, std::string_view value) -> std::
                                                    string {
                                                      if (value == "1.2" || value == "2.0") {
                                                        m.tpm().answer = TBS_SUCCESS;
                                                        m.tpm().version =
                                                            value == "1.2" ? TPM_VERSION_12 : TPM_VERSION_20;
                                                      } else if (value == "none") {
                                                        m.tpm().answer = TBS_E_TPM_NOT_FOUND;
                                                      } else {
                                                        return "wants 1.2, 2.0 or none";
                                                      }
                                                      return {};
                                                    }},
};

}  // namespace

std::string Workstation::Apply(std::string_view script) {
  int number = 0;
  while (!script.empty()) {
    ++number;
    std::size_t end = script.find('\n');
    std::string_view line = Trim(script.substr(0, end));
    script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::string where = "line " + std::to_string(number) + ": ";
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return where + "no \"=\"";
    std::string_view name = Trim(line.substr(0, equals));
    std::string_view value = Trim(line.substr(equals + 1));
    const auto* setting = std::find_if(std::begin(kSettings), std::end(kSettings),
                                       [&](const auto& row) { return row.name == name; });
    if (setting == std::end(kSettings)) return where + "unknown setting " + std::string(name);
    if (std::string error = setting->set(*this, value); !error.empty())
      return where + std::string(name) + ": " + error;
  }
  return {};
}

}  // namespace sim
