// The sections of the dumpconfig report, each printed from one QORDumpConfig.
#pragma once

#include <ostream>
#include <string>

#include "QORDumpConfig.h"

namespace dumpconfig {

void PrintMemory(QORDumpConfig& config, std::ostream& out);
void PrintProcessor(QORDumpConfig& config, std::ostream& out);
void PrintDisplay(QORDumpConfig& config, std::ostream& out);
void PrintRuntimeDlls(QORDumpConfig& config, std::ostream& out);
// The GetVersion findings for one file of the system directory.
void PrintProbe(QORDumpConfig& config, const std::string& fileName, std::ostream& out);

// The text without the line feed that ends a ctime date.
std::string OneLine(const QORUnicodeString& text);

}  // namespace dumpconfig
