// dumpconfig.exe on a fleet share as a logon script runs it: each run leaves its report in one
// folder under the host's own name, and merging the folder shows this host, named beyond Latin-1
// too, in the table.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
