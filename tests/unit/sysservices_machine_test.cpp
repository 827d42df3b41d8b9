// QX0BASE's machine services over the simulated machine: registry reader, memory, names,
// OS level, processors, file information, environment and language settings.
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "QOREnvironmentNLSInformation.h"
#include "QORRegistry.h"
#include "QORSysEnv.h"
#include "QORSystemInfo.h"
#include "machine_fixture.h"

namespace {

class SysServicesTest : public MachineTest {
 protected:
  static constexpr const char* kProcessorKey8 = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
};

TEST_F(SysServicesTest, RegistryReaderTakesValuesWithinTheirStoredBytes) {
  const std::string longText(600, 'y');  // longer than the reader's first read
  struct Case {
    const char* name;
    DWORD type;
    sim::Bytes data;
    long size;
    const char* expected;  // nullptr: the read fails and leaves the buffer alone
  } cases[] = {
      {"terminated", REG_SZ, sim::Utf16Bytes(u"GenuineIntel"), 1024, "GenuineIntel"},
      {"unterminated", REG_SZ, sim::Utf16Bytes(u"GenuineIntel", false), 1024, "GenuineIntel"},
      {"odd byte count", REG_SZ, {'A', 0, 'B', 0, 'C'}, 1024, "AB"},
      {"single byte", REG_SZ, {'A'}, 1024, ""},
      {"empty", REG_SZ, {}, 1024, ""},
      {"stops at first NUL", REG_SZ, {'A', 0, 0, 0, 'B', 0}, 1024, "A"},
      {"unit without 8-bit form", REG_SZ, sim::Utf16Bytes(u"a\u0100b"), 1024, "a?b"},
      {"exactly fits", REG_SZ, sim::Utf16Bytes(u"abc"), 4, "abc"},
      {"one too long", REG_SZ, sim::Utf16Bytes(u"abcd"), 4, nullptr},
      {"large value", REG_SZ, sim::Utf16Bytes(std::u16string(5000, u'x')), 1024, nullptr},
      {"read twice", REG_SZ, sim::Utf16Bytes(std::u16string(600, u'y')), 1024, longText.c_str()},
      {"dword", REG_DWORD, sim::DwordBytes(2904), 1024, "2904"},
      {"short dword", REG_DWORD, {1, 2}, 1024, nullptr},
      {"binary", REG_BINARY, {1, 2, 3}, 1024, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.registry().SetValue(HKEY_LOCAL_MACHINE, kProcessorKey, u"Value", c.type, c.data);
    char buffer[1024];
    std::memset(buffer, '#', sizeof(buffer));
    {
      QORRegistry reader(HKEY_LOCAL_MACHINE, kProcessorKey8);
      long ok = reader.GetValueEx("Value", buffer, c.size);
      EXPECT_EQ(ok != 0, c.expected != nullptr);
      if (c.expected != nullptr) {
        EXPECT_STREQ(buffer, c.expected);
      } else {
        EXPECT_EQ(buffer[0], '#');
      }
    }
    ExpectNothingOpen();
  }
}

TEST_F(SysServicesTest, RegistryReaderOnMissingKeyOrValueFails) {
  char buffer[16] = "untouched";
  {
    QORRegistry missingKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nowhere");
    EXPECT_EQ(missingKey.GetValueEx("Anything", buffer, sizeof(buffer)), 0);
  }
  machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kProcessorKey);
  {
    QORRegistry reader(HKEY_LOCAL_MACHINE, kProcessorKey8);
    EXPECT_EQ(reader.GetValueEx("Missing", buffer, sizeof(buffer)), 0);
    EXPECT_EQ(reader.GetValueEx("Missing", nullptr, 16), 0);
  }
  EXPECT_STREQ(buffer, "untouched");
  ExpectNothingOpen();
}

TEST_F(SysServicesTest, MemoryInfoSkipsNullOutputsAndWritesNothingOnFailure) {
  machine.system().memory.ullTotalPhys = 0xFFFFFFFFFFFFFFFFull;
  machine.system().memory.ullTotalVirtual = 2;
  machine.system().memory.ullTotalPageFile = 3;
  long long physical = 0, virtualMemory = 0, paging = 0;
  EXPECT_EQ(QORGetMemoryInfo(&physical, &virtualMemory, &paging, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(static_cast<unsigned long long>(physical), 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(virtualMemory, 2);
  EXPECT_EQ(paging, 3);

  machine.Fail(sim::Call::GlobalMemoryStatusEx, ERROR_INVALID_PARAMETER);
  long long untouched = 42;
  EXPECT_EQ(QORGetMemoryInfo(&untouched, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(untouched, 42);
}

TEST_F(SysServicesTest, SystemInfoStartsWithTheDnsHostName) {
  machine.system().computerNames[ComputerNameDnsHostname] = u"build-host-7";
  char record[800];
  std::memset(record, '#', sizeof(record));
  EXPECT_EQ(QORGetSystemInfo(reinterpret_cast<QORSystemInfo*>(record)), 0);
  EXPECT_STREQ(record, "build-host-7");

  machine.system().computerNames[ComputerNameDnsHostname] = std::u16string(300, u'h');
  QORSystemInfo info;
  QORGetSystemInfo(&info);
  EXPECT_EQ(std::strlen(info.HostName), sizeof(info.HostName) - 1);  // cut, still terminated
}

TEST_F(SysServicesTest, OsLevelIsTheTrueVersion) {
  machine.system().trueVersion = sim::OsVersion{10, 0, 22631, VER_PLATFORM_WIN32_NT, u""};
  machine.system().reportedVersion = sim::OsVersion{6, 2, 9200, VER_PLATFORM_WIN32_NT, u""};
  char text[256];
  EXPECT_EQ(QORGetOSLevel(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "Windows NT 10.0 Build 22631");

  machine.system().trueVersion = sim::OsVersion{6, 1, 7601, VER_PLATFORM_WIN32_NT, u"Service Pack 1"};
  EXPECT_EQ(QORGetOSLevel(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "Windows NT 6.1 Build 7601 Service Pack 1");

  char small[8];
  EXPECT_EQ(QORGetOSLevel(small, sizeof(small)), 0);
  EXPECT_STREQ(small, "Windows");
  EXPECT_EQ(QORGetOSLevel(small, 0), -1);
}

TEST_F(SysServicesTest, OsLevelFallsBackToTheReportedVersion) {
  machine.system().reportedVersion = sim::OsVersion{6, 2, 9200, VER_PLATFORM_WIN32_NT, u""};
  machine.Fail(sim::Call::RtlGetVersion, 0);
  char text[256];
  EXPECT_EQ(QORGetOSLevel(text, sizeof(text)), 0);
  EXPECT_STREQ(text, "Windows NT 6.2 Build 9200");
}

TEST_F(SysServicesTest, ProcessorsInfoTrimsTheNameAndCountsLogicalProcessors) {
  machine.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString",
                               u"   Example(R) Core(TM) CPU @ 3.00GHz  ");
  machine.system().info.dwNumberOfProcessors = 12;
  char text[256];
  int count = 128;
  EXPECT_EQ(QORGetProcessorsInfo(text, sizeof(text), &count), 0);
  EXPECT_STREQ(text, "Example(R) Core(TM) CPU @ 3.00GHz");
  EXPECT_EQ(count, 12);
  ExpectNothingOpen();

  machine.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString", u" \t ");
  std::strcpy(text, "stale");
  EXPECT_EQ(QORGetProcessorsInfo(text, sizeof(text), &count), -1);
  EXPECT_STREQ(text, "");

  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString");
  std::strcpy(text, "stale");
  EXPECT_EQ(QORGetProcessorsInfo(text, sizeof(text), &count), -1);
  EXPECT_STREQ(text, "");
}

TEST_F(SysServicesTest, FileInfoHoldsTheLastWriteTimeInTheFifthSlot) {
  sim::File file;
  file.lastWriteTime = 873228520;
  file.size = 1234;
  machine.files().Add(u"C:\\windows\\system32\\my file \u00e9.dll", file);
  long long record[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_EQ(QORGetFileInfo("C:\\windows\\system32\\my file \xe9.dll", reinterpret_cast<QORFileInfo*>(record)),
            0);
  EXPECT_EQ(record[4], 873228520);
  EXPECT_EQ(record[0], 1234);

  long long untouched[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_EQ(QORGetFileInfo("C:\\windows\\system32\\missing.dll", reinterpret_cast<QORFileInfo*>(untouched)),
            -1);
  EXPECT_EQ(untouched[4], 7);
  EXPECT_EQ(QORGetFileInfo("", reinterpret_cast<QORFileInfo*>(untouched)), -1);
}

TEST_F(SysServicesTest, FileInfoTellsADirectoryFromAFile) {
  sim::File folder;
  folder.directory = true;
  machine.files().Add(u"drivers", folder);
  machine.files().Add(u"msvcrt.dll");
  QORFileInfo info;
  ASSERT_EQ(QORGetFileInfo("C:\\windows\\system32\\drivers", &info), 0);
  EXPECT_NE(info.Attributes & QORFileAttributeDirectory, 0);
  ASSERT_EQ(QORGetFileInfo("C:\\windows\\system32\\msvcrt.dll", &info), 0);
  EXPECT_EQ(info.Attributes & QORFileAttributeDirectory, 0);
}

TEST_F(SysServicesTest, SystemDirectoryIsItsLatin1TextOrNothing) {
  const std::u16string kDefault = u"C:\\windows\\system32";
  struct Case {
    const char* name;
    std::optional<std::u16string> directory;
    int size;
    bool failing;      // GetSystemDirectoryW fails
    const char* text;  // nullptr: -1 and an empty text
  } cases[] = {
      {"as the system names it", kDefault, 260, false, "C:\\windows\\system32"},
      {"Latin-1 characters", u"D:\\syst\u00e8me 32", 260, false, "D:\\syst\xe8me 32"},
      {"exactly fits", kDefault, 20, false, "C:\\windows\\system32"},
      {"one too small", kDefault, 19, false, nullptr},
      {"a character above U+00FF", u"C:\\\u03a9\\system32", 260, false, nullptr},
      {"U+0100, whose low byte is zero", u"C:\\\u0100", 260, false, nullptr},
      {"no system directory", std::nullopt, 260, false, nullptr},
      {"the call fails", kDefault, 260, true, nullptr},
      {"no room at all", kDefault, 0, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.files().systemDirectory = c.directory;
    if (c.failing) machine.Fail(sim::Call::GetSystemDirectoryW, ERROR_PATH_NOT_FOUND);
    char text[260];
    std::strcpy(text, "stale");
    EXPECT_EQ(QORGetSystemDirectory(text, c.size), c.text != nullptr ? 0 : -1);
    if (c.size > 0) {
      EXPECT_STREQ(text, c.text != nullptr ? c.text : "");
    }
  }
  EXPECT_EQ(QORGetSystemDirectory(nullptr, 260), -1);
}

TEST_F(SysServicesTest, FileTimesBefore1970StayBefore1970) {
  sim::File file;
  file.lastWriteTime = -86401;
  machine.files().Add(u"C:\\old.dll", file);
  QORFileInfo info;
  ASSERT_EQ(QORGetFileInfo("C:\\old.dll", &info), 0);
  EXPECT_EQ(info.LastWriteTime, -86401);
}

TEST_F(SysServicesTest, EnvironmentListsOneLinePerVariable) {
  machine.system().environment = {u"=C:=C:\\work", u"PATH=C:\\bin", u"EMPTY=", u"LANG=fr\u00e9"};
  QORUnicodeString listing("stale");
  {
    QORSysEnvManager manager;
    manager.GetMainEnv()->List(listing, QORSysEnv::NameValuePairs);
  }
  EXPECT_STREQ(listing.ConvertToChar(), "PATH=C:\\bin\nEMPTY=\nLANG=fr\xe9\n");
  ExpectNothingOpen();

  machine.Fail(sim::Call::GetEnvironmentStringsW, ERROR_NOT_ENOUGH_MEMORY);
  QORSysEnvManager manager;
  manager.GetMainEnv()->List(listing, QORSysEnv::NameValuePairs);
  EXPECT_EQ(listing.GetLengthInChar(), 0);
}

// Running out of memory while the environment block is held gives the block back.
TEST_F(SysServicesTest, EnvironmentBlockIsGivenBackWhenMemoryRunsOut) {
  machine.system().environment = {u"PATH=C:\\bin", u"LONG=" + std::u16string(100, u'v')};
  QORUnicodeString listing;
  QORSysEnvManager manager;
  int failedWithTheBlockHeld = 0;
  for (int nth = 1;; ++nth) {
    const int blocksBefore = machine.Calls(sim::Call::GetEnvironmentStringsW);
    machine.FailNthAllocation(nth);
    bool ranOut = false;
    try {
      manager.GetMainEnv()->List(listing, QORSysEnv::NameValuePairs);
    } catch (const std::bad_alloc&) {
      ranOut = true;
    }
    machine.FailNthAllocation(0);
    EXPECT_EQ(machine.ledger().OpenCount(), 0u) << "allocation " << nth << "\n"
                                                << machine.ledger().Describe();
    if (!ranOut) break;
    if (machine.Calls(sim::Call::GetEnvironmentStringsW) > blocksBefore) ++failedWithTheBlockHeld;
  }
  EXPECT_STREQ(listing.ConvertToChar(), ("PATH=C:\\bin\nLONG=" + std::string(100, 'v') + "\n").c_str());
  EXPECT_GE(failedWithTheBlockHeld, 2);
}

TEST_F(SysServicesTest, LanguageSettingsFillAllSevenOutputs) {
  sim::LanguageSettings& language = machine.system().language;
  language.systemLocale = 0x040C;
  language.userLocale = 0x0407;
  language.threadLocale = 0x0410;
  language.ansiCodePage = 1250;
  language.systemUILanguage = 0x0411;
  language.userUILanguage = 0x0C0A;
  language.oemCodePage = 852;
  int systemLocale = 0, userLocale = 0, threadLocale = 0, ansi = 0, oem = 0;
  unsigned short systemUI = 0, userUI = 0;
  EXPECT_EQ(QOREnvironmentNLSInformation::sGetWindowsInformation(systemLocale, userLocale, threadLocale, ansi,
                                                                 systemUI, userUI, oem),
            0);
  EXPECT_EQ(systemLocale, 0x040C);
  EXPECT_EQ(userLocale, 0x0407);
  EXPECT_EQ(threadLocale, 0x0410);
  EXPECT_EQ(ansi, 1250);
  EXPECT_EQ(systemUI, 0x0411);
  EXPECT_EQ(userUI, 0x0C0A);
  EXPECT_EQ(oem, 852);
}

}  // namespace
