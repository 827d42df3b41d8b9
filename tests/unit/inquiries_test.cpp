// Host name, OS level, locale, language settings and the environment listing.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "tests/common/snapshot_answers.h"

namespace {

class InquiriesTest : public MachineTest {};

TEST_F(InquiriesTest, HostNameIsWhatTheLibraryWrote) {
  struct Case {
    const char* name;
    std::u16string host;
    bool fails;
    std::string expected;
  } cases[] = {
      {"plain", u"simhost", false, "simhost"},
      {"not trimmed", u" Sim Host ", false, " Sim Host "},
      {"cut by the library", std::u16string(300, u'h'), false, std::string(255, 'h')},
      {"no name", u"simhost", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.system().computerNames[ComputerNameDnsHostname] = c.host;
    if (c.fails) m.FailAlways(sim::Call::GetComputerNameExW, ERROR_ACCESS_DENIED);
    QORDumpConfig config;
    EXPECT_STREQ(config.GetHostName().ConvertToChar(), c.expected.c_str());
  }
}

TEST_F(InquiriesTest, OsLevelNamesTheTrueVersion) {
  machine.system().trueVersion = sim::OsVersion{10, 0, 22631, VER_PLATFORM_WIN32_NT, u""};
  QORDumpConfig config;
  EXPECT_STREQ(config.GetOsLevel().ConvertToChar(), "Windows NT 10.0 Build 22631");
  machine.system().trueVersion.servicePack = u"Service Pack 1";
  EXPECT_STREQ(config.GetOsLevel().ConvertToChar(), "Windows NT 10.0 Build 22631 Service Pack 1");
  machine.FailAlways(sim::Call::RtlGetVersion, 0);
  machine.FailAlways(sim::Call::GetVersionExW, ERROR_ACCESS_DENIED);
  EXPECT_STREQ(config.GetOsLevel().ConvertToChar(), "");
  ExpectNothingOpen();
}

// The locale comes from the environment of the process, as the standard library reads it.
class LocaleTest : public InquiriesTest {
 protected:
  void SetUp() override {
    const char* saved = std::getenv("LC_ALL");
    _Saved = saved == nullptr ? std::string() : saved;
    _HadValue = saved != nullptr;
  }
  void TearDown() override {
    if (_HadValue) {
      setenv("LC_ALL", _Saved.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
    std::setlocale(LC_ALL, "C");
  }

 private:
  std::string _Saved;
  bool _HadValue = false;
};

TEST_F(LocaleTest, PutsTheDefaultLocaleInForceAndNamesIt) {
  setenv("LC_ALL", "C.UTF-8", 1);
  QORDumpConfig config;
  EXPECT_STREQ(config.GetLocale().ConvertToChar(), "C.UTF-8");
  EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "C.UTF-8");
  EXPECT_GT(MB_CUR_MAX, 1u);
  EXPECT_STREQ(config.GetLocale().ConvertToChar(), "C.UTF-8");
}

TEST_F(LocaleTest, UnknownLocaleGivesAnEmptyName) {
  setenv("LC_ALL", "xx_NOWHERE.none", 1);
  QORDumpConfig config;
  EXPECT_STREQ(config.GetLocale().ConvertToChar(), "");
}

// The seven settings are asked for at each call and not passed on: neither the object nor the
// machine changes.
TEST_F(InquiriesTest, MultiLanguageAsksTheLanguageSettingsAndChangesNothing) {
  const sim::Call settings[] = {sim::Call::GetSystemDefaultLCID,
                                sim::Call::GetUserDefaultLCID,
                                sim::Call::GetThreadLocale,
                                sim::Call::GetACP,
                                sim::Call::GetSystemDefaultUILanguage,
                                sim::Call::GetUserDefaultUILanguage,
                                sim::Call::GetOEMCP};
  machine.registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", 2400);
  QORDumpConfig config;
  const auto answers = SnapshotAnswers(config);
  int calls = 0;
  for (auto [first, second] : {std::pair{0, 0}, std::pair{-1, INT_MAX}, std::pair{INT_MIN, 7}}) {
    SCOPED_TRACE(testing::Message() << first << ", " << second);
    config.MultiLanguage(first, second);
    ++calls;
    for (sim::Call call : settings) EXPECT_EQ(machine.Calls(call), calls) << sim::CallName(call);
    EXPECT_EQ(SnapshotAnswers(config), answers);
  }
  ExpectNothingOpen();
}

TEST_F(InquiriesTest, EnvironmentListingIsExactlyOneString) {
  struct Case {
    const char* name;
    std::vector<std::u16string> environment;
    bool blockFails;
    const char* expected;
  } cases[] = {
      {"variables",
       {u"PATH=C:\\windows", u"=C:=C:\\work", u"QOR_TEST=1"},
       false,
       "PATH=C:\\windows\nQOR_TEST=1\n"},
      {"empty environment", {}, false, ""},
      {"unreadable environment", {u"PATH=C:\\windows"}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.system().environment = c.environment;
    if (c.blockFails) machine.Fail(sim::Call::GetEnvironmentStringsW, ERROR_NOT_ENOUGH_MEMORY);
    QORListValQORUnicodeString variables = QORDumpConfig::GetRegistryVariables();
    ASSERT_EQ(variables.Size(), 1);
    EXPECT_STREQ(variables[1].ConvertToChar(), c.expected);
    ExpectNothingOpen();
  }
}

}  // namespace
