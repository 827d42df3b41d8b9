// The sections of the dumpconfig report, each printed from one QORDumpConfig.
#pragma once

#include <ostream>

#include "QORDumpConfig.h"

namespace dumpconfig {

void PrintMemory(QORDumpConfig& config, std::ostream& out);
void PrintProcessor(QORDumpConfig& config, std::ostream& out);
void PrintRuntimeDlls(QORDumpConfig& config, std::ostream& out);
void PrintNetwork(QORDumpConfig& config, std::ostream& out);

}  // namespace dumpconfig
