// The runtimes of the Wine prefix: a stand-in redistributable installed and removed by msiexec,
// .NET runtime folders made by the test, and the .NET Framework as reg.exe reads its key.
#include <gtest/gtest.h>

#include "inventory/runtimes/runtimes.h"
#include "tests/wine/wine_support.h"

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\'));
}

std::wstring ProgramFiles() {
  wchar_t path[MAX_PATH] = {};
  GetEnvironmentVariableW(L"ProgramFiles", path, MAX_PATH);
  return path;
}

TEST(WineRuntimes, AStandInRedistributableInstalledAndRemovedByMsiexec) {
  const std::wstring msi = L"\"" + ProgramFolder() + L"\\vc_runtime_test.msi\"";
  ASSERT_FALSE(*inventory::ReadVisualCppRuntime(inventory::RuntimeArchitecture::X64).installed);

  ASSERT_EQ(winetest::RunCommand(L"msiexec /i " + msi + L" /qn").ExitCode, 0u);
  const inventory::VisualCppRuntime installed =
      inventory::ReadVisualCppRuntime(inventory::RuntimeArchitecture::X64);
  // The 32-bit installer's view, as the redistributable's own installer writes it.
  std::optional<winetest::RegistryValueText> independent = winetest::QueryRegistryValue(
      L"HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64", L"Version");
  winetest::RunCommand(L"msiexec /x " + msi + L" /qn");
  ASSERT_TRUE(installed.installed.HasValue()) << inventory::FailureText(installed.installed.failure);
  EXPECT_TRUE(*installed.installed);
  ASSERT_TRUE(installed.version.HasValue()) << inventory::FailureText(installed.version.failure);
  EXPECT_EQ(installed.version->major, 14u);
  EXPECT_EQ(installed.version->minor, 38u);
  EXPECT_EQ(installed.version->build, 33130u);
  EXPECT_EQ(installed.version->revision, 0u);
  ASSERT_TRUE(independent && installed.versionText.HasValue());
  EXPECT_EQ(Narrow(*installed.versionText), independent->Data);
  // The x86 runtime was never installed.
  EXPECT_FALSE(*inventory::ReadVisualCppRuntime(inventory::RuntimeArchitecture::X86).installed);

  const inventory::VisualCppRuntime removed =
      inventory::ReadVisualCppRuntime(inventory::RuntimeArchitecture::X64);
  ASSERT_TRUE(removed.installed.HasValue()) << inventory::FailureText(removed.installed.failure);
  EXPECT_FALSE(*removed.installed);
  EXPECT_EQ(inventory::FailureText(removed.version.failure), "not installed");
}

TEST(WineRuntimes, DotNetRuntimesAreTheFoldersOfTheirSharedFolder) {
  EXPECT_EQ(inventory::ReadDotNetRuntimes()->size(), 0u);  // none in a fresh prefix
  const std::wstring shared = ProgramFiles() + L"\\dotnet\\shared\\Microsoft.NETCore.App";
  const std::wstring folders[] = {ProgramFiles() + L"\\dotnet", ProgramFiles() + L"\\dotnet\\shared", shared,
                                  shared + L"\\6.0.25", shared + L"\\8.0.1"};
  for (const std::wstring& folder : folders) CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring file = shared + L"\\not-a-runtime.txt";
  CloseHandle(
      CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  const inventory::Read<std::vector<std::u16string>> runtimes = inventory::ReadDotNetRuntimes();
  DeleteFileW(file.c_str());
  for (auto folder = std::rbegin(folders); folder != std::rend(folders); ++folder)
    RemoveDirectoryW(folder->c_str());
  ASSERT_TRUE(runtimes.HasValue()) << inventory::FailureText(runtimes.failure);
  std::vector<std::string> names;
  for (const std::u16string& name : *runtimes) names.push_back(Narrow(name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"6.0.25", "8.0.1"}));
}

TEST(WineRuntimes, DotNetFrameworkAsRegReadsItsKey) {
  std::optional<winetest::RegistryValueText> release = winetest::QueryRegistryValue(
      L"HKLM\\SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", L"Release");
  const inventory::DotNetFramework framework = inventory::ReadDotNetFramework();
  if (!release) {
    // Wine's prefix carries no .NET Framework unless Mono was installed into it.
    EXPECT_EQ(inventory::FailureText(framework.release.failure), "not installed");
    EXPECT_EQ(inventory::FailureText(framework.product.failure), "not installed");
    return;
  }
  ASSERT_TRUE(framework.release.HasValue());
  EXPECT_EQ(*framework.release, std::stoul(release->Data, nullptr, 16));
}

}  // namespace
