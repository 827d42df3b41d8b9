// Comma-separated values as RFC 4180 has them: CRLF after each record, a field quoted when it
// holds a comma, a quote, CR or LF, and quotes inside doubled. Text is passed through as UTF-8.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

struct CsvField {
  std::string text;
  // A text from the machine, as opposed to a figure: when it starts like a spreadsheet formula
  // (=, +, -, @, tab, CR) it is written after an apostrophe, so that opening the file shows the
  // text and never evaluates it.
  bool isText = false;
};

std::string CsvEscape(const CsvField& field);

// One record, added at the end of a text: its fields, then End for the CRLF.
class CsvRecord {
 public:
  explicit CsvRecord(std::string& text) : _Text(text) {}
  void Add(std::string_view field, bool isText);
  void End() { _Text += "\r\n"; }

 private:
  std::string& _Text;
  bool _First = true;
};
void AppendCsvRecord(std::string& text, const std::vector<CsvField>& fields);
void WriteCsvRecord(std::ostream& out, const std::vector<CsvField>& fields);

}  // namespace dumpconfig
