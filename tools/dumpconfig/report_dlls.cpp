#include <iomanip>
#include <memory>
#include <vector>

#include "report.h"

namespace dumpconfig {

namespace {
// A status no check writes marks the records the check left without a verdict.
constexpr int kNoVerdict = 1;

const char* StatusMeaning(const CheckDLLStatus& record) {
  if (record._Status == kNoVerdict)
    return record._FoundDate.GetLengthInChar() != 0 ? "no version resource, date meets the minimum"
                                                    : "version data unreadable";
  switch (record._Status) {
    case 0:
      return "ok";
    case -1:
      return "version too old";
    case -2:
      return "build too old";
    case -3:
      return "missing, or dated too early";
    default:
      return "not judged";
  }
}
}  // namespace

void PrintRuntimeDlls(QORDumpConfig& config, std::ostream& out) {
  std::vector<CheckDLLStatus> records(
      static_cast<std::size_t>(config.GetNbDLL() > 0 ? config.GetNbDLL() : 0));
  std::vector<CheckDLLStatus*> pointers;
  for (auto& record : records) {
    record._Status = kNoVerdict;
    pointers.push_back(&record);
  }
  if (!pointers.empty()) config.CheckDLL(pointers.data());
  out << "Runtime DLLs\n"
      << "  " << std::left << std::setw(14) << "Name" << std::setw(14) << "Minimum" << std::setw(16)
      << "Found"
      << "Status\n";
  for (const auto& record : records) {
    const char* found = record._FoundVersion.GetLengthInChar() != 0 ? record._FoundVersion.ConvertToChar()
                                                                    : record._FoundDate.ConvertToChar();
    out << "  " << std::setw(14) << record._DLLName.ConvertToChar() << std::setw(14)
        << record._MinVersion.ConvertToChar() << std::setw(16) << found << std::right << record._Status
        << std::left << " (" << StatusMeaning(record) << ")\n";
  }
}

}  // namespace dumpconfig
