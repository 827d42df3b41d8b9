#include "report.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace dumpconfig {

std::string Latin1ToUtf8(const char* text) {
  std::string utf8;
  for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text); *byte != 0; ++byte) {
    if (*byte < 0x80) {
      utf8.push_back(static_cast<char>(*byte));
    } else {
      utf8.push_back(static_cast<char>(0xC0 | (*byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (*byte & 0x3F)));
    }
  }
  return utf8;
}

std::string Text(const QORUnicodeString& text) { return Latin1ToUtf8(text.ConvertToChar()); }

std::string DateText(const QORUnicodeString& date) {
  std::string text = Text(date);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

namespace {
// Labels line up across sections unless one is longer.
constexpr std::size_t kLabelWidth = 20;

std::string Shown(const Json& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : value.dump();
}
}  // namespace

void Report::Section(const std::string& key, const std::string& title) {
  _Current = key;
  _Document[key] = Json::object();
  _Blocks.push_back(Block{title, {}, {}});
}

void Report::Field(const std::string& key, const std::string& label, const Json& value,
                   const std::string& shown) {
  _Document[_Current][key] = value;
  _Blocks.back().lines.push_back(Line{label, shown.empty() ? Shown(value) : shown});
}

void Report::Status(const std::string& key, const std::string& label, int value, const std::string& meaning) {
  Field(key, label, value, std::to_string(value) + " (" + meaning + ")");
}

void Report::Table(const std::string& key, std::vector<Column> columns, std::vector<Json> rows) {
  _Document[_Current][key] = rows;
  _Blocks.back().tables.push_back(TableBlock{std::move(columns), std::move(rows)});
}

bool Report::Passed(const std::string& name) const {
  auto found = _Checks.find(name);
  return found == _Checks.end() || found->second;
}

void Report::WriteText(std::ostream& out) const {
  for (const Block& block : _Blocks) {
    out << block.title << "\n";
    std::size_t width = kLabelWidth;
    for (const Line& line : block.lines) width = std::max(width, line.label.size());
    for (const Line& line : block.lines)
      out << "  " << std::left << std::setw(static_cast<int>(width)) << line.label << "  " << line.shown
          << "\n";
    for (const TableBlock& table : block.tables) {
      std::vector<std::size_t> widths;
      for (const Column& column : table.columns) {
        std::size_t w = column.header.size();
        for (const Json& row : table.rows) w = std::max(w, Shown(row.value(column.key, Json())).size());
        widths.push_back(w);
      }
      auto writeRow = [&](auto cell) {
        std::ostringstream row;
        row << " ";
        for (std::size_t i = 0; i < table.columns.size(); ++i)
          row << " " << std::left << std::setw(static_cast<int>(widths[i])) << cell(i);
        std::string text = row.str();
        out << text.substr(0, text.find_last_not_of(' ') + 1) << "\n";
      };
      writeRow([&](std::size_t i) { return table.columns[i].header; });
      for (const Json& row : table.rows)
        writeRow([&](std::size_t i) { return Shown(row.value(table.columns[i].key, Json())); });
      if (table.rows.empty()) out << "  (none)\n";
    }
    out << "\n";
  }
}

void Report::WriteJson(std::ostream& out) const { out << _Document.dump(2) << "\n"; }

}  // namespace dumpconfig
