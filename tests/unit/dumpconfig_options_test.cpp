// dumpconfig's command line over the simulated workstation: each usage error's message, the
// names --probe and --probe-list refuse, --fail-on's lists, the help, and arguments as Unicode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/workstation.h"
#include "tools/dumpconfig/cli/options.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace {

struct Parsed {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
  dumpconfig::Options options;
};

class DumpconfigOptions : public ::testing::Test {
 protected:
  sim::Workstation workstation;  // its system directory holds msvcrt.dll and a directory "drivers"

  Parsed Parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    std::ostringstream out;
    std::ostringstream err;
    parsed.exitCode = dumpconfig::ParseOptions(arguments, parsed.options, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
  }

  // A file the test writes, removed with the fixture.
  std::string ListFile(const std::string& text) {
    std::string path = testing::TempDir() + "probe_list_" + std::to_string(getpid()) + "_" +
                       std::to_string(_Files.size()) + ".txt";
    std::ofstream(path, std::ios::binary) << text;
    _Files.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& path : _Files) std::remove(path.c_str());
  }

 private:
  std::vector<std::string> _Files;
};

constexpr const char* kTail = "; see dumpconfig --help\n";

TEST_F(DumpconfigOptions, EachUsageErrorIsOneLineNamingTheOptionAndWhatItWants) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;  // after "dumpconfig: ", before the pointer to --help
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--jsn"}, "unknown option --jsn (did you mean --json?)"},
      {{"--fail_on", "memory"}, "unknown option --fail_on (did you mean --fail-on?)"},
      {{"--prob", "x.dll"}, "unknown option --prob (did you mean --probe?)"},
      {{"-json"}, "unknown option -json (did you mean --json?)"},
      {{"json"}, "unexpected argument \"json\": dumpconfig takes options only (did you mean --json?)"},
      {{"msvcrt.dll"}, "unexpected argument \"msvcrt.dll\": dumpconfig takes options only"},
      {{"--json=no"}, "--json takes no value: give --json alone, not \"--json=no\""},
      {{"--env=0"}, "--env takes no value: give --env alone, not \"--env=0\""},
      {{"--help=1"}, "--help takes no value: give --help alone, not \"--help=1\""},
      {{"--probe"}, "--probe needs a file name of the system directory, such as msvcrt.dll"},
      {{"--probe", "--json"}, "--probe needs a file name of the system directory, such as msvcrt.dll"},
      {{"--probe-list"}, "--probe-list needs a file that lists file names, one a line"},
      {{"--fail-on"}, "--fail-on needs a check: memory, processor, opengl, dlls or network"},
      {{"--fail-on", "disks"},
       "--fail-on needs a check: memory, processor, opengl, dlls or network; \"disks\" is not one of them"},
      {{"--fail-on=memory,memry"},
       "--fail-on needs a check: memory, processor, opengl, dlls or network; \"memry\" is not one of them "
       "(did you mean memory?)"},
      {{"--fail-on", ""},
       "--fail-on needs a check: memory, processor, opengl, dlls or network; the list is empty"},
      {{"--fail-on", "memory,"},
       "--fail-on needs a check: memory, processor, opengl, dlls or network; the list \"memory,\" has an "
       "empty entry"},
      {{"--format", "xml"},
       "--format needs a form of the report: text, json, flat, csv, prometheus or xlsx; \"xml\" is not one "
       "of "
       "them"},
      {{"--format", "jsn"},
       "--format needs a form of the report: text, json, flat, csv, prometheus or xlsx; \"jsn\" is not one "
       "of "
       "them (did you mean json?)"},
      {{"--format=Prometheus", "--json"},
       "--format prometheus and --json are two forms of the report: give one"},
      {{"--json", "--format", "csv"}, "--json and --format csv are two forms of the report: give one"},
      {{"--flat", "--json"}, "--flat and --json are two forms of the report: give one"},
      {{"--no-header"}, "--no-header is for --format csv"},
      {{"--output", ""}, "--output needs a file name, not an empty one"},
      {{"--output"}, "--output needs the file the report goes to"},
      {{"--html", "fleet.html"}, "--html is for dumpconfig merge, which reads stored reports"},
      {{"merge"}, "dumpconfig merge needs the files or folders of the reports to merge"},
      {{"merge", "reports", "--probe", "msvcrt.dll"},
       "--probe is for the report of this machine, not for dumpconfig merge"},
      {{"merge", "reports", "--flat"}, "--flat is for the report of this machine, not for dumpconfig merge"},
      {{"merge", "reports", "--format", "prometheus"},
       "dumpconfig merge writes text, json, csv or xlsx, not prometheus"},
      {{"--format", "csv", "merge", "reports"}, "merge comes first: dumpconfig merge PATH... [OPTION]..."},
      {{"--json", "diff", "a", "b"}, "diff comes first: dumpconfig diff OLD NEW [OPTION]..."},
      // A placeholder --output does not know is never written literally.
      {{"--output", "r/{HOST}.json"},
       "--output: {HOST} is no placeholder; FILE may hold {host}, {generated} and {date}"},
      {{"--output", "r/{hots}/{generated}.json"},
       "--output: {hots} is no placeholder; FILE may hold {host}, {generated} and {date}"},
      {{"merge", "r", "--output", "fleet-{date}.csv"},
       "--output of dumpconfig merge names one file: {date} is for the report of one machine"},
      {{"diff", "old.json"},
       "dumpconfig diff needs two reports, or two folders of one machine's reports: OLD NEW"},
      {{"diff", "a", "b", "c"},
       "dumpconfig diff needs two reports, or two folders of one machine's reports: OLD NEW"},
      {{"diff", "a", "b", "--html", "x.html"}, "--html is for dumpconfig merge, not for dumpconfig diff"},
      {{"diff", "a", "b", "--changes"}, "--changes is for dumpconfig merge, not for dumpconfig diff"},
      {{"diff", "a", "b", "--format", "flat"}, "dumpconfig diff writes text, json or csv, not flat"},
      {{"--changes"}, "--changes is for dumpconfig merge, which reads stored reports"},
      {{"--tolerance", "5%"},
       "--tolerance is for dumpconfig merge and dumpconfig diff, which read stored reports"},
      {{"merge", "r", "--since", "last week"},
       "--since needs a date or time in ISO 8601, such as 2026-12-01, not \"last week\""},
      {{"diff", "a", "b", "--tolerance", "5"},
       "--tolerance needs [SETTING=]SIZE, SIZE such as 5% or 64MiB; \"5\" is no such amount"},
      {{"diff", "a", "b", "--tolerance", "-5%"},
       "--tolerance needs [SETTING=]SIZE, SIZE such as 5% or 64MiB; \"-5%\" is no such amount"},
      {{"merge", "r", "--tolerance", "processor.count=1%"},
       "--tolerance needs [SETTING=]SIZE, SIZE such as 5% or 64MiB; \"processor.count\" is no size in MiB or "
       "bytes"},
      {{"merge", "r", "--tolerance", "memory.free=1%"},
       "--tolerance needs [SETTING=]SIZE, SIZE such as 5% or 64MiB; \"memory.free\" is no setting"},
      // The first error is the one told.
      {{"--json", "--bogus", "--jsn"}, "unknown option --bogus"},
      // What a name holds cannot drive the terminal.
      {{"--x\x1b[2J"}, "unknown option --x\\x1B[2J"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.exitCode, 2) << c.message;
    EXPECT_EQ(parsed.err, "dumpconfig: " + c.message + kTail);
    EXPECT_EQ(parsed.out, "");
  }
}

TEST_F(DumpconfigOptions, ProbeRefusesEveryNameThatIsNotAPlainFileOfTheSystemDirectory) {
  const struct {
    std::string name;
    std::string reason;
  } cases[] = {
      {"", "the name is empty; give a file of the system directory, such as msvcrt.dll"},
      {"   ", "the name is blank"},
      {".", "\".\" and \"..\" name directories, not files"},
      {"..", "\".\" and \"..\" name directories, not files"},
      {"..\\config\\SAM",
       "a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the system directory alone"},
      {"drivers/etc",
       "a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the system directory alone"},
      {"C:msvcrt.dll",
       "a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the system directory alone"},
      {"msvcrt.dll:stream",
       "a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the system directory alone"},
      {"msvcrt.dll ", "the name ends in a blank or a dot, which the system drops, naming another file"},
      {"msvcrt.dll.", "the name ends in a blank or a dot, which the system drops, naming another file"},
      {"*.dll", "no file name holds the character *"},
      {"a?.dll", "no file name holds the character ?"},
      {"a\tb.dll", "the name holds the control character U+0009"},
      {"NUL", "the system takes NUL for a device, not a file"},
      {"con.txt", "the system takes con for a device, not a file"},
      {"COM1 .log", "the system takes COM1 for a device, not a file"},
      {"lpt\xc2\xb9", "the system takes lpt\xc2\xb9 for a device, not a file"},
      {"CONOUT$", "the system takes CONOUT$ for a device, not a file"},
      {"\xce\xa9mega.dll", "the module takes 8-bit names, which cannot carry \xce\xa9 (U+03A9)"},
      {"\xe6\x97\xa5\xe6\x9c\xac.dll",
       "the module takes 8-bit names, which cannot carry \xe6\x97\xa5 (U+65E5)"},
      {"\xf0\x9f\x98\x80.dll", "the module takes 8-bit names, which cannot carry \xf0\x9f\x98\x80 (U+1F600)"},
      {"caf\xe9.dll", "the name is not UTF-8 text"},
      {std::string(256, 'a'), "the name is longer than 255 characters"},
      // Found in the system directory, or too long beside it.
      {"drivers", "the system directory holds a directory of that name, not a file"},
      {"DRIVERS", "the system directory holds a directory of that name, not a file"},
      {std::string(240, 'a'),
       "with the system directory before it the path is longer than the 255 characters "
       "the module takes"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse({"--probe", "msvcrt.dll", "--probe", c.name});
    EXPECT_EQ(parsed.exitCode, 2) << c.name;
    EXPECT_EQ(parsed.err, "dumpconfig: --probe " + dumpconfig::Quoted(c.name) + ": " + c.reason + kTail);
  }
}

TEST_F(DumpconfigOptions, ProbeTakesPlainNamesAndTellsFoundFromNotFound) {
  const struct {
    std::string name;
    std::string latin1;  // what the module is given
    bool found;
  } cases[] = {
      {"msvcrt.dll", "msvcrt.dll", true},
      {"MSVCRT.DLL", "MSVCRT.DLL", true},
      {"caf\xc3\xa9 \xc3\xbf.dll", "caf\xe9 \xff.dll", false},
      {" lead.dll", " lead.dll", false},
      {"a..b.dll", "a..b.dll", false},
      {"CONSOLE.dll", "CONSOLE.dll", false},
      {"COM0.dll", "COM0.dll", false},
      {"nothere.dll", "nothere.dll", false},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse({"--probe", c.name});
    ASSERT_EQ(parsed.exitCode, std::nullopt) << c.name << ": " << parsed.err;
    ASSERT_EQ(parsed.options.probes.size(), 1u);
    EXPECT_EQ(parsed.options.probes[0].name, c.name);
    EXPECT_EQ(parsed.options.probes[0].latin1, c.latin1);
    EXPECT_EQ(parsed.options.probes[0].found, c.found) << c.name;
  }
}

TEST_F(DumpconfigOptions, WithoutASystemDirectoryEveryProbeIsNotFound) {
  workstation.files().systemDirectory.reset();
  Parsed parsed = Parse({"--probe", "msvcrt.dll", "--probe", "drivers"});
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  EXPECT_FALSE(parsed.options.probes[0].found);
  EXPECT_FALSE(parsed.options.probes[1].found);
}

TEST_F(DumpconfigOptions, ProbeListReadsOneNameALineAfterTheProbesBeforeIt) {
  std::string list = ListFile(
      "\xEF\xBB\xBF# runtime DLLs\r\n"
      "msvcrt.dll\r\n"
      "\n"
      "   \t\n"
      "  # indented comment\n"
      "caf\xc3\xa9.dll\n"
      "last.dll");
  Parsed parsed = Parse({"--probe", "first.dll", "--probe-list", list, "--probe=after.dll"});
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  std::vector<std::string> names;
  for (const auto& probe : parsed.options.probes) names.push_back(probe.name);
  EXPECT_EQ(names, (std::vector<std::string>{"first.dll", "msvcrt.dll", "caf\xc3\xa9.dll", "last.dll",
                                             "after.dll"}));
  EXPECT_TRUE(parsed.options.probes[1].found);
  EXPECT_EQ(parsed.options.probes[1].origin, "--probe-list " + dumpconfig::Quoted(list) + " line 2");
}

TEST_F(DumpconfigOptions, ProbeListErrorsNameTheFileAndTheLine) {
  const struct {
    std::string text;
    std::string message;  // after the list's name
  } cases[] = {
      {"msvcrt.dll\n\n..\\x.dll\n",
       " line 3 \"..\\x.dll\": a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the "
       "system "
       "directory alone"},
      {"# one\nmsvcrt.dll \n",
       " line 2 \"msvcrt.dll \": the name ends in a blank or a dot, which the system drops, naming another "
       "file"},
      {"a.dll\n  msvcrt.dll\n",
       " line 2 \"  msvcrt.dll\": the name begins with a blank, which no file of the system directory does"},
      {"a.dll\n\tmsvcrt.dll\n",
       " line 2 \"\\x09msvcrt.dll\": the name begins with a blank, which no file of the system directory "
       "does"},
      {"a.dll\n\xff.dll\n", " line 2 \"\\xFF.dll\": the name is not UTF-8 text"},
      {"a.dll\nb.dll\ndrivers\n",
       " line 3 \"drivers\": the system directory holds a directory of that name, not a file"},
  };
  for (const auto& c : cases) {
    std::string list = ListFile(c.text);
    Parsed parsed = Parse({"--probe-list", list});
    EXPECT_EQ(parsed.exitCode, 2) << c.message;
    EXPECT_EQ(parsed.err, "dumpconfig: --probe-list " + dumpconfig::Quoted(list) + c.message + kTail);
  }
}

TEST_F(DumpconfigOptions, ProbeListThatCannotBeReadGivesTheSystemsReason) {
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {testing::TempDir() + "no such list.txt", "No such file or directory"},
      {testing::TempDir(), "Is a directory"},
  };
  for (const auto& c : cases) {
    Parsed parsed = Parse({"--probe-list", c.path});
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_EQ(parsed.err, "dumpconfig: --probe-list " + dumpconfig::Quoted(c.path) +
                              " cannot be read: " + c.reason + kTail);
  }
}

TEST_F(DumpconfigOptions, FailOnListsAddUp) {
  Parsed parsed = Parse({"--fail-on", "memory", "--fail-on=dlls,network", "--fail-on", "memory"});
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  EXPECT_EQ(parsed.options.failOn, (std::set<std::string>{"memory", "dlls", "network"}));
}

// The names of forms, checks and sections are taken in any case, and stand as they are declared.
TEST_F(DumpconfigOptions, ValuesAreNamesInAnyCaseAndAMistypedOneGetsTheNearest) {
  Parsed parsed = Parse({"--format", "JSON", "--fail-on", "Memory,DLLS", "--skip", "Display,environment"});
  ASSERT_EQ(parsed.exitCode, std::nullopt) << parsed.err;
  EXPECT_STREQ(parsed.options.form->name, "json");
  EXPECT_EQ(parsed.options.failOn, (std::set<std::string>{"memory", "dlls"}));
  EXPECT_EQ(parsed.options.skip, (std::set<std::string>{"display", "environment"}));
  EXPECT_STREQ(Parse({"merge", "reports", "--format=CSV"}).options.form->name, "csv");

  const struct {
    std::vector<std::string> arguments;
    std::string ending;  // of the message, before the pointer to --help
  } mistyped[] = {
      {{"--skip", "displya"}, "\"displya\" is not one of them (did you mean display?)"},
      {{"--skip", "memory,PROBE"}, "\"PROBE\" is not one of them (did you mean probes?)"},
      {{"--skip", "disks"}, "\"disks\" is not one of them"},
      {{"--fail-on", "OpenGl4"}, "\"OpenGl4\" is not one of them (did you mean opengl?)"},
      {{"merge", "reports", "--format", "Prometheus"},
       "dumpconfig merge writes text, json, csv or xlsx, not prometheus"},
  };
  for (const auto& c : mistyped) {
    const std::string err = Parse(c.arguments).err;
    const std::string ending = c.ending + kTail;
    EXPECT_TRUE(err.size() > ending.size() &&
                err.compare(err.size() - ending.size(), ending.size(), ending) == 0)
        << err;
  }
}

TEST_F(DumpconfigOptions, HelpWinsAndNamesTheUnknownOptionsBesideIt) {
  Parsed parsed = Parse({"--jsn", "--probe", "drivers", "--fail-on", "disks", "--help", "--bogus"});
  EXPECT_EQ(parsed.exitCode, 0);
  EXPECT_EQ(parsed.err,
            "dumpconfig: unknown option --jsn (did you mean --json?)\n"
            "dumpconfig: unknown option --bogus\n");
  EXPECT_EQ(parsed.out, Parse({"-h"}).out);
}

TEST_F(DumpconfigOptions, HelpShowsEachOptionAsTypedTheChecksTheExitCodesAndAnExample) {
  Parsed parsed = Parse({"--help"});
  ASSERT_EQ(parsed.exitCode, 0);
  const std::string& help = parsed.out;
  for (const char* typed :
       {"  --json  ", "  --env  ", "  --probe FILE  ", "  --probe-list FILE  ",
        "  --fail-on CHECK[,CHECK...]  ", "  --flat  ", "  --requirements FILE  ", "  --lang CODE  ",
        "  --skip SECTION[,SECTION...]  ", "  -h, --help  ", "  --version  "})
    EXPECT_NE(help.find(typed), std::string::npos) << typed;
  for (const auto& check : dumpconfig::kChecks)
    EXPECT_NE(help.find(std::string("\n  ") + check.name + " "), std::string::npos) << check.name;
  for (const char* part : {"\nExit codes:\n  0  ", "\n  1  ", "\n  2  ", "\nExamples:\n  dumpconfig --"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  EXPECT_EQ(help.find(":FILE"), std::string::npos);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(dumpconfig::DecodeUtf8(line)->size(), 80u) << line;
}

TEST_F(DumpconfigOptions, VersionAfterTheLineIsRead) {
  EXPECT_EQ(Parse({"--version"}).out, "dumpconfig " QOR_VERSION "\n");
  EXPECT_EQ(Parse({"--version", "--jsn"}).exitCode, 2);
}

TEST(DumpconfigText, WindowsArgumentsReachTheToolUnchanged) {
  const struct {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"\u03a9mega.dll", "\xce\xa9mega.dll"},   {u"\u65e5\u672c.dll", "\xe6\x97\xa5\xe6\x9c\xac.dll"},
      {u"caf\u00e9 .dll ", "caf\xc3\xa9 .dll "}, {u"\U0001F600", "\xf0\x9f\x98\x80"},
      {u"a\xd800z", "a\xed\xa0\x80z"},  // a lone surrogate keeps its place
  };
  for (const auto& c : cases) {
    std::string utf8 = dumpconfig::Utf16ToUtf8(c.utf16);
    EXPECT_EQ(utf8, c.utf8);
    std::optional<std::u32string> back = dumpconfig::DecodeUtf8(utf8);
    ASSERT_TRUE(back.has_value()) << c.utf8;
    EXPECT_EQ(back->size(), c.utf16.size() - (c.utf16 == u"\U0001F600" ? 1 : 0));
    EXPECT_EQ(dumpconfig::EncodeUtf16(*back), c.utf16);  // and back to what Windows gave
  }
  for (const char* bad : {"\xff", "\xc3", "\xc0\xaf", "\xe0\x80\xaf", "\xf4\x90\x80\x80", "a\x80"})
    EXPECT_FALSE(dumpconfig::DecodeUtf8(bad).has_value()) << dumpconfig::Printable(bad);
}

// What a terminal would obey or hide is shown escaped; every other character as it is.
TEST(DumpconfigText, TerminalViewsShowWhatWouldDriveOrDisguiseThem) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"ws\x1b[2J", "ws\\x1B[2J"},  // ESC: a control sequence
      {"ws\xc2\x9b"
       "2J",
       "ws\\u009B2J"},                            // CSI, the C1 form of ESC [
      {"\xe2\x80\xaegnp.exe", "\\u202Egnp.exe"},  // RIGHT-TO-LEFT OVERRIDE
      {"a\xe2\x81\xa6"
       "b\xe2\x81\xa9",
       "a\\u2066b\\u2069"},                                                      // an isolate and its end
      {"\xe2\x80\x8fws\xe2\x80\x8b", "\\u200Fws\\u200B"},                        // a mark, a zero-width space
      {"ws\xe2\x80\xa8two", "ws\\u2028two"},                                     // a line separator
      {"\xef\xbb\xbfws", "\\uFEFFws"},                                           // a byte order mark
      {"ws\xf3\xa0\x80\x81", "ws\\U000E0001"},                                   // a language tag
      {"caf\xc3\xa9 \xe6\x97\xa5\xd7\x90", "caf\xc3\xa9 \xe6\x97\xa5\xd7\x90"},  // letters of any script
      {"ws\xff", "ws\\xFF"},                                                     // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(dumpconfig::Printable(c.text), c.shown) << c.shown;
}

}  // namespace
