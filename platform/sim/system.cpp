#include "platform/sim/system.h"

namespace sim {

// A plain 64-bit workstation; tests change what they look at.
System::System() {
  memory.dwLength = sizeof(MEMORYSTATUSEX);
  memory.dwMemoryLoad = 25;
  memory.ullTotalPhys = 8ull << 30;
  memory.ullAvailPhys = 6ull << 30;
  memory.ullTotalPageFile = 12ull << 30;
  memory.ullAvailPageFile = 10ull << 30;
  memory.ullTotalVirtual = 128ull << 40;
  memory.ullAvailVirtual = 127ull << 40;

  info.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  info.dwPageSize = 4096;
  info.dwNumberOfProcessors = 8;
  info.dwActiveProcessorMask = 0xFF;
  info.dwProcessorType = 8664;
  info.dwAllocationGranularity = 65536;
  info.wProcessorLevel = 6;
  info.wProcessorRevision = 0x9E0A;

  computerNames[ComputerNameNetBIOS] = u"SIMHOST";
  computerNames[ComputerNameDnsHostname] = u"simhost";
  computerNames[ComputerNameDnsDomain] = u"";
  computerNames[ComputerNameDnsFullyQualified] = u"simhost";
  computerNames[ComputerNamePhysicalNetBIOS] = u"SIMHOST";
  computerNames[ComputerNamePhysicalDnsHostname] = u"simhost";
  computerNames[ComputerNamePhysicalDnsDomain] = u"";
  computerNames[ComputerNamePhysicalDnsFullyQualified] = u"simhost";

  environment = {u"PATH=C:\\windows\\system32;C:\\windows", u"SystemRoot=C:\\windows", u"TEMP=C:\\temp"};
  reportedVersion = OsVersion{6, 2, 9200, VER_PLATFORM_WIN32_NT, u""};
}

}  // namespace sim
