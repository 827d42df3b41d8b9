#include "tools/dumpconfig/fleet/html_page.h"

#include "tools/dumpconfig/fleet/digest.h"
#include "tools/dumpconfig/fleet/page_assets.h"

namespace dumpconfig {

namespace {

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

const char* MarkName(FleetPage::Mark mark) {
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
  return "";
}

// A JSON string that can stand inside the page's data block: no '<' or '>' survives as itself,
// so no text of a report can end the block or open a tag.
void WriteJsonString(std::ostream& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out << '"';
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      out << "\\u00" << kHex[byte >> 4] << kHex[byte & 15];
    } else {
      out << c;
    }
  }
  out << '"';
}

// A judged value, or a marked one, is [text, mark, why].
void WriteValue(std::ostream& out, const FleetPage::Cell& cell, bool judged) {
  judged = judged || cell.mark != FleetPage::Mark::None;
  if (judged) out << '[';
  if (cell.text)
    WriteJsonString(out, *cell.text);
  else
    out << "null";
  if (judged) {
    out << ",\"" << MarkName(cell.mark) << "\",";
    WriteJsonString(out, cell.why);
    out << ']';
  }
}

// "name":"text" pairs, as the fields of an object.
void WriteStrings(std::ostream& out,
                  std::initializer_list<std::pair<const char*, const std::string&>> fields) {
  const char* separator = "";
  for (const auto& [name, text] : fields) {
    out << separator << '"' << name << "\":";
    WriteJsonString(out, text);
    separator = ",";
  }
}

// An array of objects, a line each, whose fields `write` writes.
template <typename Item, typename Write>
void WriteList(std::ostream& out, const std::vector<Item>& items, Write write) {
  out << '[';
  for (std::size_t at = 0; at < items.size(); ++at) {
    out << (at > 0 ? ",\n{" : "\n{");
    write(items[at]);
    out << '}';
  }
  out << ']';
}

void WriteColumn(std::ostream& out, const FleetPage::Column& column) {
  WriteStrings(out, {{"name", column.name}});
  out << ",\"kind\":\"" << KindName(column.kind) << '"';
  if (column.rule) out << ",\"rule\":" << *column.rule;
  if (column.reasons) out << ",\"reasons\":true";
  const bool judged = column.rule || column.reasons;
  out << ",\"values\":[";
  for (std::size_t at = 0; at < column.values.size(); ++at) {
    if (at > 0) out << ',';
    WriteValue(out, column.values[at], judged);
  }
  out << "],\"cells\":[";
  for (std::size_t at = 0; at < column.cells.size(); ++at) {
    if (at > 0) out << ',';
    out << column.cells[at];
  }
  out << ']';
}

// The data block: one field per view, each drawn by the script's renderer of that name.
void WriteData(std::ostream& out, const FleetPage& page) {
  out << "{\"machines\":{\"columns\":";
  WriteList(out, page.columns, [&](const FleetPage::Column& column) { WriteColumn(out, column); });
  out << '}';
  if (!page.rules.empty()) {
    out << ",\n\"rules\":";
    WriteList(out, page.rules, [&](const FleetPage::Rule& rule) {
      WriteStrings(out, {{"label", rule.name}, {"link", rule.link}, {"language", rule.language}});
      out << ",\"passed\":" << rule.passed << ",\"judged\":" << rule.judged;
    });
  }
  if (!page.skipped.empty()) {
    out << ",\n\"skipped\":";
    WriteList(out, page.skipped, [&](const FleetPage::Skipped& file) {
      WriteStrings(out, {{"path", file.path}, {"reason", file.reason}, {"detail", file.detail}});
    });
  }
  if (!page.changes.empty()) {
    out << ",\n\"changes\":{\"columns\":";
    WriteList(out, page.changes, [&](const FleetPage::Column& column) { WriteColumn(out, column); });
    out << '}';
  }
  out << "}\n";
}

// The cell's identity among the column's values: its mark, whether it has a text, the text and
// the remediation's title.
std::string CellKey(const FleetPage::Cell& cell) {
  std::string key(1, static_cast<char>('0' + static_cast<int>(cell.mark)));
  key += cell.text ? '+' : '-';
  if (cell.text) key += std::to_string(cell.text->size()) + ':' + *cell.text;
  key += cell.why;
  return key;
}

}  // namespace

FleetPage::Column::Column(std::string name, Kind kind, std::optional<std::size_t> rule, bool reasons)
    : name(std::move(name)), kind(kind), rule(rule), reasons(reasons) {}

void FleetPage::Column::Add(Cell cell) {
  auto [found, added] = _Index.emplace(CellKey(cell), static_cast<std::uint32_t>(values.size()));
  if (added) values.push_back(std::move(cell));
  cells.push_back(found->second);
}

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
  // The policy lets the page run its own script and apply its own style, each named by its
  // digest, and nothing else: no other script, however it came into the markup, no fetch.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
      << HashSource(kPageScript) << "; style-src " << HashSource(kPageStyle)
      << "; require-trusted-types-for 'script'; base-uri 'none'; form-action 'none'\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << HtmlEscape(page.title) << "</title>\n<style>" << kPageStyle
      << "</style>\n</head>\n<body>\n"
      << "<header>\n<h1><bdi>" << HtmlEscape(page.title) << "</bdi></h1>\n";
  for (const std::string& note : page.notes)
    out << "<p class=\"note\"><bdi>" << HtmlEscape(note) << "</bdi></p>\n";
  out << "</header>\n<main>\n<noscript><p>The table of machines is drawn by the page's "
         "script.</p></noscript>\n"
      << "</main>\n<script type=\"application/json\" id=\"data\">";
  WriteData(out, page);
  out << "</script>\n<script>" << kPageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace dumpconfig
