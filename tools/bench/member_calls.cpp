#include "member_calls.h"

#include <vector>

namespace bench {

void DllCheckCall::Prepare(QORDumpConfig& config) {
  records.clear();
  records.resize(static_cast<std::size_t>(config.GetNbDLL()));
  pointers.clear();
  for (CheckDLLStatus& record : records) pointers.push_back(&record);
}

void DllCheckCall::Run(QORDumpConfig& config) { config.CheckDLL(pointers.data()); }

void AdapterListCall::Prepare() {
  addresses = QORListValQORUnicodeString();
  descriptions = QORListValQORUnicodeString();
}

void AdapterListCall::Run(QORDumpConfig& config) {
  config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
}

void CheckOpenGL(QORDumpConfig& config) {
  int requiredMajor = 0, requiredMinor = 0, foundMajor = 0, foundMinor = 0;
  config.CheckOpenGL(requiredMajor, requiredMinor, foundMajor, foundMinor);
}

void AskForReport(QORDumpConfig& config) {
  unsigned long long found = 0, required = 0;
  config.GetPhysicalMemory();
  config.GetVirtualMemory();
  config.GetPaging();
  config.IsMemoryOK(&found, &required);
  char description[256], reference[256];
  config.GetProcessorAndNb();
  config.IsProcessorOK(description, sizeof(description), reference, sizeof(reference));
  config.GetClockSpeed();
  config.GetHostName();
  config.GetOsLevel();
  config.GetLocale();
  for (auto number :
       {&QORDumpConfig::GetHorizontalResolution, &QORDumpConfig::GetVerticalResolution,
        &QORDumpConfig::GetRefreshRate, &QORDumpConfig::GetPlanes, &QORDumpConfig::GetBitPixels,
        &QORDumpConfig::GetNumColors, &QORDumpConfig::GetColorRes, &QORDumpConfig::GetHardwareMemorySize})
    (config.*number)();
  for (auto text : {&QORDumpConfig::GetHardwareAdapterString, &QORDumpConfig::GetHardwareBiosString,
                    &QORDumpConfig::GetHardwareChipType, &QORDumpConfig::GetHardwareDacType,
                    &QORDumpConfig::GetDriverImagePath, &QORDumpConfig::GetDriverDLL,
                    &QORDumpConfig::GetDriverProductVersion, &QORDumpConfig::GetDriverFileVersion,
                    &QORDumpConfig::GetDriverFile, &QORDumpConfig::GetDriverDate})
    (config.*text)();
  CheckOpenGL(config);
  DllCheckCall dlls;
  dlls.Prepare(config);
  dlls.Run(config);
  AdapterListCall adapters;
  adapters.Run(config);
}

}  // namespace bench
