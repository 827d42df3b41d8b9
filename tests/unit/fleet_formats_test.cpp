// The rules of the fleet formats that no parser test would single out: CSV quoting, Prometheus
// names and escapes, HTML escapes. The formats as a whole are read back by real parsers in the
// fleet tests.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/digest.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/html_page.h"
#include "tools/dumpconfig/fleet/prometheus.h"

namespace {

// Each test feeds small inputs to one of the fleet's output helpers and compares the exact text
// that comes back, so a change of a single byte fails. Most go through a table of cases checked in
// a loop, with the input or a label printed on failure to tell which row broke. The CSV tests come
// first, then Prometheus, HTML and the digest behind the page's script policy. No test depends on
// another; the only outside input is the pinned CSV header.
TEST(FleetCsv, FieldsAreQuotedAsTheRfcSays) {
  const struct {
    // The flag beside the text marks it as text rather than a figure, and only text gets the
    // formula guard: "-2" becomes '-2 with true and stays -2 with false.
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
  // The apostrophe goes on before the quoting, so it lands inside the quotes when a formula also
  // holds a quote or comma. Leading and trailing spaces alone call for no quotes.
  for (const auto& c : cases) EXPECT_EQ(dumpconfig::CsvEscape(c.field), c.written) << c.field.text;
  std::ostringstream out;
  dumpconfig::WriteCsvRecord(out, {{"a", true}, {"b,c", true}, {"", false}});
  // An empty last field still leaves its comma, so the record keeps three fields, and the line
  // ends in CRLF.
  EXPECT_EQ(out.str(), "a,\"b,c\",\r\n");
}

// A figure with a fraction has three decimals, rounded from its exact binary value (ties to
// even), whatever its size: a megabyte count near the largest double keeps all its digits.
TEST(FleetCsv, FractionsHaveThreeExactlyRoundedDecimals) {
  // 2.0625 is exact in binary, a true tie, and goes to the even 2.062. 1.0005 has no exact double;
  // the nearest lies just below, so it gives 1.000 and not 1.001. Negative zero keeps its sign.
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {0.0, "0.000"},        {-0.0, "-0.000"},  {8192.0, "8192.000"}, {1.0005, "1.000"},
      {2.0625, "2.062"},     {2.0635, "2.063"}, {0.0004999, "0.000"}, {1234567.8915, "1234567.891"},
      {-12.3456, "-12.346"},
  };
  for (const auto& c : cases) EXPECT_EQ(dumpconfig::Plain(c.value), c.written) << c.value;
  const std::string largest = dumpconfig::Plain(std::numeric_limits<double>::max());
  // The largest double has 309 digits before the point; the point and three decimals make 313.
  EXPECT_EQ(largest.size(), 313u);
  EXPECT_EQ(largest.substr(0, 17), "17976931348623157");
  EXPECT_EQ(largest.substr(309), ".000");
}

// A time as ISO 8601 in UTC, at the edges of the years of four digits and beyond them.
TEST(FleetCsv, TimesAreIsoTextAtEveryYear) {
  // Second -1 must fall in the day before the epoch, which takes division rounding down, not
  // toward zero. Before year 0 the sign counts toward the width of four, giving -001, and after
  // 9999 the year simply grows.
  const struct {
    std::int64_t seconds;
    const char* written;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      {1798070399, "2026-12-23T23:59:59Z"},
      {-62167219200, "0000-01-01T00:00:00Z"},
      {-62167219201, "-001-12-31T23:59:59Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
      {253402300800, "10000-01-01T00:00:00Z"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dumpconfig::IsoText(dumpconfig::DateTime{c.seconds}), c.written) << c.seconds;
}

// Spreadsheets and appended files find a setting by its place: the header of an earlier release
// (csv_header_pinned.csv) is where it was, every fact of a section has one column, and a new one
// can only come after.
TEST(FleetCsv, ColumnsKeepTheirPlacesAndEveryFactHasOne) {
  std::ifstream file(CSV_HEADER_PINNED);
  std::string pinned;
  // Stop here if the file can't be read: pinned would stay empty, and an empty prefix matches any
  // header.
  ASSERT_TRUE(std::getline(file, pinned)) << CSV_HEADER_PINNED;
  std::ostringstream out;
  dumpconfig::WriteCsvHeader(nullptr, out);
  const std::string header = out.str().substr(0, out.str().size() - 2);  // without its CRLF
  EXPECT_EQ(header.substr(0, pinned.size()), pinned) << "a column moved: append new ones to csv_columns.inc";
  // A matching prefix is not enough: a last pinned column "date" would also match a renamed
  // "date_utc". The next character must therefore be a comma, unless the header ends there.
  EXPECT_TRUE(header.size() == pinned.size() || header[pinned.size()] == ',') << header;

  std::map<std::string, int> columns;
  for (const dumpconfig::Column& column : dumpconfig::FixedColumns()) ++columns[column.name];
  EXPECT_EQ(dumpconfig::FixedColumns().size(), dumpconfig::kCsvColumns.size())
      << "csv_columns.inc names a setting that is no fact of a section";
  for (const dumpconfig::Section& section : dumpconfig::kSections)
    for (const dumpconfig::Fact& fact : section.facts) {
      const std::string name = dumpconfig::SettingName(section, nullptr, fact, "");
      // A name without a column reads as 0 from the map and a doubled one as 2, so both fail here.
      EXPECT_EQ(columns[name], 1) << name << ": append it once to csv_columns.inc";
    }
}

TEST(FleetPrometheus, NamesEscapesAndValues) {
  // Upper case is lowered and a run of characters that don't fit becomes one underscore: ".."
  // gives one, and so do the two bytes of a Greek letter. A colon survives only in metric names. A
  // leading digit gets an underscore before it, and a label loses its double underscore, which
  // Prometheus reserves for itself.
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
  // Help text is not written between quotes, so a quote stays as it is, unlike in a label value.
  EXPECT_EQ(dumpconfig::PrometheusHelp("a\\b\"c\nd"), "a\\\\b\"c\\nd");
  // This is 2^53 + 1, which a double can't hold; going through one would print ...992.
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
  // The label name is folded to lower case, and the family keeps the help text it was first given.
  gauges.Add("dumpconfig_file_date_seconds", "ignored", {{"File", "b.dll"}}, "3");
  // Same family and same labels as the first sample: the value 1 stays and 4 is dropped, since a
  // scrape may not hold one series twice.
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
  page.notes = {"<b>note</b>"};
  page.columns.emplace_back("</script><script>alert(1)</script>", dumpconfig::FleetPage::Kind::Text);
  page.columns[0].Add({"</script><img src=x onerror=alert(1)>"});
  page.rules = {{"<b>rule</b>", "<!--", "en-US", 1, 2}};
  // A quote, a backslash and a control byte, the three things a JSON string can't hold bare; the
  // last check looks for their escaped form.
  page.skipped = {{"<p>.json", "torn", "\"\\\x01"}};
  std::ostringstream out;
  dumpconfig::WriteHtmlPage(out, page);
  const std::string html = out.str();
  for (const char* markup : {"<script>alert", "<img", "<b>", "<p>.json", "<!--", "\x01"}) {
    SCOPED_TRACE(markup);
    EXPECT_EQ(html.find(markup), std::string::npos);
  }
  // The data block and the page's script are the only scripts, and only that script may run.
  std::size_t ends = 0;
  for (std::size_t at = 0; (at = html.find("</script>", at)) != std::string::npos; ++at) ++ends;
  // A browser ends a script at the first closing tag, even inside a JSON string, so a third one
  // would mean a machine's text had broken out.
  EXPECT_EQ(ends, 2u);
  EXPECT_NE(html.find("default-src 'none'; script-src 'sha256-"), std::string::npos);
  EXPECT_EQ(html.find("unsafe-inline"), std::string::npos);
  EXPECT_NE(html.find(R"("\"\\\u0001")"), std::string::npos);
}

TEST(FleetHtml, AColumnHoldsEachDistinctCellOnce) {
  using Mark = dumpconfig::FleetPage::Mark;
  dumpconfig::FleetPage::Column column("memory", dumpconfig::FleetPage::Kind::Number, 0);
  // Only the first cell names its type; the list's element type is deduced from it, which lets the
  // others be bare braces.
  for (const dumpconfig::FleetPage::Cell& cell : {dumpconfig::FleetPage::Cell{"8", Mark::Pass},
                                                  {"8", Mark::Pass},
                                                  {"", Mark::Pass},
                                                  {std::nullopt, Mark::Pass},
                                                  {"8", Mark::Fail, "Add memory"},
                                                  {"8", Mark::Fail},
                                                  {std::nullopt, Mark::NotReported},
                                                  {"8", Mark::Pass}})
    column.Add(cell);
  // Cells are the same only if text, mark and reason all agree: "8" failing with a reason is 3,
  // without one 4. An empty text (1) differs from no text (2), and the last cell finds 0 again.
  EXPECT_EQ(column.cells, (std::vector<std::uint32_t>{0, 0, 1, 2, 3, 4, 5, 0}));
  ASSERT_EQ(column.values.size(), 6u);
  EXPECT_EQ(column.values[3].why, "Add memory");
}

TEST(Digest, Sha256AndBase64OfKnownTexts) {
  // Lengths either side of the padding's boundaries: the tail fits in one block below 56 bytes.
  const struct {
    // Padding adds one byte and an eight-byte length: 55 + 9 fills a block of 64 exactly, while 56
    // spills into a second. 119 is a full block plus a tail of 55.
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    std::string hex;
    for (std::uint8_t byte : dumpconfig::Sha256(c.text)) {
      hex += "0123456789abcdef"[byte >> 4];
      hex += "0123456789abcdef"[byte & 15];
    }
    EXPECT_EQ(hex, c.digest);
  }
  const auto* foo = reinterpret_cast<const std::uint8_t*>("foo");
  // One, two and three bytes cover each padding: two equals signs, one, none.
  EXPECT_EQ(dumpconfig::Base64(foo, 1) + dumpconfig::Base64(foo, 2) + dumpconfig::Base64(foo, 3),
            "Zg==Zm8=Zm9v");
  // The Base64 is of the 32 raw digest bytes, not of their hex text, and the single quotes belong
  // to the policy's syntax.
  EXPECT_EQ(dumpconfig::HashSource("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

}  // namespace
