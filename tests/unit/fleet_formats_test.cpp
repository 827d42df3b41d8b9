// The rules of the fleet formats that no parser test would single out: CSV quoting, Prometheus
// names and escapes, HTML escapes. The formats as a whole are read back by real parsers in the
// fleet tests.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/html_page.h"
#include "tools/dumpconfig/fleet/prometheus.h"

namespace {

TEST(FleetCsv, FieldsAreQuotedAsTheRfcSays) {
  const struct {
    dumpconfig::CsvField field;
    const char* written;
  } cases[] = {
      {{"plain", true}, "plain"},
      {{"", true}, ""},
      {{"a,b", true}, "\"a,b\""},
      {{"say \"hi\"", true}, "\"say \"\"hi\"\"\""},
      {{"two\nlines", true}, "\"two\nlines\""},
      {{"cr\r", true}, "\"cr\r\""},
      {{" spaced ", true}, " spaced "},
      {{"caf\xc3\xa9", true}, "caf\xc3\xa9"},
      // A text that a spreadsheet would run as a formula is shown as text.
      {{"=HYPERLINK(\"x\")", true}, "\"'=HYPERLINK(\"\"x\"\")\""},
      {{"+1", true}, "'+1"},
      {{"@SUM(A1)", true}, "'@SUM(A1)"},
      {{"-2", true}, "'-2"},
      // Figures stay figures.
      {{"-2", false}, "-2"},
      {{"1.5", false}, "1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpconfig::CsvEscape(c.field), c.written) << c.field.text;
  std::ostringstream out;
  dumpconfig::WriteCsvRecord(out, {{"a", true}, {"b,c", true}, {"", false}});
  EXPECT_EQ(out.str(), "a,\"b,c\",\r\n");
}

// Spreadsheets and appended files find a setting by its place: the header of an earlier release
// (csv_header_pinned.csv) is where it was, every fact of a section has one column, and a new one
// can only come after.
TEST(FleetCsv, ColumnsKeepTheirPlacesAndEveryFactHasOne) {
  std::ifstream file(CSV_HEADER_PINNED);
  std::string pinned;
  ASSERT_TRUE(std::getline(file, pinned)) << CSV_HEADER_PINNED;
  std::ostringstream out;
  dumpconfig::WriteCsvHeader(nullptr, out);
  const std::string header = out.str().substr(0, out.str().size() - 2);  // without its CRLF
  EXPECT_EQ(header.substr(0, pinned.size()), pinned) << "a column moved: append new ones to csv_columns.inc";
  EXPECT_TRUE(header.size() == pinned.size() || header[pinned.size()] == ',') << header;

  std::map<std::string, int> columns;
  for (const dumpconfig::Column& column : dumpconfig::FixedColumns()) ++columns[column.name];
  EXPECT_EQ(dumpconfig::FixedColumns().size(), dumpconfig::kCsvColumns.size())
      << "csv_columns.inc names a setting that is no fact of a section";
  for (const dumpconfig::Section& section : dumpconfig::kSections)
    for (const dumpconfig::Fact& fact : section.facts) {
      const std::string name = dumpconfig::SettingName(section, nullptr, fact, "");
      EXPECT_EQ(columns[name], 1) << name << ": append it once to csv_columns.inc";
    }
}

TEST(FleetPrometheus, NamesEscapesAndValues) {
  const struct {
    const char* text;
    bool metric;
    const char* name;
  } names[] = {
      {"dumpconfig_memory.physical_bytes", true, "dumpconfig_memory_physical_bytes"},
      {"Processor.Clock-MHz", true, "processor_clock_mhz"},
      {"file.msvcp60.dll..date", true, "file_msvcp60_dll_date"},
      {"9lives", true, "_9lives"},
      {"a:b", true, "a:b"},
      {"a:b", false, "a_b"},
      {"__reserved", false, "_reserved"},
      {"\xce\xb1", false, "_"},
  };
  for (const auto& c : names) EXPECT_EQ(dumpconfig::PrometheusName(c.text, c.metric), c.name) << c.text;
  EXPECT_EQ(dumpconfig::PrometheusLabelValue("a\\b\"c\nd\xc3\xa9"), "a\\\\b\\\"c\\nd\xc3\xa9");
  EXPECT_EQ(dumpconfig::PrometheusHelp("a\\b\"c\nd"), "a\\\\b\"c\\nd");
  EXPECT_EQ(dumpconfig::PrometheusValue(std::int64_t{9007199254740993}), "9007199254740993");
  EXPECT_EQ(dumpconfig::PrometheusValue(8192.5), "8192.5");
  EXPECT_EQ(dumpconfig::PrometheusValue(0.1), "0.1");
  EXPECT_EQ(dumpconfig::PrometheusValue(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(dumpconfig::PrometheusValue(-std::numeric_limits<double>::infinity()), "-Inf");
}

TEST(FleetPrometheus, SamplesOfAFamilyStayTogetherAndAppearOnce) {
  dumpconfig::PrometheusGauges gauges;
  gauges.Add("dumpconfig_file_date_seconds", "Time of the file", {{"file", "a.dll"}}, "1");
  gauges.Add("dumpconfig_memory_bytes", "Memory", {}, "2");
  gauges.Add("dumpconfig_file_date_seconds", "ignored", {{"File", "b.dll"}}, "3");
  gauges.Add("dumpconfig_file_date_seconds", "ignored", {{"file", "a.dll"}}, "4");
  std::ostringstream out;
  gauges.Write(out);
  EXPECT_EQ(out.str(),
            "# HELP dumpconfig_file_date_seconds Time of the file\n"
            "# TYPE dumpconfig_file_date_seconds gauge\n"
            "dumpconfig_file_date_seconds{file=\"a.dll\"} 1\n"
            "dumpconfig_file_date_seconds{file=\"b.dll\"} 3\n"
            "# HELP dumpconfig_memory_bytes Memory\n"
            "# TYPE dumpconfig_memory_bytes gauge\n"
            "dumpconfig_memory_bytes 2\n");
}

TEST(FleetHtml, MachineTextsCannotBecomeMarkup) {
  EXPECT_EQ(dumpconfig::HtmlEscape("<script>a&b</script>\"'"),
            "&lt;script&gt;a&amp;b&lt;/script&gt;&quot;&#39;");
  dumpconfig::FleetPage page;
  page.title = "</title><script>alert(1)</script>";
  page.columns = {{"host", dumpconfig::FleetPage::Kind::Text}};
  page.rows = {{{"<img src=x onerror=alert(1)>", dumpconfig::FleetPage::Mark::None}}};
  page.rules = {{"<b>rule</b>", 1, 2}};
  std::ostringstream out;
  dumpconfig::WriteHtmlPage(out, page);
  const std::string html = out.str();
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_NE(html.find("default-src 'none'"), std::string::npos);
}

}  // namespace
