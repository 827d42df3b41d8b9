#include "tools/dumpconfig/fleet/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <system_error>

#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/fleet/in_order.h"
#include "tools/dumpconfig/text/json_nesting.h"

namespace dumpconfig {

namespace fs = std::filesystem;

constexpr std::size_t kMaxReportBytes = 16u << 20;

const char* SkipReasonName(SkipReason reason) {
  switch (reason) {
    case SkipReason::Unreadable:
      return "unreadable";
    case SkipReason::Torn:
      return "torn";
    case SkipReason::NotJson:
      return "not JSON";
    case SkipReason::NotAReport:
      return "not a report";
    case SkipReason::OtherSchema:
      return "another schema";
    case SkipReason::Future:
      return "dated in the future";
  }
  return "";
}

namespace {
std::string WholeNumberText(const JsonValue& number) {
  return number.GetKind() == JsonValue::Kind::Unsigned ? std::to_string(number.Unsigned())
                                                       : std::to_string(number.Integer());
}

// A name ending in ".json" in any case, with something before it (".json" alone is a hidden
// file's whole name, with no extension).
bool IsReportName(std::string_view name) {
  constexpr std::string_view kExtension = ".json";
  if (name.size() <= kExtension.size()) return false;
  const std::string_view extension = name.substr(name.size() - kExtension.size());
  return std::equal(extension.begin(), extension.end(), kExtension.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The reports in one folder, and its subfolders, by one listing call and none per file. A
// subfolder that cannot be listed is named as skipped, and the walk goes on; one the user may not
// open is passed over quietly, as a listing of it would be.
void List(const fs::path& folder, const std::string& given, std::vector<std::string>& found,
          std::vector<SkippedFile>& skipped, std::vector<fs::path>& subfolders) {
  std::vector<FolderEntry> entries;
  bool denied = false;
  const std::string name = folder.u8string();
  if (std::string error = ListFolder(name, entries, denied); !error.empty() && (name == given || !denied))
    skipped.push_back({name, SkipReason::Unreadable, error});
  // The folder with the separator a name is joined to it with, if any: `folder / name` as text.
  const std::string prefix = (folder / "").u8string();
  for (const FolderEntry& entry : entries) {
    if (entry.folder)
      subfolders.push_back(folder / fs::u8path(entry.name));
    else if (IsReportName(entry.name))
      found.push_back(prefix + entry.name);
  }
}

// The reports under a folder and all its subfolders, one folder after the other.
void Walk(const fs::path& folder, const std::string& given, std::vector<std::string>& found,
          std::vector<SkippedFile>& skipped) {
  std::vector<fs::path> subfolders;
  List(folder, given, found, skipped, subfolders);
  for (const fs::path& subfolder : subfolders) Walk(subfolder, given, found, skipped);
}

// A folder's subfolders as a worker walked it.
struct Subtree {
  std::vector<std::string> found;
  std::vector<SkippedFile> skipped;
};

// The reports under a folder given, its subfolders walked on the cores (a history keeps a folder
// a host, and each listing is a round of calls) and taken in the listing's order, so that the
// folders skipped are named in the order a walk one after the other names them.
void WalkGiven(const fs::path& folder, const std::string& given, std::vector<std::string>& found,
               std::vector<SkippedFile>& skipped) {
  std::vector<fs::path> subfolders;
  List(folder, given, found, skipped, subfolders);
  InOrder<Subtree>(
      subfolders.size(), DefaultWorkers(),
      [&](std::size_t at) {
        Subtree subtree;
        Walk(subfolders[at], given, subtree.found, subtree.skipped);
        return subtree;
      },
      [&](std::size_t, Subtree& subtree) {
        found.insert(found.end(), std::make_move_iterator(subtree.found.begin()),
                     std::make_move_iterator(subtree.found.end()));
        skipped.insert(skipped.end(), std::make_move_iterator(subtree.skipped.begin()),
                       std::make_move_iterator(subtree.skipped.end()));
      });
}
}  // namespace

std::vector<std::string> ListReportFiles(const std::vector<std::string>& paths,
                                         std::vector<SkippedFile>& skipped) {
  std::vector<std::string> files;
  for (const std::string& given : paths) {
    const fs::path path = fs::u8path(given);
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (fs::is_directory(status)) {
      std::vector<std::string> found;
      WalkGiven(path, given, found, skipped);
      std::sort(found.begin(), found.end());
      files.insert(files.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    } else if (fs::exists(status)) {
      files.push_back(given);
    } else {
      skipped.push_back({given, SkipReason::Unreadable, error ? error.message() : "no such file or folder"});
    }
  }
  return files;
}

std::optional<SkippedFile> ReadReportBytes(const std::string& path, std::string& bytes) {
  // A report is some kilobytes; a file far beyond that is no report, and is not read whole.
  if (std::string error = ReadWholeFile(path, bytes, kMaxReportBytes); !error.empty())
    return SkippedFile{
        path, error == TooLarge(kMaxReportBytes) ? SkipReason::NotAReport : SkipReason::Unreadable, error};
  return std::nullopt;
}

std::optional<SkippedFile> ParseReport(std::string_view bytes, const std::string& path, int schema,
                                       JsonTree& document, Header& header) {
  auto skip = [&](SkipReason reason, std::string detail) {
    return SkippedFile{path, reason, std::move(detail)};
  };
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return skip(SkipReason::Torn, "the file is empty");
  if (const std::optional<JsonFault> fault = document.Read(bytes)) {
    switch (fault->kind) {
      case JsonFault::Kind::EndsEarly:  // a writer that stopped part way
        return skip(SkipReason::Torn, "the document ends early");
      case JsonFault::Kind::NotJson:
        return skip(SkipReason::NotJson, "byte " + std::to_string(fault->byte) + ": not JSON");
      case JsonFault::Kind::NumberTooLarge:  // well formed, but no report wrote that
        return skip(SkipReason::NotJson, "a number too large to read");
      case JsonFault::Kind::TooDeep:
        return skip(SkipReason::NotJson,
                    "byte " + std::to_string(fault->byte) + ": " + TooDeeplyNestedWhat());
    }
  }
  const std::optional<JsonValue> report = document.Root().Find("report");
  if (!report || !report->IsObject()) return skip(SkipReason::NotAReport, "no \"report\" object");
  const std::optional<JsonValue> version = report->Find("schema");
  if (!version || !version->IsWholeNumber())
    return skip(SkipReason::NotAReport, "report.schema is not a whole number");
  if (version->GetKind() == JsonValue::Kind::Unsigned
          ? version->Unsigned() != static_cast<std::uint64_t>(schema)
          : version->Integer() != schema)
    return skip(SkipReason::OtherSchema, "schema " + WholeNumberText(*version) +
                                             ", this dumpconfig reads schema " + std::to_string(schema));
  header.schema = schema;
  // One machine's report names no kind; a merge of many does.
  if (const std::optional<JsonValue> kind = report->Find("kind"); kind && !kind->IsNull())
    return skip(SkipReason::NotAReport, kind->IsString() && kind->Text() == kFleetKind
                                            ? "a merge of many reports, not one machine's report"
                                            : "report.kind names no machine's report");
  const std::optional<JsonValue> host = report->Find("host"), generated = report->Find("generated"),
                                 tool = report->Find("tool_version"), skipped = report->Find("skipped");
  if (!host || !host->IsString() || host->Text().empty())
    return skip(SkipReason::NotAReport, "report.host is not a host name");
  const auto time = generated && generated->IsString() ? ParseIsoDate(generated->Text()) : std::nullopt;
  if (!time) return skip(SkipReason::NotAReport, "report.generated is not an ISO 8601 time");
  header.host = host->Text();
  header.generated = *time;
  header.toolVersion = tool ? tool->Text() : std::string_view();
  header.skipped.clear();
  if (skipped)
    for (const JsonValue name : *skipped)
      if (name.IsString()) header.skipped.emplace_back(name.Text());
  return std::nullopt;
}

}  // namespace dumpconfig
