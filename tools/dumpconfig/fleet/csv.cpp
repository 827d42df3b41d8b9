#include "tools/dumpconfig/fleet/csv.h"

#include <algorithm>

namespace dumpconfig {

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

std::string CsvEscape(const CsvField& field) {
  std::string text;
  AppendCsvField(text, field.text, field.isText);
  return text;
}

void WriteCsvRecord(std::ostream& out, const std::vector<CsvField>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    AppendCsvField(line, fields[i].text, fields[i].isText);
  }
  line += "\r\n";
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
}

}  // namespace dumpconfig
