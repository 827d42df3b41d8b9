// The fleet as one self-contained web page: a table of machines that sorts by any column and
// filters by text, and a chart of how many machines pass each rule. Everything the page shows is
// inside the file; its policy forbids fetching anything when it is opened.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dumpconfig {

struct FleetPage {
  enum class Kind { Text, Number, Version };  // how a column sorts
  enum class Mark { None, Pass, Fail, NotReported, Changed };
  struct Column {
    std::string name;
    Kind kind = Kind::Text;
  };
  struct Cell {
    std::string text;
    Mark mark = Mark::None;
  };
  struct Rule {
    std::string name;
    std::size_t passed = 0;
    std::size_t judged = 0;
  };

  std::string title;
  std::vector<std::string> notes;  // lines under the title: what was read, what was skipped
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;  // one per machine, a cell per column
  std::vector<Rule> rules;              // the chart; none, no chart
  // With changes: the changes view, a table of its own that sorts and filters as the machines do.
  bool changesShown = false;
  std::vector<Column> changeColumns;
  std::vector<std::vector<Cell>> changes;  // one per change
};

void WriteHtmlPage(std::ostream& out, const FleetPage& page);

// Text made safe to stand in an HTML element or a quoted attribute.
std::string HtmlEscape(const std::string& text);

}  // namespace dumpconfig
