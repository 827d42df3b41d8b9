// The calls behind the report's host, OS level, processor and locale inquiries.
#include <clocale>

#include "floors.h"
#include "platform/scoped_reg_key.h"

namespace bench {

namespace {

void ComputerName(COMPUTER_NAME_FORMAT format) {
  WCHAR name[256];
  DWORD chars = 256;
  GetComputerNameExW(format, name, &chars);
}

void ReadProcessorValue(const WCHAR* name) {
  qor::ScopedRegKey key;
  if (qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")) !=
      ERROR_SUCCESS)
    return;
  BYTE data[512];
  DWORD bytes = sizeof(data);
  RegQueryValueExW(key.Get(), name, nullptr, nullptr, data, &bytes);
}

}  // namespace

void FloorInquiries() {
  SYSTEM_INFO system;
  // GetProcessorAndNb: the name and the count.
  ReadProcessorValue(QOR_W("ProcessorNameString"));
  GetSystemInfo(&system);
  // IsProcessorOK: the level, and the vendor of an x86 processor only.
  GetSystemInfo(&system);
  if (system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL)
    ReadProcessorValue(QOR_W("VendorIdentifier"));
  // GetHostName: the system-information record's three names and processor figures.
  for (COMPUTER_NAME_FORMAT format : {ComputerNameDnsHostname, ComputerNameDnsDomain, ComputerNameNetBIOS})
    ComputerName(format);
  GetSystemInfo(&system);
  // GetOsLevel: the true version, from ntdll.
  using RtlGetVersionEntry = LONG(NTAPI*)(PRTL_OSVERSIONINFOW);
  auto rtlGetVersion = reinterpret_cast<RtlGetVersionEntry>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(QOR_W("ntdll.dll")), "RtlGetVersion")));
  RTL_OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (rtlGetVersion != nullptr) rtlGetVersion(&version);
  // GetLocale.
  std::setlocale(LC_ALL, "");
}

}  // namespace bench
