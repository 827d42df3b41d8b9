// The sections of the report, in the order they are printed; each adds its figures and checks.
#pragma once

#include "QORDumpConfig.h"
#include "options.h"
#include "report.h"

namespace dumpconfig {

void AddMemory(QORDumpConfig& config, Report& report);
void AddProcessor(QORDumpConfig& config, Report& report);
void AddSystem(QORDumpConfig& config, Report& report);
// Display mode, video adapter and display driver.
void AddDisplay(QORDumpConfig& config, Report& report);
void AddOpenGL(QORDumpConfig& config, Report& report);
// The number of variables, and with listVariables (--env) the variables themselves.
void AddEnvironment(Report& report, bool listVariables);
void AddRuntimeDlls(QORDumpConfig& config, Report& report);
void AddNetwork(QORDumpConfig& config, Report& report);
// The GetVersion findings for each file of the system directory given with --probe or
// --probe-list; a file that is not there is reported as not found.
void AddProbes(QORDumpConfig& config, Report& report, const std::vector<Probe>& files);

}  // namespace dumpconfig
