// The Visual C++ redistributable in either registry view, the .NET Framework release and its
// product, and the .NET runtimes' folders.
#include <functional>

#include "inventory/runtimes/runtimes.h"
#include "inventory_facts.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

using inventory_test::Facts;
using inventory_test::Shown;

constexpr const char16_t* kX64Key32 =
    u"SOFTWARE\\WOW6432Node\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64";
constexpr const char16_t* kX86Key64 = u"SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x86";
constexpr const char16_t* kFramework = u"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
constexpr const char16_t* kRuntimes = u"C:\\Program Files\\dotnet\\shared\\Microsoft.NETCore.App";

void WriteVisualCpp(sim::Registry& r, const char16_t* key, DWORD installed = 1) {
  r.SetDword(HKEY_LOCAL_MACHINE, key, u"Installed", installed);
  r.SetString(HKEY_LOCAL_MACHINE, key, u"Version", u"v14.38.33130.00");
  r.SetDword(HKEY_LOCAL_MACHINE, key, u"Major", 14);
  r.SetDword(HKEY_LOCAL_MACHINE, key, u"Minor", 38);
  r.SetDword(HKEY_LOCAL_MACHINE, key, u"Bld", 33130);
  r.SetDword(HKEY_LOCAL_MACHINE, key, u"Rbld", 0);
}

void AddFolder(sim::Machine& m, std::u16string path) {
  sim::File folder;
  folder.directory = true;
  m.files().Add(path, folder);
}

// Every runtime installed: both redistributables (one in each view), 4.8.1 and two .NET runtimes.
void Install(sim::Machine& m) {
  WriteVisualCpp(m.registry(), kX64Key32);
  WriteVisualCpp(m.registry(), kX86Key64);
  m.registry().SetDword(HKEY_LOCAL_MACHINE, kFramework, u"Release", 533320);
  m.registry().SetString(HKEY_LOCAL_MACHINE, kFramework, u"Version", u"4.8.09032");
  m.system().environment.push_back(u"ProgramFiles=C:\\Program Files");
  AddFolder(m, kRuntimes);
  AddFolder(m, std::u16string(kRuntimes) + u"\\6.0.25");
  AddFolder(m, std::u16string(kRuntimes) + u"\\8.0.1");
  m.files().Add(std::u16string(kRuntimes) + u"\\readme.txt");  // a file, not a runtime
}

Facts Read() {
  const inventory::Runtimes runtimes = inventory::ReadRuntimes();
  return {{"x64 installed", Shown(runtimes.visualCppX64.installed)},
          {"x64 version", Shown(runtimes.visualCppX64.version)},
          {"x64 text", Shown(runtimes.visualCppX64.versionText)},
          {"x86 installed", Shown(runtimes.visualCppX86.installed)},
          {"x86 version", Shown(runtimes.visualCppX86.version)},
          {"release", Shown(runtimes.dotNetFramework.release)},
          {"product", Shown(runtimes.dotNetFramework.product)},
          {"framework version", Shown(runtimes.dotNetFramework.version)},
          {".NET", Shown(runtimes.dotNetRuntimes)}};
}

const Facts kWhole = {
    {"x64 installed", "yes"}, {"x64 version", "14.38.33130.0"},   {"x64 text", "v14.38.33130.00"},
    {"x86 installed", "yes"}, {"x86 version", "14.38.33130.0"},   {"release", "533320"},
    {"product", "4.8.1"},     {"framework version", "4.8.09032"}, {".NET", "[6.0.25,8.0.1]"}};

class RuntimesTest : public MachineTest {};

TEST_F(RuntimesTest, EachRuntimeAsItsInstallerRegisteredIt) {
  const std::string notInstalled = "missing: not installed";
  struct Case {
    const char* name;
    std::function<void(sim::Machine&)> change;
    Facts changed;
  } cases[] = {
      {"everything installed", [](sim::Machine&) {}, {}},
      {"no redistributable",
       [](sim::Machine& m) {
         m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kX64Key32);
         m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kX86Key64);
       },
       {{"x64 installed", "no"},
        {"x64 version", notInstalled},
        {"x64 text", notInstalled},
        {"x86 installed", "no"},
        {"x86 version", notInstalled}}},
      {"a key left behind, Installed 0",
       [](sim::Machine& m) { WriteVisualCpp(m.registry(), kX64Key32, 0); },
       {{"x64 installed", "no"}, {"x64 version", notInstalled}, {"x64 text", notInstalled}}},
      {"the 32-bit view first",
       [](sim::Machine& m) {
         m.registry().SetDword(HKEY_LOCAL_MACHINE,
                               u"SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64", u"Installed",
                               0);
       },
       {}},
      {"a part of the version missing",
       [](sim::Machine& m) { m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kX86Key64, u"Bld"); },
       {{"x86 version", "missing: not on this system"}}},
      {"Installed as text",
       [](sim::Machine& m) { m.registry().SetString(HKEY_LOCAL_MACHINE, kX64Key32, u"Installed", u"1"); },
       {{"x64 installed", "missing: the value is not a four-byte REG_DWORD"},
        {"x64 version", "missing: the value is not a four-byte REG_DWORD"},
        {"x64 text", "missing: the value is not a four-byte REG_DWORD"}}},
      {"the first 4.8 release",
       [](sim::Machine& m) { m.registry().SetDword(HKEY_LOCAL_MACHINE, kFramework, u"Release", 528040); },
       {{"release", "528040"}, {"product", "4.8"}}},
      {"a release before 4.5",
       [](sim::Machine& m) { m.registry().SetDword(HKEY_LOCAL_MACHINE, kFramework, u"Release", 378388); },
       {{"release", "378388"}, {"product", "missing: a release before 4.5"}}},
      {"no .NET Framework 4",
       [](sim::Machine& m) { m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kFramework); },
       {{"release", notInstalled}, {"product", notInstalled}, {"framework version", notInstalled}}},
      {"no .NET runtime folder", [](sim::Machine& m) { m.files().Remove(kRuntimes); }, {{".NET", "[]"}}},
      {"no Program Files in the environment",
       [](sim::Machine& m) { m.system().environment.pop_back(); },
       {{".NET", "missing: GetEnvironmentVariableW failed (error 203)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    Install(m);
    c.change(m);
    EXPECT_EQ(Read(), inventory_test::With(kWhole, c.changed));
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(RuntimesTest, EachDocumentedReleaseBeginsItsProduct) {
  const struct {
    std::uint32_t release;
    const char* product;
  } releases[] = {{378389, "4.5"},   {378675, "4.5.1"}, {379893, "4.5.2"}, {393295, "4.6"},
                  {394254, "4.6.1"}, {394802, "4.6.2"}, {460798, "4.7"},   {461308, "4.7.1"},
                  {461808, "4.7.2"}, {528040, "4.8"},   {533320, "4.8.1"}};
  for (const auto& r : releases) {
    SCOPED_TRACE(r.product);
    EXPECT_STREQ(inventory::DotNetFrameworkProduct(r.release), r.product);
    EXPECT_STRNE(inventory::DotNetFrameworkProduct(r.release - 1), r.product);
  }
  EXPECT_EQ(inventory::DotNetFrameworkProduct(378388), nullptr);
}

TEST_F(RuntimesTest, EveryCallFailingInTurn) {
  SweepEveryCall(Install, [](sim::Machine&) { inventory_test::ExpectKeptOrMissing(kWhole, Read()); });
}

}  // namespace
