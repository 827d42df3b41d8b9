// The soak of the module: in one process, round after round, construction, every inquiry, the
// DLL check and the network adapters, and every 100th round the OpenGL check.
#include "QORDumpConfig.h"
#include "rounds.h"

namespace {

void Inquire(QORDumpConfig& config) {
  unsigned long long found = 0, required = 0;
  config.IsMemoryOK(&found, &required);
  config.GetPhysicalMemory();
  config.GetVirtualMemory();
  config.GetPaging();
  config.GetProcessorAndNb();
  char description[256], reference[256];
  config.IsProcessorOK(description, sizeof(description), reference, sizeof(reference));
  config.GetClockSpeed();
  config.GetHostName();
  config.GetOsLevel();
  config.GetLocale();
  config.MultiLanguage(0, 0);
  QORDumpConfig::GetRegistryVariables();
  config.GetHorizontalResolution();
  config.GetVerticalResolution();
  config.GetRefreshRate();
  config.GetPlanes();
  config.GetBitPixels();
  config.GetNumColors();
  config.GetColorRes();
  config.GetHardwareMemorySize();
  config.GetHardwareAdapterString();
  config.GetHardwareBiosString();
  config.GetHardwareChipType();
  config.GetHardwareDacType();
  config.GetDriverImagePath();
  config.GetDriverDLL();
  config.GetDriverProductVersion();
  config.GetDriverFileVersion();
  config.GetDriverFile();
  config.GetDriverDate();
  char file[] = "msvcrt.dll";
  config.GetVersion(file);
  config.GetProductVersion();
  config.GetFileVersion();
  config.GetFile();
  config.GetDate();
}

}  // namespace

int main(int argc, char** argv) {
  return soak::RunRounds(argc, argv, [](long round) {
    QORDumpConfig config;
    Inquire(config);
    CheckDLLStatus records[5];
    CheckDLLStatus* pointers[5] = {&records[0], &records[1], &records[2], &records[3], &records[4]};
    config.CheckDLL(pointers);
    int status = 0;
    QORRawCollint unused(0);
    QORListValQORUnicodeString addresses, descriptions;
    config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
    if (round % 100 == 0) {
      int versions[4];
      config.CheckOpenGL(versions[0], versions[1], versions[2], versions[3]);
    }
  });
}
