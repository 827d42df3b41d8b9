// Finding and reading the stored reports a merge is given: files as they are, folders for the
// reports they hold, each file either taken or skipped with the reason.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/text/json_tree.h"

namespace dumpconfig {

// Why a file was not taken; the summary counts each kind.
enum class SkipReason { Unreadable, Torn, NotJson, NotAReport, OtherSchema, Future };
constexpr std::size_t kSkipReasons = 6;
const char* SkipReasonName(SkipReason reason);  // "unreadable", "torn", ...

struct SkippedFile {
  std::string path;
  SkipReason reason;
  std::string detail;  // what exactly, for the line on stderr
};

// The report files the paths name, in order: a file as given; of a folder, the files ending in
// ".json" in it and its subfolders, in name order (an atomic writer's temporary files end in
// ".tmp" and are never taken). A path that names nothing is skipped as unreadable.
std::vector<std::string> ListReportFiles(const std::vector<std::string>& paths,
                                         std::vector<SkippedFile>& skipped);

// Reads a report file's bytes, or tells why it is skipped (unreadable, or too large to be one).
std::optional<SkippedFile> ReadReportBytes(const std::string& path, std::string& bytes);
// Parses the bytes of the report read from `path`: its document and its "report" object when it
// is a whole report of `schema`, otherwise the reason it is skipped.
std::optional<SkippedFile> ParseReport(std::string_view bytes, const std::string& path, int schema,
                                       JsonTree& document, Header& header);

}  // namespace dumpconfig
