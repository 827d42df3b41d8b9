#include "tools/dumpconfig/fleet/html_page.h"

namespace dumpconfig {

namespace {

constexpr const char* kStyle = R"(
body { font: 14px system-ui, sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; margin: 0 0 .3em; }
h2 { font-size: 1.1em; margin: 1em 0 .3em; }
p.note { margin: .1em 0; color: #555; }
#chart { margin: 1em 0; }
#chart text { font-size: 12px; fill: #222; }
.bar-pass { fill: #3a9a4a; } .bar-fail { fill: #c94a3f; }
.controls { margin: .8em 0; }
.controls input { width: 22em; padding: .3em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: .2em .5em; white-space: nowrap; }
th { background: #f0f0f0; position: sticky; top: 0; }
th button { font: inherit; font-weight: bold; background: none; border: 0; cursor: pointer; padding: 0; }
th[aria-sort=ascending] button::after { content: " \25B2"; }
th[aria-sort=descending] button::after { content: " \25BC"; }
td.num { text-align: right; }
td.pass { background: #dcf2dc; } td.fail { background: #f8d3cf; } td.missing { background: #eee; font-style: italic; }
td.changed { background: #fbe8b0; font-weight: bold; }
)";

// Sorting and filtering of each table (the machines, the changes); the rows are in the page
// already, so it reads without the script too.
constexpr const char* kScript = R"(
function sortableTable(table, filter, shown, noun) {
  'use strict';
  var body = table.tBodies[0];
  var rows = Array.prototype.slice.call(body.rows);
  var headers = Array.prototype.slice.call(table.tHead.rows[0].cells);
  // Host names sort as people read them: ws-9 before ws-10, case aside.
  var collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
  var texts = rows.map(function (row) {
    return Array.prototype.map.call(row.cells, function (cell) { return cell.textContent.toLowerCase(); });
  });
  rows.forEach(function (row, i) { row.dataset.index = i; });

  function parts(text) {
    var found = text.match(/\d+/g);
    return found ? found.map(Number) : null;
  }
  function key(kind, text) {
    if (text === '') return null;
    if (kind === 'number') { var n = Number(text); return isNaN(n) ? null : n; }
    if (kind === 'version') return parts(text);
    return text;
  }
  function compare(kind, a, b) {
    if (kind === 'number') return a - b;
    if (kind === 'version') {
      for (var i = 0; i < Math.max(a.length, b.length); i++) {
        var d = (a[i] || 0) - (b[i] || 0);
        if (d !== 0) return d;
      }
      return 0;
    }
    return collator.compare(a, b);
  }
  function sortBy(column) {
    var header = headers[column];
    var kind = header.dataset.kind;
    var direction = header.getAttribute('aria-sort') === 'ascending' ? -1 : 1;
    headers.forEach(function (h) { h.removeAttribute('aria-sort'); });
    header.setAttribute('aria-sort', direction === 1 ? 'ascending' : 'descending');
    var keyed = rows.map(function (row) {
      return { row: row, key: key(kind, row.cells[column].textContent), index: Number(row.dataset.index) };
    });
    keyed.sort(function (x, y) {
      // Cells without a value stay last in either direction.
      if (x.key === null || y.key === null) {
        if (x.key === y.key) return x.index - y.index;
        return x.key === null ? 1 : -1;
      }
      return direction * compare(kind, x.key, y.key) || x.index - y.index;
    });
    var ordered = document.createDocumentFragment();
    keyed.forEach(function (k) { ordered.appendChild(k.row); });
    body.appendChild(ordered);
  }
  function applyFilter() {
    var needle = filter.value.trim().toLowerCase();
    var count = 0;
    rows.forEach(function (row, i) {
      var match = needle === '' || texts[i].some(function (t) { return t.indexOf(needle) >= 0; });
      row.hidden = !match;
      if (match) count++;
    });
    shown.textContent = count + ' of ' + rows.length + ' ' + noun + ' shown';
  }
  headers.forEach(function (header, i) {
    header.querySelector('button').addEventListener('click', function () { sortBy(i); });
  });
  ['input', 'change', 'search'].forEach(function (event) { filter.addEventListener(event, applyFilter); });
  applyFilter();
}
sortableTable(document.getElementById('fleet'), document.getElementById('filter'),
              document.getElementById('shown'), 'machines');
if (document.getElementById('changes'))
  sortableTable(document.getElementById('changes'), document.getElementById('changes-filter'),
                document.getElementById('changes-shown'), 'changes');
)";

const char* KindName(FleetPage::Kind kind) {
  switch (kind) {
    case FleetPage::Kind::Number:
      return "number";
    case FleetPage::Kind::Version:
      return "version";
    case FleetPage::Kind::Text:
      break;
  }
  return "text";
}

const char* MarkClass(FleetPage::Mark mark) {
  switch (mark) {
    case FleetPage::Mark::Pass:
      return "pass";
    case FleetPage::Mark::Fail:
      return "fail";
    case FleetPage::Mark::NotReported:
      return "missing";
    case FleetPage::Mark::Changed:
      return "changed";
    case FleetPage::Mark::None:
      break;
  }
  return nullptr;
}

// The chart: one bar per rule, its passing part green and its failing part red.
void WriteChart(std::ostream& out, const std::vector<FleetPage::Rule>& rules) {
  constexpr int kLabelWidth = 360, kBarWidth = 300, kRowHeight = 22, kCountWidth = 170;
  const int height = static_cast<int>(rules.size()) * kRowHeight + 4;
  out << "<svg id=\"chart\" role=\"img\" aria-label=\"Machines passing each rule\" width=\""
      << kLabelWidth + kBarWidth + kCountWidth << "\" height=\"" << height << "\">\n";
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const FleetPage::Rule& rule = rules[i];
    const int y = static_cast<int>(i) * kRowHeight;
    const int passWidth = rule.judged == 0 ? 0 : static_cast<int>(kBarWidth * rule.passed / rule.judged);
    out << "<g class=\"rule\"><text x=\"0\" y=\"" << y + 15 << "\">" << HtmlEscape(rule.name) << "</text>"
        << "<rect class=\"bar-pass\" x=\"" << kLabelWidth << "\" y=\"" << y + 3 << "\" width=\"" << passWidth
        << "\" height=\"16\"/>"
        << "<rect class=\"bar-fail\" x=\"" << kLabelWidth + passWidth << "\" y=\"" << y + 3 << "\" width=\""
        << kBarWidth - passWidth << "\" height=\"16\"/>"
        << "<text x=\"" << kLabelWidth + kBarWidth + 8 << "\" y=\"" << y + 15 << "\">" << rule.passed
        << " of " << rule.judged << " pass</text></g>\n";
  }
  out << "</svg>\n";
}

// A table with its filter field: a header button per column, a row per entry.
void WriteTable(std::ostream& out, const char* id, const char* filter, const char* shown,
                const char* placeholder, const std::vector<FleetPage::Column>& columns,
                const std::vector<std::vector<FleetPage::Cell>>& rows) {
  out << "<div class=\"controls\"><input id=\"" << filter << "\" type=\"search\" placeholder=\""
      << placeholder << "\" aria-label=\"" << placeholder << "\"> <span id=\"" << shown
      << "\"></span></div>\n"
      << "<table id=\"" << id << "\">\n<thead><tr>";
  for (const FleetPage::Column& column : columns)
    out << "<th data-kind=\"" << KindName(column.kind) << "\"><button type=\"button\">"
        << HtmlEscape(column.name) << "</button></th>";
  out << "</tr></thead>\n<tbody>\n";
  for (const auto& row : rows) {
    out << "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i) {
      const char* mark = MarkClass(row[i].mark);
      const bool number = i < columns.size() && columns[i].kind == FleetPage::Kind::Number;
      out << "<td";
      if (mark != nullptr || number)
        out << " class=\"" << (mark != nullptr ? mark : "") << (mark != nullptr && number ? " " : "")
            << (number ? "num" : "") << "\"";
      out << ">" << HtmlEscape(row[i].text) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

void WriteHtmlPage(std::ostream& out, const FleetPage& page) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'unsafe-inline'; "
         "script-src 'unsafe-inline'\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << HtmlEscape(page.title) << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n"
      << "<h1>" << HtmlEscape(page.title) << "</h1>\n";
  for (const std::string& note : page.notes) out << "<p class=\"note\">" << HtmlEscape(note) << "</p>\n";
  if (!page.rules.empty()) {
    out << "<h2>Machines passing each rule</h2>\n";
    WriteChart(out, page.rules);
  }
  WriteTable(out, "fleet", "filter", "shown", "Filter machines", page.columns, page.rows);
  if (page.changesShown) {
    out << "<h2>Changes</h2>\n";
    WriteTable(out, "changes", "changes-filter", "changes-shown", "Filter changes", page.changeColumns,
               page.changes);
  }
  out << "<script>" << kScript << "</script>\n</body>\n</html>\n";
}

}  // namespace dumpconfig
