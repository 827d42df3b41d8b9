// dumpconfig.exe on a fleet share as a logon script runs it: each run leaves its report in one
// folder under the host's own name, and merging the folder shows this host, named beyond Latin-1
// too, in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/wine/temp_folder_wine.h"
#include "tests/wine/wine_support.h"

namespace {

constexpr const wchar_t* kTcpip = L"System\\CurrentControlSet\\Services\\Tcpip\\Parameters";

// The host name as the system has it, asked here independently of dumpconfig, in UTF-8.
std::string SystemHostName() {
  wchar_t name[256] = {};
  DWORD units = 256;
  if (!GetComputerNameExW(ComputerNameDnsHostname, name, &units)) return {};
  int bytes = WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(units), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(units), utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

// The machine's DNS host name set for the test and put back after it.
class ScopedHostName {
 public:
  explicit ScopedHostName(const std::wstring& name) {
    DWORD size = sizeof(_Earlier);
    _Had = RegGetValueW(HKEY_LOCAL_MACHINE, kTcpip, L"Hostname", RRF_RT_REG_SZ, nullptr, _Earlier, &size) ==
           ERROR_SUCCESS;
    Set(name.c_str());
  }
  ~ScopedHostName() {
    if (_Had) Set(_Earlier);
  }

 private:
  static void Set(const wchar_t* name) {
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, kTcpip, L"Hostname", REG_SZ, name,
                    static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t)));
  }
  wchar_t _Earlier[256] = {};
  bool _Had = false;
};

class WineFleet : public ::testing::Test {
 protected:
  static winetest::CommandOutput Dumpconfig(const std::wstring& arguments) {
    winetest::CommandOutput run = winetest::RunCommand(L"dumpconfig.exe " + arguments, true);
    EXPECT_TRUE(run.Started);
    return run;
  }
  bool Exists(const std::wstring& name) const {
    return GetFileAttributesW((_Folder.Path() + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  // The first field of each CSV row after the header.
  static std::vector<std::string> Hosts(const std::string& csv) {
    std::vector<std::string> hosts;
    for (std::size_t line = csv.find("\r\n"); line != std::string::npos && line + 2 < csv.size();
         line = csv.find("\r\n", line + 2))
      hosts.push_back(csv.substr(line + 2, csv.find(',', line + 2) - line - 2));
    std::sort(hosts.begin(), hosts.end());
    return hosts;
  }

  winetest::TempFolder _Folder{L"qor-fleet"};
};

TEST_F(WineFleet, ReportsLeftInAFolderMergeWithEachHostInTheTable) {
  const std::string host = SystemHostName();
  ASSERT_FALSE(host.empty());
  const std::wstring pattern = L"--json --output \"" + _Folder.Path() + L"\\{host}.json\"";
  winetest::CommandOutput run = Dumpconfig(pattern);
  ASSERT_EQ(run.ExitCode, 0u) << run.Text;
  EXPECT_EQ(run.Text, "");  // the report went to the file
  EXPECT_TRUE(Exists(std::wstring(host.begin(), host.end()) + L".json"));
  {
    // A machine named in another script keeps its name in the file's name and in the fleet.
    const std::wstring station = L"\u0441\u0442\u0430\u043d\u0446\u0438\u044f-07";
    ScopedHostName named(station);
    run = Dumpconfig(pattern);
    ASSERT_EQ(run.ExitCode, 0u) << run.Text;
    EXPECT_TRUE(Exists(station + L".json"));
  }

  run = Dumpconfig(L"merge \"" + _Folder.Path() + L"\" --format csv");
  ASSERT_EQ(run.ExitCode, 0u) << run.Text;
  std::vector<std::string> expected = {host, "\xd1\x81\xd1\x82\xd0\xb0\xd0\xbd\xd1\x86\xd0\xb8\xd1\x8f-07"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Hosts(run.Text), expected) << run.Text;

  run = Dumpconfig(L"merge \"" + _Folder.Path() + L"\"");
  ASSERT_EQ(run.ExitCode, 0u) << run.Text;
  EXPECT_NE(run.Text.find("Fleet: 2 machines\r\n"), std::string::npos) << run.Text;
  EXPECT_NE(run.Text.find("\r\n  " + host + "  "), std::string::npos) << run.Text;
}

// Every run kept on the share: the folders the placeholders name are made, and a merge with
// --changes and a diff read the history back.
TEST_F(WineFleet, EveryRunIsKeptInFoldersThePlaceholdersMake) {
  const std::string host = SystemHostName();
  ASSERT_FALSE(host.empty());
  const std::wstring hostFolder = _Folder.Path() + L"\\" + std::wstring(host.begin(), host.end());
  for (int run = 0; run < 2; ++run) {
    if (run > 0) Sleep(1100);  // {generated} is to the second
    winetest::CommandOutput made =
        Dumpconfig(L"--json --output \"" + _Folder.Path() + L"\\{host}\\{date}\\{generated}.json\"");
    ASSERT_EQ(made.ExitCode, 0u) << made.Text;
  }
  std::vector<std::wstring> reports;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(hostFolder))
    if (entry.is_regular_file()) reports.push_back(entry.path().wstring());
  std::sort(reports.begin(), reports.end());
  ASSERT_EQ(reports.size(), 2u);
  // ...\HOST\2026-12-26\20261226T021931Z.json
  const std::wstring name = std::filesystem::path(reports[0]).filename().wstring();
  const std::wstring day = std::filesystem::path(reports[0]).parent_path().filename().wstring();
  EXPECT_EQ(name.size(), 21u);
  EXPECT_EQ(name.substr(0, 4) + L"-" + name.substr(4, 2) + L"-" + name.substr(6, 2), day);

  winetest::CommandOutput merged = Dumpconfig(L"merge \"" + _Folder.Path() + L"\" --changes");
  EXPECT_EQ(merged.ExitCode, 0u) << merged.Text;
  EXPECT_NE(merged.Text.find("Fleet: 1 machine; 1 older report of a host passed over\r\n"), std::string::npos)
      << merged.Text;
  EXPECT_NE(merged.Text.find("\r\nChanges: "), std::string::npos) << merged.Text;
  // A second apart, with every size let move: nothing of the machine changed.
  winetest::CommandOutput diff =
      Dumpconfig(L"diff \"" + reports[0] + L"\" \"" + hostFolder + L"\" --tolerance 100%");
  EXPECT_EQ(diff.ExitCode, 0u) << diff.Text;
  std::error_code error;
  std::filesystem::remove_all(hostFolder, error);
}

}  // namespace
