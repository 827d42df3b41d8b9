#include "tools/dumpconfig/fleet/csv.h"

namespace dumpconfig {

std::string CsvEscape(const CsvField& field) {
  std::string text;
  if (field.isText && !field.text.empty() &&
      std::string_view("=+-@\t\r").find(field.text.front()) != std::string_view::npos)
    text = "'";
  text += field.text;
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void WriteCsvRecord(std::ostream& out, const std::vector<CsvField>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out << ',';
    out << CsvEscape(fields[i]);
  }
  out << "\r\n";
}

}  // namespace dumpconfig
