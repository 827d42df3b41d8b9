#include <cstdlib>
#include <limits>
#include <vector>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {

// A status the check never writes marks the records it left without a verdict.
constexpr int kNoVerdict = std::numeric_limits<int>::min();
static_assert(QORFindStatus(QORDLLCheck::Statuses, kNoVerdict) == nullptr, "the check must never write it");

// The check's date texts are seconds since 1970; the found date is the file time plus one day.
constexpr std::int64_t kOneDay = 86400;

std::optional<std::int64_t> Seconds(const QORUnicodeString& text) {
  long seconds = 0;
  if (!text.ConvertToNum(&seconds, "%ld")) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

Reading VersionOf(const QORUnicodeString& text, const char* whyAbsent) {
  std::optional<Version> version = ParseVersion(Text(text));
  if (!version) return Reading{Absent{}, text.GetLengthInChar() == 0 ? whyAbsent : "unknown (not a version)"};
  return Reading{*version, ""};
}

}  // namespace

void GatherRuntimeDlls(GatherContext& context, SectionValues& dlls) {
  QORDumpConfig& config = context.Module();
  const int count = config.GetNbDLL();
  std::vector<CheckDLLStatus> records(static_cast<std::size_t>(count > 0 ? count : 0));
  std::vector<CheckDLLStatus*> pointers;
  for (auto& record : records) {
    record._Status = kNoVerdict;
    pointers.push_back(&record);
  }
  if (!pointers.empty()) config.CheckDLL(pointers.data());

  dlls.Fact("reference_count") = Reading{static_cast<std::int64_t>(count), ""};
  TableValues& table = dlls.Table("dlls");
  table.present = true;
  table.remark = "the module lists no reference DLL";
  for (const CheckDLLStatus& record : records) {
    if (record._DLLName.GetLengthInChar() == 0) continue;  // the list gave no entry
    const std::optional<std::int64_t> foundDate = Seconds(record._FoundDate);
    const std::optional<std::int64_t> minimumDate = Seconds(record._MinDate);
    RowValues& row = table.AddRow(Text(record._DLLName));
    row.Cell("name") = Reading{row.key, ""};
    row.Cell("minimum_version") = VersionOf(record._MinVersion, "none");
    row.Cell("minimum_date") = minimumDate ? Reading{DateTime{*minimumDate}, ""} : Reading{Absent{}, "none"};
    const bool judged = record._Status != kNoVerdict;
    // Neither a version nor a date: a file that is not there, or whose version data is unreadable.
    const char* neither = judged ? "not found" : "unreadable";
    row.Cell("found") = VersionOf(record._FoundVersion, foundDate ? "none (no version resource)" : neither);
    row.Cell("found_date") = foundDate ? Reading{DateTime{*foundDate - kOneDay}, ""}
                                       : Reading{Absent{}, record._FoundVersion.GetLengthInChar() != 0
                                                               ? "not needed (the file has a version)"
                                                               : neither};
    std::string meaning;
    if (judged) {
      row.Cell("status") = StatusReading(QORDLLCheck::Statuses, record._Status);
      meaning = row.Cell("status").remark;
    } else {
      meaning = foundDate ? "not judged: no version resource, though its date meets the minimum"
                          : "not judged: its version data cannot be read";
      row.Cell("status") = Reading{Absent{}, "not judged"};
    }
    row.Cell("meaning") = Reading{meaning, ""};
    // A verdict without a version is one on the file's time, which the check asked for.
    const bool dated = foundDate || (judged && record._FoundVersion.GetLengthInChar() == 0);
    context.Found().push_back(
        FileFinding{row.key, record._DLLName.ConvertToChar(), row.Cell("found"),
                    dated ? std::optional<Reading>(row.Cell("found_date")) : std::nullopt});
  }
}

}  // namespace dumpconfig
