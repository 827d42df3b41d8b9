#include "fleet/report_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "fleet/files.h"

namespace dumpconfig {

namespace fs = std::filesystem;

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
  }
  return "";
}

namespace {
bool IsReportName(const fs::path& file) {
  std::string extension = file.extension().u8string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".json";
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
      fs::recursive_directory_iterator walk(path, fs::directory_options::skip_permission_denied, error), end;
      for (; !error && walk != end; walk.increment(error)) {
        std::error_code typeError;
        if (walk->is_regular_file(typeError) && IsReportName(walk->path()))
          found.push_back(walk->path().u8string());
      }
      if (error) skipped.push_back({given, SkipReason::Unreadable, error.message()});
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

std::optional<SkippedFile> ReadReportFile(const std::string& path, long long schema, Json& document,
                                          ReportHeader& header) {
  auto skip = [&](SkipReason reason, std::string detail) {
    return SkippedFile{path, reason, std::move(detail)};
  };
  std::string bytes;
  if (std::string error = ReadWholeFile(path, bytes); !error.empty())
    return skip(SkipReason::Unreadable, error);
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return skip(SkipReason::Torn, "the file is empty");
  try {
    document = Json::parse(bytes);
  } catch (const Json::parse_error& error) {
    // A writer that stopped part way leaves a document that ends early.
    if (error.byte >= bytes.size()) return skip(SkipReason::Torn, "the document ends early");
    return skip(SkipReason::NotJson, "byte " + std::to_string(error.byte) + ": not JSON");
  }
  const auto report = document.is_object() ? document.find("report") : document.end();
  if (!document.is_object() || report == document.end() || !report->is_object())
    return skip(SkipReason::NotAReport, "no \"report\" object");
  const auto field = [&](const char* key) {
    auto found = report->find(key);
    return found == report->end() ? Json() : *found;
  };
  const Json version = field("schema");
  if (!version.is_number_integer())
    return skip(SkipReason::NotAReport, "report.schema is not a whole number");
  header.schema = version.get<long long>();
  if (header.schema != schema)
    return skip(SkipReason::OtherSchema, "schema " + std::to_string(header.schema) +
                                             ", this dumpconfig reads schema " + std::to_string(schema));
  const Json host = field("host"), generated = field("generated"), tool = field("tool_version");
  if (!host.is_string() || host.get_ref<const std::string&>().empty())
    return skip(SkipReason::NotAReport, "report.host is not a host name");
  if (!generated.is_string() || !IsoSeconds(generated.get<std::string>()))
    return skip(SkipReason::NotAReport, "report.generated is not an ISO 8601 time");
  header.host = host.get<std::string>();
  header.generated = generated.get<std::string>();
  header.toolVersion = tool.is_string() ? tool.get<std::string>() : std::string();
  return std::nullopt;
}

namespace {
// Reads `digits` decimal digits at `at`.
bool Digits(const std::string& text, std::size_t& at, std::size_t digits, int& value) {
  value = 0;
  for (std::size_t end = at + digits; at < end; ++at) {
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

bool Expect(const std::string& text, std::size_t& at, char c) { return at < text.size() && text[at++] == c; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}
}  // namespace

std::optional<double> IsoSeconds(const std::string& text) {
  std::size_t at = 0;
  int year, month, day, hour, minute, second;
  if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
      !Expect(text, at, '-') || !Digits(text, at, 2, day) || !Expect(text, at, 'T') ||
      !Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute) ||
      !Expect(text, at, ':') || !Digits(text, at, 2, second))
    return std::nullopt;
  static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] || hour > 23 || minute > 59 ||
      second > 60)
    return std::nullopt;
  double fraction = 0;
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    std::size_t first = ++at;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at, scale /= 10)
      fraction += (text[at] - '0') * scale;
    if (at == first) return std::nullopt;
  }
  int offset = 0;
  if (at < text.size() && text[at] == 'Z') {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at++] == '+' ? 1 : -1;
    int offsetHours, offsetMinutes;
    if (!Digits(text, at, 2, offsetHours) || !Expect(text, at, ':') || !Digits(text, at, 2, offsetMinutes) ||
        offsetHours > 23 || offsetMinutes > 59)
      return std::nullopt;
    offset = sign * (offsetHours * 3600 + offsetMinutes * 60);
  } else {
    return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  const long long seconds =
      DaysFromCivil(year, month, day) * 86400LL + hour * 3600 + minute * 60 + second - offset;
  return static_cast<double>(seconds) + fraction;
}

}  // namespace dumpconfig
