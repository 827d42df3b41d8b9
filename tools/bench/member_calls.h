// The module's members as a caller uses them, for the bench program to time.
#pragma once

#include <vector>

#include "QORDumpConfig.h"

namespace bench {

// CheckDLL with one record for each listed DLL. The records are the caller's: made by Prepare,
// untimed, and given back by the next Prepare, so that a timed Run is the member alone.
struct DllCheckCall {
  std::vector<CheckDLLStatus> records;
  std::vector<CheckDLLStatus*> pointers;

  void Prepare(QORDumpConfig& config);
  void Run(QORDumpConfig& config);
};

// CheckNetworkAdapterEx into fresh lists, which are the caller's as the records above are.
struct AdapterListCall {
  int status = 0;
  QORRawCollint unused{0};
  QORListValQORUnicodeString addresses;
  QORListValQORUnicodeString descriptions;

  void Prepare();
  void Run(QORDumpConfig& config);
};

void CheckOpenGL(QORDumpConfig& config);
// What the report asks of a constructed object: every accessor, inquiry and check, with the
// records and lists made and given back as the report does.
void AskForReport(QORDumpConfig& config);

}  // namespace bench
