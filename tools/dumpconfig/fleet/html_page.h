// The fleet as one self-contained web page: a table of machines that sorts by any column and
// filters by text, a chart of how many machines pass each rule, each failing machine's reasons,
// the files that were skipped and, with changes, a table of them that sorts and filters alike.
// The page holds its data once, as one JSON block its script draws from (only the rows in sight
// are in the document); its policy runs that script alone, named by its digest, and forbids
// fetching anything when it is opened.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace dumpconfig {

struct FleetPage {
  enum class Kind { Text, Number, Version };  // how a column sorts
  enum class Mark { None, Pass, Fail, NotReported, Changed };
  struct Cell {
    Cell(std::optional<std::string> text, Mark mark = Mark::None, std::string why = {})
        : text(std::move(text)), mark(mark), why(std::move(why)) {}
    std::optional<std::string> text;  // none: not reported
    Mark mark;
    std::string why;  // a failed rule's remediation title
  };
  // A column holds each distinct cell once and, per row, which one is its.
  class Column {
   public:
    Column(std::string name, Kind kind, std::optional<std::size_t> rule = std::nullopt, bool reasons = false);
    void Add(Cell cell);

    std::string name;
    Kind kind;
    std::optional<std::size_t> rule;  // the rule it judges
    bool reasons;                     // a failing cell opens the machine's failed rules
    std::vector<Cell> values;
    std::vector<std::uint32_t> cells;  // one per row: a machine, or a change

   private:
    std::unordered_map<std::string, std::uint32_t> _Index;
  };
  struct Rule {
    std::string name;
    std::string link;      // its page, shown as a link when it is a web address
    std::string language;  // of its remediation texts
    std::size_t passed = 0;
    std::size_t judged = 0;
  };
  struct Skipped {
    std::string path, reason, detail;
  };

  std::string title;
  std::vector<std::string> notes;  // lines under the title: what was read, what was skipped
  std::vector<Column> columns;     // the machines, column by column
  std::vector<Rule> rules;         // the chart; none, no chart
  std::vector<Skipped> skipped;
  std::vector<Column> changes;  // with changes: the changes, column by column; none, no view
};

void WriteHtmlPage(std::ostream& out, const FleetPage& page);

// Text made safe to stand in an HTML element or a quoted attribute.
std::string HtmlEscape(const std::string& text);

}  // namespace dumpconfig
