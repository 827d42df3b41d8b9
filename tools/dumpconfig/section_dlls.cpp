#include <vector>

#include "sections.h"

namespace dumpconfig {

namespace {
// A status the check never writes marks the records it left without a verdict.
constexpr int kNoVerdict = 1;

std::string Meaning(const CheckDLLStatus& record) {
  switch (record._Status) {
    case 0:
      return "version meets the minimum";
    case -1:
      return "major version too old";
    case -2:
      return "build too old";
    case -3:
      return "missing, or dated too early";
    default:
      return record._FoundDate.GetLengthInChar() != 0 ? "no version resource, date meets the minimum"
                                                      : "version data unreadable";
  }
}
}  // namespace

void AddRuntimeDlls(QORDumpConfig& config, Report& report) {
  std::vector<CheckDLLStatus> records(
      static_cast<std::size_t>(config.GetNbDLL() > 0 ? config.GetNbDLL() : 0));
  std::vector<CheckDLLStatus*> pointers;
  for (auto& record : records) {
    record._Status = kNoVerdict;
    pointers.push_back(&record);
  }
  if (!pointers.empty()) config.CheckDLL(pointers.data());

  report.Section("runtime_dlls", "Runtime DLLs");
  report.Field("reference_count", "Reference DLLs", config.GetNbDLL());
  std::vector<Json> rows;
  bool passed = true;
  for (const auto& record : records) {
    bool judged = record._Status != kNoVerdict;
    passed = passed && (!judged || record._Status == 0);
    std::string found =
        Text(record._FoundVersion.GetLengthInChar() != 0 ? record._FoundVersion : record._FoundDate);
    rows.push_back(Json{{"name", Text(record._DLLName)},
                        {"minimum_version", Text(record._MinVersion)},
                        {"minimum_date", Text(record._MinDate)},
                        {"found", found},
                        {"status", judged ? Json(record._Status) : Json()},
                        {"meaning", Meaning(record)}});
  }
  report.Table("dlls",
               {{"name", "Name"},
                {"minimum_version", "Minimum"},
                {"found", "Found version or date"},
                {"status", "Status"},
                {"meaning", "Meaning"}},
               rows);
  report.Check("dlls", passed);
}

}  // namespace dumpconfig
