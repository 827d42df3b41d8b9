// A workbook of one sheet in the Office Open XML form (.xlsx) that spreadsheets open with each
// cell's type as written: a text stays the text it is ("4.10" is no number 4.1, a host name keeps
// its letters), a number is a number. The parts are stored in a ZIP without compression.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dumpconfig {

struct XlsxCell {
  enum class Kind { Text, Number, Boolean };
  std::string text;  // UTF-8; a number as its digits, a boolean as "true" or "false"
  Kind kind = Kind::Text;
};

// The rows, the first the header, as the sheet "report"; an empty text is an empty cell.
void WriteXlsx(const std::vector<std::vector<XlsxCell>>& rows, std::ostream& out);

}  // namespace dumpconfig
