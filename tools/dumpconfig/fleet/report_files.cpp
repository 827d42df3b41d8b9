#include "tools/dumpconfig/fleet/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "tools/dumpconfig/fleet/files.h"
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
bool IsReportName(const std::string& name) {
  std::string extension = fs::u8path(name).extension().u8string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".json";
}

// The reports under a folder, by one listing call per folder and none per file. A subfolder that
// cannot be listed is named as skipped, and the walk goes on; one the user may not open is
// passed over quietly, as a listing of it would be.
void Walk(const fs::path& folder, const std::string& given, std::vector<std::string>& found,
          std::vector<SkippedFile>& skipped) {
  std::vector<FolderEntry> entries;
  bool denied = false;
  const std::string name = folder.u8string();
  if (std::string error = ListFolder(name, entries, denied); !error.empty() && (name == given || !denied))
    skipped.push_back({name, SkipReason::Unreadable, error});
  for (const FolderEntry& entry : entries) {
    const fs::path path = folder / fs::u8path(entry.name);
    if (entry.folder)
      Walk(path, given, found, skipped);
    else if (IsReportName(entry.name))
      found.push_back(path.u8string());
  }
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
      Walk(path, given, found, skipped);
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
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

std::optional<SkippedFile> ParseReport(const std::string& bytes, const std::string& path, int schema,
                                       Document& document, Header& header) {
  auto skip = [&](SkipReason reason, std::string detail) {
    return SkippedFile{path, reason, std::move(detail)};
  };
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return skip(SkipReason::Torn, "the file is empty");
  if (std::optional<std::size_t> deep = TooDeeplyNested(bytes))
    return skip(SkipReason::NotJson, "byte " + std::to_string(*deep) + ": " + TooDeeplyNestedWhat());
  try {
    document = Document::parse(bytes);
  } catch (const Document::parse_error& error) {
    // A writer that stopped part way leaves a document that ends early.
    if (error.byte >= bytes.size()) return skip(SkipReason::Torn, "the document ends early");
    return skip(SkipReason::NotJson, "byte " + std::to_string(error.byte) + ": not JSON");
  } catch (const Document::out_of_range&) {
    // Well formed, but a number beyond what a double holds (1e400): no report wrote that.
    return skip(SkipReason::NotJson, "a number too large to read");
  }
  const auto report = document.is_object() ? document.find("report") : document.end();
  if (!document.is_object() || report == document.end() || !report->is_object())
    return skip(SkipReason::NotAReport, "no \"report\" object");
  const auto field = [&](const char* key) {
    auto found = report->find(key);
    return found == report->end() ? Document() : *found;
  };
  const Document version = field("schema");
  if (!version.is_number_integer())
    return skip(SkipReason::NotAReport, "report.schema is not a whole number");
  header.schema = version.get<long long>();
  if (header.schema != schema)
    return skip(SkipReason::OtherSchema, "schema " + std::to_string(header.schema) +
                                             ", this dumpconfig reads schema " + std::to_string(schema));
  // One machine's report names no kind; a merge of many does.
  if (const Document kind = field("kind"); !kind.is_null())
    return skip(SkipReason::NotAReport, kind == kFleetKind
                                            ? "a merge of many reports, not one machine's report"
                                            : "report.kind names no machine's report");
  const Document host = field("host"), generated = field("generated"), tool = field("tool_version"),
                 skipped = field("skipped");
  if (!host.is_string() || host.get_ref<const std::string&>().empty())
    return skip(SkipReason::NotAReport, "report.host is not a host name");
  const auto time =
      generated.is_string() ? ParseIsoDate(generated.get_ref<const std::string&>()) : std::nullopt;
  if (!time) return skip(SkipReason::NotAReport, "report.generated is not an ISO 8601 time");
  header.host = host.get<std::string>();
  header.generated = *time;
  header.toolVersion = tool.is_string() ? tool.get<std::string>() : std::string();
  header.skipped.clear();
  if (skipped.is_array())
    for (const Document& name : skipped)
      if (name.is_string()) header.skipped.push_back(name.get<std::string>());
  return std::nullopt;
}

}  // namespace dumpconfig
