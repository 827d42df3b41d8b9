// Cores and logical processors against the host's /proc/cpuinfo, and the vendor against it and
// reg.exe.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "inventory/processor/processor.h"
#include "tests/wine/wine_support.h"

namespace {

// "name : value" of one line of /proc/cpuinfo; empty when the line is another.
std::string Field(const std::string& line, const std::string& name) {
  if (line.compare(0, name.size(), name) != 0) return "";
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || line.find_first_not_of(" \t", name.size()) != colon) return "";
  const std::size_t start = line.find_first_not_of(" \t", colon + 1);
  return start == std::string::npos ? "" : line.substr(start);
}

TEST(WineProcessorCores, AsTheHostsProcessorListCountsThem) {
  const std::optional<std::string> cpuinfo = winetest::ReadHostFile(L"Z:\\proc\\cpuinfo");
  ASSERT_TRUE(cpuinfo);
  unsigned logical = 0;
  std::set<std::pair<std::string, std::string>> cores;
  std::string package;
  std::string vendor;
  std::istringstream lines(*cpuinfo);
  for (std::string line; std::getline(lines, line);) {
    if (!Field(line, "processor").empty()) ++logical;
    if (const std::string id = Field(line, "physical id"); !id.empty()) package = id;
    if (const std::string id = Field(line, "core id"); !id.empty()) cores.insert({package, id});
    if (const std::string id = Field(line, "vendor_id"); !id.empty()) vendor = id;
  }
  ASSERT_GT(logical, 0u);
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const inventory::Read<inventory::ProcessorCores> read = inventory::ReadProcessorCores();
  ASSERT_TRUE(read.HasValue()) << inventory::FailureText(read.failure);
  // Wine lists the processors the process may run on, as the module's count does.
  EXPECT_EQ(read->logical, system.dwNumberOfProcessors);
  // Cores are told apart by package and core id where the host's list names them for each processor.
  if (logical == system.dwNumberOfProcessors && !cores.empty()) {
    EXPECT_EQ(read->physical, cores.size());
  }
  EXPECT_LE(read->physical, read->logical);
  EXPECT_GT(read->physical, 0u);

  const inventory::Read<std::u16string> readVendor = inventory::ReadProcessorVendor();
  ASSERT_TRUE(readVendor.HasValue()) << inventory::FailureText(readVendor.failure);
  const std::string narrow(readVendor->begin(), readVendor->end());
  std::optional<winetest::RegistryValueText> registry = winetest::QueryRegistryValue(
      L"HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", L"VendorIdentifier");
  ASSERT_TRUE(registry);
  EXPECT_EQ(narrow, registry->Data);
  if (!vendor.empty()) {
    EXPECT_EQ(narrow, vendor);
  }
}

}  // namespace
