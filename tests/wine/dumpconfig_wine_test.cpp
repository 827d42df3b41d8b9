// dumpconfig.exe as Windows starts it: the command line reaches it in UTF-16 through
// CreateProcessW, and --probe names are judged against the real system directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/scoped_handle.h"
#include "tests/wine/system_file_wine.h"
#include "tests/wine/temp_folder_wine.h"
#include "tests/wine/wine_support.h"

namespace {

// dumpconfig.exe of bin/, beside this program, with its output and errors together and its
// lines ending in "\n" alone (it writes in text mode).
winetest::CommandOutput Dumpconfig(const std::wstring& arguments) {
  winetest::CommandOutput run = winetest::RunCommand(L"dumpconfig.exe " + arguments, true);
  EXPECT_TRUE(run.Started);
  run.Text.erase(std::remove(run.Text.begin(), run.Text.end(), '\r'), run.Text.end());
  return run;
}

bool IsDirectory(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

TEST(WineDumpconfig, NamesBeyondLatin1ArriveWholeAndAreRefused) {
  const struct {
    std::wstring argument;  // as the command line holds it
    std::string named;      // as the message must name it, UTF-8
    std::string reason;
  } cases[] = {
      {L"\u03a9mega.dll", "\"\xce\xa9mega.dll\"", "cannot carry \xce\xa9 (U+03A9)"},
      {L"\u65e5\u672c.dll", "\"\xe6\x97\xa5\xe6\x9c\xac.dll\"", "cannot carry \xe6\x97\xa5 (U+65E5)"},
      {L"\"msvcrt.dll \"", "\"msvcrt.dll \"", "ends in a blank or a dot"},
  };
  for (const auto& c : cases) {
    winetest::CommandOutput run = Dumpconfig(L"--probe " + c.argument);
    EXPECT_EQ(run.ExitCode, 2u) << run.Text;
    EXPECT_NE(run.Text.find("--probe " + c.named + ": "), std::string::npos) << run.Text;
    EXPECT_NE(run.Text.find(c.reason), std::string::npos) << run.Text;
    EXPECT_EQ(run.Text.find('\n'), run.Text.size() - 1) << "one line: " << run.Text;
  }
}

TEST(WineDumpconfig, ADirectoryOfTheSystemDirectoryIsRefused) {
  ASSERT_TRUE(IsDirectory(winetest::SystemDirectory() + L"\\drivers"));
  winetest::CommandOutput run = Dumpconfig(L"--probe msvcrt.dll --probe drivers");
  EXPECT_EQ(run.ExitCode, 2u) << run.Text;
  EXPECT_NE(run.Text.find("--probe \"drivers\": the system directory holds a directory of that name"),
            std::string::npos)
      << run.Text;
}

TEST(WineDumpconfig, AMissingFileIsNotFoundAndALatin1NameIsTheFileItNames) {
  const std::wstring missing = L"qor-no-such-file.dll";
  ASSERT_EQ(GetFileAttributesW((winetest::SystemDirectory() + L"\\" + missing).c_str()),
            INVALID_FILE_ATTRIBUTES);
  winetest::ScopedSystemFile dll(L"qor caf\u00e9.dll", winetest::VersionedDll(L"6_0_8267_0"));
  ASSERT_TRUE(dll.IsPlaced());
  winetest::CommandOutput run = Dumpconfig(L"--json --probe " + missing + L" --probe \"qor caf\u00e9.dll\"");
  ASSERT_EQ(run.ExitCode, 0u) << run.Text;
  std::size_t first = run.Text.find("\"file\": \"qor-no-such-file.dll\"");
  std::size_t second = run.Text.find("\"file\": \"qor caf\xc3\xa9.dll\"");
  ASSERT_NE(first, std::string::npos) << run.Text;
  ASSERT_NE(second, std::string::npos) << run.Text;
  std::string missingRow = run.Text.substr(first, second - first);
  EXPECT_NE(missingRow.find("\"found\": false"), std::string::npos) << missingRow;
  EXPECT_NE(missingRow.find("\"meaning\": \"not found\""), std::string::npos) << missingRow;
  std::string placedRow = run.Text.substr(second);
  EXPECT_NE(placedRow.find("\"found\": true"), std::string::npos) << placedRow;
  EXPECT_NE(placedRow.find("\"fixed_file_version\": \"6.0.8267.0\""), std::string::npos) << placedRow;
}

TEST(WineDumpconfig, ProbeListIsOpenedByItsUnicodeName) {
  wchar_t temp[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring list = std::wstring(temp) + L"qor names \u03a9.txt";
  const std::string text = "# written on Windows\r\nmsvcrt.dll\r\n\r\nqor-no-such-file.dll\r\n";
  {
    qor::ScopedHandle file(
        CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
  }
  winetest::CommandOutput run = Dumpconfig(L"--json --probe-list \"" + list + L"\"");
  DeleteFileW(list.c_str());
  ASSERT_EQ(run.ExitCode, 0u) << run.Text;
  EXPECT_NE(run.Text.find("\"file\": \"msvcrt.dll\",\n        \"found\": true"), std::string::npos)
      << run.Text;
  EXPECT_NE(run.Text.find("\"file\": \"qor-no-such-file.dll\",\n        \"found\": false"), std::string::npos)
      << run.Text;

  run = Dumpconfig(L"--probe-list \"" + list + L"\"");
  EXPECT_EQ(run.ExitCode, 2u) << run.Text;
  EXPECT_NE(run.Text.find("qor names \xce\xa9.txt\" cannot be read: No such file or directory"),
            std::string::npos)
      << run.Text;
}

// dumpconfig.exe loads the module at its first call: copied without it, it still merges and
// diffs, and a report says in one line what is missing, as it does for a module that is not its
// own (one without its functions).
TEST(WineDumpconfig, MergesWithoutTheModuleAndNamesItWhereAReportNeedsIt) {
  winetest::TempFolder folder(L"qor-lone-program");
  const std::wstring report = folder.Path() + L"\\report.json";
  ASSERT_EQ(Dumpconfig(L"--json --output \"" + report + L"\"").ExitCode, 0u);
  const std::wstring program = folder.Path() + L"\\dumpconfig.exe";
  ASSERT_TRUE(CopyFileW(L"dumpconfig.exe", program.c_str(), TRUE));
  ASSERT_TRUE(CopyFileW(L"QX0BASE.dll", (folder.Path() + L"\\QX0BASE.dll").c_str(), TRUE));

  winetest::CommandOutput run = winetest::RunCommand(L"\"" + program + L"\" merge \"" + report + L"\"", true);
  EXPECT_EQ(run.ExitCode, 0u) << run.Text;
  EXPECT_NE(run.Text.find("1 machine"), std::string::npos) << run.Text;
  run = winetest::RunCommand(L"\"" + program + L"\" diff \"" + report + L"\" \"" + report + L"\"", true);
  EXPECT_EQ(run.ExitCode, 0u) << run.Text;

  const struct {
    const wchar_t* module;  // the file copied in as the module, or none
    std::string says;
  } cases[] = {
      {nullptr, "dumpconfig: QORDumpConfig.dll cannot be loaded: "},
      {L"QX0BASE.dll", "dumpconfig: QORDumpConfig.dll has no function _ZN13QORDumpConfigC1Ev: "},
  };
  for (const auto& c : cases) {
    if (c.module != nullptr) {
      ASSERT_TRUE(CopyFileW(c.module, (folder.Path() + L"\\QORDumpConfig.dll").c_str(), FALSE));
    }
    run = winetest::RunCommand(L"\"" + program + L"\" --format text", true);
    EXPECT_EQ(run.ExitCode, 2u) << run.Text;
    EXPECT_EQ(run.Text.rfind(c.says, 0), 0u) << run.Text;
    EXPECT_EQ(run.Text.find('\n'), run.Text.size() - 1) << "one line: " << run.Text;
  }
}

}  // namespace
