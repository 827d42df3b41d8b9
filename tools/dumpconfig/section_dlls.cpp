#include "sections.h"

namespace dumpconfig {

void AddRuntimeDlls(QORDumpConfig& config, Report& report) {
  report.Section("runtime_dlls", "Runtime DLLs");
  report.Field("reference_count", "Reference DLLs", config.GetNbDLL());
}

}  // namespace dumpconfig
