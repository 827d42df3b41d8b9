#include "tools/dumpconfig/fleet/csv.h"

#include <algorithm>

namespace dumpconfig {

namespace {

void AppendCsvField(std::string& line, std::string_view text, bool isText) {
  const bool formula =
      isText && !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
  // One pass over the text (a search for any of a set calls memchr for every character).
  const bool quoted = std::any_of(text.begin(), text.end(),
                                  [](char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; });
  if (!quoted) {
    if (formula) line += '\'';
    line += text;
    return;
  }
  line += '"';
  if (formula) line += '\'';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

std::string CsvEscape(const CsvField& field) {
  std::string text;
  AppendCsvField(text, field.text, field.isText);
  return text;
}

void CsvRecord::Add(std::string_view field, bool isText) {
  if (!_First) _Text += ',';
  _First = false;
  AppendCsvField(_Text, field, isText);
}

void AppendCsvRecord(std::string& text, const std::vector<CsvField>& fields) {
  CsvRecord record(text);
  for (const CsvField& field : fields) record.Add(field.text, field.isText);
  record.End();
}

void WriteCsvRecord(std::ostream& out, const std::vector<CsvField>& fields) {
  std::string line;
  AppendCsvRecord(line, fields);
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace dumpconfig
