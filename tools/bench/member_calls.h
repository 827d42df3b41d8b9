// The module's members as a caller uses them, for the bench program to time.
#pragma once

#include "QORDumpConfig.h"

namespace bench {

// CheckDLL with one record for each listed DLL.
void CheckEveryDLL(QORDumpConfig& config);
// CheckNetworkAdapterEx with fresh lists.
void ListNetworkAdapters(QORDumpConfig& config);
void CheckOpenGL(QORDumpConfig& config);
// What the report asks of a constructed object: every accessor, inquiry and check.
void AskForReport(QORDumpConfig& config);

}  // namespace bench
