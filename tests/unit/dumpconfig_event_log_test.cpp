// --event-log over the simulated workstation: the one event each kind of run writes (source,
// type, ID, insert strings), the source released on every path, the failures of each call, and
// inserts the Event Log would refuse cut to its limit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/workstation.h"
#include "platform/win32.h"
#include "tools/dumpconfig/command/run.h"
#include "tools/dumpconfig/eventlog/event_log.h"

namespace {

using namespace dumpconfig;

std::string WriteRules(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

const std::string kVendorRule =
    R"({"Rules": [{"SettingName": "processor.vendor", "Operator": "IsEquals", "DataType": "String",
    "Operand": "AuthenticAMD", "MoreInfoUrl": "https://example.com/", "RemediationStrings": [{"Language": "en_US", "Title": "T", "Description": "D"}]}]})";

TEST(EventLogTest, EachKindOfRunWritesItsOneEventAndReleasesTheSource) {
  const std::string failing = WriteRules("event-failing.json", kVendorRule);
  const std::string bad = WriteRules("event-bad.json", "{\"Rules\": 3}");
  struct Case {
    const char* name;
    std::string requirements;
    std::set<std::string> failOn;
    std::string output;
    int exitCode;
    WORD type;
    DWORD id;
    std::vector<std::u16string> strings;  // empty: checked apart, in `starts`
    std::u16string starts;                // what the last insert starts with
  } cases[] = {
      {"nothing decides",
       "",
       {},
       "",
       0,
       EVENTLOG_INFORMATION_TYPE,
       1000,
       {u"Nothing decided it: no --requirements and no --fail-on."},
       u""},
      {"checks pass",
       "",
       {"memory", "network"},
       "",
       0,
       EVENTLOG_INFORMATION_TYPE,
       1000,
       {u"Judged: the checks memory, network."},
       u""},
      {"a rule fails",
       failing,
       {"memory"},
       "",
       1,
       EVENTLOG_WARNING_TYPE,
       1001,
       {u"1", u"requirement processor.vendor IsEquals AuthenticAMD failed: found GenuineIntel"},
       u""},
      {"a bad rules file", bad, {}, "", 2, EVENTLOG_ERROR_TYPE, 1002, {}, u""},
      {"an unwritable output",
       "",
       {},
       testing::TempDir() + "no-such-folder/report.txt",
       2,
       EVENTLOG_ERROR_TYPE,
       1002,
       {},
       u"cannot write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Workstation machine;
    Options options;
    options.eventLog = true;
    options.requirements = c.requirements;
    options.failOn = c.failOn;
    options.output = c.output;
    std::ostringstream out, err;
    EXPECT_EQ(RunReport(options, out, err), c.exitCode) << err.str();
    ASSERT_EQ(machine.eventLog().events().size(), 1u);
    const sim::Event& event = machine.eventLog().events()[0];
    EXPECT_EQ(event.source, u"dumpconfig");
    EXPECT_EQ(event.type, c.type);
    EXPECT_EQ(event.id, c.id);
    EXPECT_EQ(event.id, EventId(c.type == EVENTLOG_INFORMATION_TYPE ? RunEvent::Passed
                                : c.type == EVENTLOG_WARNING_TYPE   ? RunEvent::Failed
                                                                    : RunEvent::NotReported));
    if (!c.strings.empty()) {
      EXPECT_EQ(event.strings, c.strings);
    } else {
      // The error's reason is the line stderr shows, without the program's name.
      ASSERT_EQ(event.strings.size(), 1u);
      std::string line(event.strings[0].begin(), event.strings[0].end());
      EXPECT_NE(err.str().find("dumpconfig: " + line + "\n"), std::string::npos) << err.str();
      EXPECT_EQ(event.strings[0].compare(0, c.starts.size(), c.starts), 0) << line;
    }
    EXPECT_EQ(machine.ledger().OpenedTotal(sim::Resource::EventSource), 1u);
    EXPECT_EQ(machine.ledger().OpenCount(sim::Resource::EventSource), 0u) << machine.ledger().Describe();
  }
}

TEST(EventLogTest, WithoutTheOptionTheLogIsNotTouched) {
  sim::Workstation machine;
  Options options;
  std::ostringstream out, err;
  EXPECT_EQ(RunReport(options, out, err), 0);
  EXPECT_EQ(machine.Calls(sim::Call::RegisterEventSourceW), 0);
  EXPECT_TRUE(machine.eventLog().events().empty());
}

// A log that cannot be written is one line on stderr; the run's exit code and report stand.
TEST(EventLogTest, EachCallThatFailsIsOneLineAndTheSourceIsReleased) {
  struct Case {
    sim::Call call;
    DWORD error;
    const char* line;
  } cases[] = {
      {sim::Call::RegisterEventSourceW, ERROR_ACCESS_DENIED,
       "dumpconfig: --event-log: the event could not be written: RegisterEventSourceW failed (error 5)\n"},
      {sim::Call::ReportEventW, ERROR_LOG_FILE_FULL,
       "dumpconfig: --event-log: the event could not be written: ReportEventW failed (error 1502)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sim::CallName(c.call));
    sim::Workstation machine;
    machine.Fail(c.call, c.error);
    Options options;
    options.eventLog = true;
    std::ostringstream out, err;
    EXPECT_EQ(RunReport(options, out, err), 0);
    EXPECT_EQ(err.str(), c.line);
    EXPECT_NE(out.str().find("Physical memory"), std::string::npos);
    EXPECT_TRUE(machine.eventLog().events().empty());
    EXPECT_EQ(machine.ledger().OpenCount(sim::Resource::EventSource), 0u) << machine.ledger().Describe();
  }
}

// The simulated ReportEventW refuses an insert over the limit, as Windows does: every insert
// reaches it within the limit, cut at a line end, or between two characters where there is none.
TEST(EventLogTest, InsertsAreCutToTheLimitAtALineEndAndNeverInsideACharacter) {
  const std::string line = "requirement memory.physical_bytes GreaterEquals 8 failed: found 4";
  std::string lines;
  while (lines.size() < kInsertLimit + 100) lines += line + "\r\n";
  // One line of characters outside the BMP (two units each), ending one unit past the limit.
  std::string astral;
  for (std::size_t units = 0; units < kInsertLimit + 1; units += 2) astral += "\xF0\x9F\x98\x80";
  struct Case {
    const char* name;
    std::string insert;
    bool cut;
  } cases[] = {
      {"at the limit", std::string(kInsertLimit, 'x'), false},
      {"lines over the limit", lines, true},
      {"one line of pairs over the limit", astral, true},
      {"bytes that are not UTF-8", "found \xFF\xFE", false},
  };
  const std::u16string kCut = u"\r\n(cut here: the Event Log takes 31839 characters)";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    ASSERT_EQ(WriteRunEvent(RunEvent::Failed, {"1", c.insert}), "");
    ASSERT_EQ(machine.eventLog().events().size(), 1u);
    const std::u16string& text = machine.eventLog().events()[0].strings[1];
    EXPECT_LE(text.size(), kInsertLimit);
    if (!c.cut) {
      EXPECT_EQ(text.find(kCut), std::u16string::npos);
      continue;
    }
    ASSERT_GT(text.size(), kCut.size());
    EXPECT_EQ(text.substr(text.size() - kCut.size()), kCut);
    const std::u16string kept = text.substr(0, text.size() - kCut.size());
    const char16_t last = kept.back();
    EXPECT_FALSE(last >= 0xD800 && last < 0xDC00) << "half a character";
    if (c.insert == lines) {
      EXPECT_EQ(kept.substr(kept.size() - 1), u"4");  // a whole line, without its line end
      EXPECT_GT(kept.size(), kInsertLimit - line.size() - kCut.size() - 2);
    }
  }
  sim::Machine machine;
  ASSERT_EQ(WriteRunEvent(RunEvent::Failed, {"found \xFF"}), "");
  EXPECT_EQ(machine.eventLog().events()[0].strings[0], u"found \\xFF");
}

}  // namespace
