// The sections of the report, in the order they are printed; each adds its figures and checks.
#pragma once

#include "QORDumpConfig.h"
#include "options.h"
#include "report.h"

namespace dumpconfig {

void AddMemory(QORDumpConfig& config, Report& report);
void AddProcessor(QORDumpConfig& config, Report& report);
void AddRuntimeDlls(QORDumpConfig& config, Report& report);

}  // namespace dumpconfig
