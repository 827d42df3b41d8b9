// The dumpconfig report: sections of labelled figures and tables, written as text or as one
// JSON document from the same content.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "QORDumpConfig.h"

namespace dumpconfig {

using Json = nlohmann::ordered_json;

// The module's 8-bit texts are Latin-1; the report speaks UTF-8.
std::string Text(const QORUnicodeString& text);
std::string Latin1ToUtf8(const char* text);
// A ctime date without the line feed it ends in.
std::string DateText(const QORUnicodeString& date);

class Report {
 public:
  struct Column {
    std::string key;
    std::string header;
  };

  // Starts a section: its title in the text, its key in the JSON document.
  void Section(const std::string& key, const std::string& title);
  // A figure of the current section; `shown` is its text form when that differs from the value.
  void Field(const std::string& key, const std::string& label, const Json& value,
             const std::string& shown = "");
  // A status: its number in the JSON document, the number and its meaning in the text.
  void Status(const std::string& key, const std::string& label, int value, const std::string& meaning);
  // A table of the current section, one JSON object per row.
  void Table(const std::string& key, std::vector<Column> columns, std::vector<Json> rows);
  // The outcome of a check that --fail-on can name.
  void Check(const std::string& name, bool passed) { _Checks[name] = passed; }
  bool Passed(const std::string& name) const;

  void WriteText(std::ostream& out) const;
  void WriteJson(std::ostream& out) const;

 private:
  struct Line {
    std::string label;
    std::string shown;
  };
  struct TableBlock {
    std::vector<Column> columns;
    std::vector<Json> rows;
  };
  struct Block {
    std::string title;
    std::vector<Line> lines;
    std::vector<TableBlock> tables;
  };
  std::vector<Block> _Blocks;
  Json _Document = Json::object();
  std::string _Current;
  std::map<std::string, bool> _Checks;
};

}  // namespace dumpconfig
