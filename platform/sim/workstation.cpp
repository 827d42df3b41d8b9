#include "platform/sim/workstation.h"

#include "platform/sim/win32/errors.h"

namespace sim {

namespace {
constexpr const char16_t* kProcessorKey = u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const char16_t* kNetworkCards = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
constexpr std::int64_t kDllTime = 1575158400;  // 2019-12-01

// The OS release, runtimes and pending-reboot signals of the inventory: the release, both Visual C++
// redistributables, .NET Framework 4.8 and two .NET runtimes, and no reboot pending. The cores (four of two
// threads) and the monitor (1920 x 1080 at 60 Hz and 96 DPI) are the machine's own.
void AddSystemInventory(Workstation& machine) {
  Registry& registry = machine.registry();
  WriteWorkstationRelease(registry);

  for (const char16_t* key : {u"SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64",
                              u"SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x86"}) {
    registry.SetDword(HKEY_LOCAL_MACHINE, key, u"Installed", 1);
    registry.SetString(HKEY_LOCAL_MACHINE, key, u"Version", u"v14.38.33130.00");
    registry.SetDword(HKEY_LOCAL_MACHINE, key, u"Major", 14);
    registry.SetDword(HKEY_LOCAL_MACHINE, key, u"Minor", 38);
    registry.SetDword(HKEY_LOCAL_MACHINE, key, u"Bld", 33130);
    registry.SetDword(HKEY_LOCAL_MACHINE, key, u"Rbld", 0);
  }
  constexpr const char16_t* kFramework = u"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
  registry.SetDword(HKEY_LOCAL_MACHINE, kFramework, u"Release", 528372);
  registry.SetString(HKEY_LOCAL_MACHINE, kFramework, u"Version", u"4.8.04084");
  machine.system().environment.push_back(u"ProgramFiles=C:\\Program Files");
  File folder;
  folder.directory = true;
  const std::u16string runtimes = u"C:\\Program Files\\dotnet\\shared\\Microsoft.NETCore.App";
  for (const char16_t* version : {u"", u"\\6.0.25", u"\\8.0.1"})
    machine.files().Add(runtimes + version, folder);

  registry.CreateKey(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Session Manager");
}
}  // namespace

Workstation::Workstation() {
  SetProcessor(u"Simulated(R) Core(TM) CPU @ 2.90GHz", u"GenuineIntel", 8, 2904);
  registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"Identifier",
                       u"Intel64 Family 6 Model 158 Stepping 10");
  AddNetworkCard(u"1", u"Simulated Loopback", u"{00000001-0000-0000-0000-000000000000}", {});
  AddNetworkCard(u"2", u"Simulated Ethernet Adapter", u"{00000002-0000-0000-0000-000000000000}",
                 {0x02, 0x00, 0x5E, 0x10, 0xAB, 0xCD});

  registry().SetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO", u"\\Device\\Video0",
                       std::u16string(u"\\Registry\\Machine\\") + kAdapterKey);
  registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.AdapterString", REG_BINARY,
                      Utf16Bytes(u"Simulated Graphics Adapter"));
  registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.BiosString", REG_BINARY,
                      Utf16Bytes(u"SimBIOS 1.02"));
  registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.ChipType", REG_BINARY,
                      Utf16Bytes(u"SIM-9000"));
  registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.DacType", REG_BINARY,
                      Utf16Bytes(u"Integrated RAMDAC"));
  registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.MemorySize", REG_BINARY,
                      DwordBytes(256u << 20));
  registry().SetString(HKEY_LOCAL_MACHINE, u"System\\ControlSet001\\Services\\simvid", u"ImagePath",
                       u"System32\\simvid.dll");
  AddDll(u"simvid.dll", VersionResource::Make(10, 0, 19041, 1, 0x0409, 0x04B0, u"10.0.19041.1",
                                              u"10.0.19041.1 (simulated display driver)"));
  AddDll(u"mfc42u.dll", VersionResource::Make(6, 6, 8064, 0));
  AddDll(u"msvcrt.dll", VersionResource::Make(7, 0, 19041, 546));
  AddDll(u"oleaut32.dll", VersionResource::Make(10, 0, 19041, 1));
  File msvcp60;
  msvcp60.lastWriteTime = kDllTime;  // no version resource: judged by its date
  files().Add(u"msvcp60.dll", msvcp60);
  File drivers;
  drivers.directory = true;
  files().Add(u"drivers", drivers);

  // Inventory: drives, firmware, TPM. Two fixed drives and an optical one, which is not listed.
  constexpr ULONGLONG kGiB = 1ull << 30;
  drives().Add(Drive{u'C', DRIVE_FIXED, u"System", u"NTFS", 0x5A1E0001, 476 * kGiB, 120 * kGiB, 120 * kGiB});
  drives().Add(
      Drive{u'D', DRIVE_FIXED, u"Projects", u"NTFS", 0x5A1E0002, 931 * kGiB, 512 * kGiB, 500 * kGiB});
  drives().Add(Drive{u'E', DRIVE_CDROM, u"", u"", 0, 0, 0, 0, ERROR_NOT_READY, ERROR_NOT_READY});
  firmware().smbios = SmbiosTable(
      3, 4,
      {SmbiosBios("Simulated Firmware Inc.", "1.14.0", "03/15/2024"),
       SmbiosSystem("Simulated Systems", "Workstation 7000", "Rev 2", "SIM-0001-2024", "SKU-7000-CAD")});
  firmware().type = FirmwareTypeUefi;
  registry().SetDword(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State",
                      u"UEFISecureBootEnabled", 1);
  modules().Find(u"tbs")->loadable = true;
  tpm().answer = TBS_SUCCESS;
  tpm().version = TPM_VERSION_20;

  AddSystemInventory(*this);

  // The GPUs family.
  AddWorkstationGpus(*this);
}

void WriteWorkstationRelease(Registry& registry) {
  constexpr const char16_t* kRelease = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"ProductName", u"Windows 10 Pro");
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"EditionID", u"Professional");
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"DisplayVersion", u"22H2");
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"ReleaseId", u"2009");
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"CurrentBuildNumber", u"19045");
  registry.SetDword(HKEY_LOCAL_MACHINE, kRelease, u"UBR", 3803);
  registry.SetDword(HKEY_LOCAL_MACHINE, kRelease, u"CurrentMajorVersionNumber", 10);
  registry.SetDword(HKEY_LOCAL_MACHINE, kRelease, u"CurrentMinorVersionNumber", 0);
  registry.SetString(HKEY_LOCAL_MACHINE, kRelease, u"InstallationType", u"Client");
}

void Workstation::AddNetworkCard(std::u16string_view subkey, std::u16string_view description,
                                 std::u16string_view service, Bytes address) {
  std::u16string key = std::u16string(kNetworkCards) + u"\\" + std::u16string(subkey);
  registry().SetString(HKEY_LOCAL_MACHINE, key, u"Description", description);
  registry().SetString(HKEY_LOCAL_MACHINE, key, u"ServiceName", service);
  network().AddDevice(service, AdapterDevice{0, 0, std::move(address)});
}

void Workstation::RemoveNetworkCards() {
  registry().RemoveKey(HKEY_LOCAL_MACHINE, kNetworkCards);
  registry().CreateKey(HKEY_LOCAL_MACHINE, kNetworkCards);
}

void Workstation::AddDll(std::u16string_view name, VersionResource version) {
  File file;
  file.lastWriteTime = kDllTime;
  file.version = std::move(version);
  files().Add(name, file);
}

void Workstation::SetHostName(std::u16string_view name) {
  std::u16string upper(name);
  for (char16_t& unit : upper)
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  for (auto format : {ComputerNameDnsHostname, ComputerNameDnsFullyQualified, ComputerNamePhysicalDnsHostname,
                      ComputerNamePhysicalDnsFullyQualified})
    system().computerNames[format] = std::u16string(name);
  for (auto format : {ComputerNameNetBIOS, ComputerNamePhysicalNetBIOS})
    system().computerNames[format] = upper;
}

void Workstation::SetProcessor(std::u16string_view name, std::u16string_view vendor, DWORD count, DWORD mhz) {
  registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString", name);
  registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"VendorIdentifier", vendor);
  registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", mhz);
  system().info.dwNumberOfProcessors = count;
}

void Workstation::RemoveOpenGL() { modules().Remove(u"opengl32"); }

}  // namespace sim
