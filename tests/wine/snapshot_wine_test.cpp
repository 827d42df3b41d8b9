// The snapshot object of the real DLL against the machine Wine presents.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "platform/scoped_library.h"
#include "platform/scoped_reg_key.h"
#include "tests/wine/wine_support.h"

namespace {

constexpr const wchar_t* kProcessorKey = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

TEST(WineModule, LibrariesLoad) {
  for (const wchar_t* name : {L"QX0BASE.dll", L"QORDumpConfig.dll"}) {
    qor::ScopedLibrary library(LoadLibraryW(name));
    EXPECT_TRUE(library.IsValid()) << "LoadLibraryW(" << name << ") failed with error " << GetLastError();
  }
}

TEST(WineModule, MarkerIsExportedByItsPlainName) {
  qor::ScopedLibrary library(LoadLibraryW(L"QORDumpConfig.dll"));
  ASSERT_TRUE(library.IsValid());
  using Marker = int (*)();
  // Through void(*)(), the type that stands for any function, as FARPROC's own signature is not the marker's.
  auto marker = reinterpret_cast<Marker>(
      reinterpret_cast<void (*)()>(GetProcAddress(library.Get(), "KORVANE_YRT2_INTERNAL_QORDumpConfig")));
  ASSERT_NE(marker, nullptr) << "error " << GetLastError();
  EXPECT_EQ(marker(), 1);
}

TEST(WineSnapshot, ClockSpeedIsTheRegistryValue) {
  auto value = winetest::QueryRegistryValue(std::wstring(L"HKLM\\") + kProcessorKey, L"~MHz");
  ASSERT_TRUE(value.has_value()) << "reg query found no ~MHz value";
  ASSERT_EQ(value->Type, "REG_DWORD");
  unsigned long expected = std::strtoul(value->Data.c_str(), nullptr, 16);
  ASSERT_NE(expected, 0ul) << "reg query printed " << value->Data;

  QORDumpConfig config;
  EXPECT_EQ(config.GetClockSpeed(), expected) << "reg query printed " << value->Data;
}

TEST(WineSnapshot, PhysicalMemoryIsTheSystemFigure) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  auto meminfo = winetest::ReadHostFile(L"Z:\\proc\\meminfo");
  ASSERT_TRUE(meminfo.has_value()) << "cannot read Z:\\proc\\meminfo";
  auto memTotalKiB = winetest::ProcField(*meminfo, "MemTotal");
  ASSERT_TRUE(memTotalKiB.has_value()) << *meminfo;

  QORDumpConfig config;
  unsigned long long found = 0;
  unsigned long long required = 0;
  int status_code = config.IsMemoryOK(&found, &required);

  EXPECT_EQ(found, status.ullTotalPhys);
  // Wine rounds the host's figure to whole pages; anything beyond that is a wrong figure or unit.
  const long long hostBytes = static_cast<long long>(*memTotalKiB) * 1024;
  EXPECT_LE(std::llabs(hostBytes - static_cast<long long>(found)), 1ll << 20)
      << "found " << found << " bytes, /proc/meminfo MemTotal " << *memTotalKiB << " kB";
  EXPECT_EQ(status_code, found < required ? -1 : 0) << "found " << found << ", required " << required;
}

// Every accessor defined so far, as text, so that two objects can be compared answer by answer.
struct Accessor {
  const char* Name;
  std::function<std::string(QORDumpConfig&)> Answer;
};

std::string Text(const QORUnicodeString& text) { return text.ConvertToChar(); }

const std::vector<Accessor>& Accessors() {
  static const std::vector<Accessor> accessors = {
      {"GetPhysicalMemory", [](QORDumpConfig& c) { return Text(c.GetPhysicalMemory()); }},
      {"GetVirtualMemory", [](QORDumpConfig& c) { return Text(c.GetVirtualMemory()); }},
      {"GetPaging", [](QORDumpConfig& c) { return Text(c.GetPaging()); }},
      {"IsMemoryOK",
       [](QORDumpConfig& c) {
         unsigned long long found = 0, required = 0;
         int result = c.IsMemoryOK(&found, &required);
         return std::to_string(result) + " " + std::to_string(found) + " " + std::to_string(required);
       }},
      {"GetClockSpeed", [](QORDumpConfig& c) { return std::to_string(c.GetClockSpeed()); }},
      {"GetHorizontalResolution",
       [](QORDumpConfig& c) { return std::to_string(c.GetHorizontalResolution()); }},
      {"GetVerticalResolution", [](QORDumpConfig& c) { return std::to_string(c.GetVerticalResolution()); }},
      {"GetRefreshRate", [](QORDumpConfig& c) { return std::to_string(c.GetRefreshRate()); }},
      {"GetPlanes", [](QORDumpConfig& c) { return std::to_string(c.GetPlanes()); }},
      {"GetBitPixels", [](QORDumpConfig& c) { return std::to_string(c.GetBitPixels()); }},
      {"GetNumColors", [](QORDumpConfig& c) { return std::to_string(c.GetNumColors()); }},
      {"GetColorRes", [](QORDumpConfig& c) { return std::to_string(c.GetColorRes()); }},
      {"GetHardwareMemorySize", [](QORDumpConfig& c) { return std::to_string(c.GetHardwareMemorySize()); }},
      {"GetHardwareAdapterString", [](QORDumpConfig& c) { return Text(c.GetHardwareAdapterString()); }},
      {"GetHardwareBiosString", [](QORDumpConfig& c) { return Text(c.GetHardwareBiosString()); }},
      {"GetHardwareChipType", [](QORDumpConfig& c) { return Text(c.GetHardwareChipType()); }},
      {"GetHardwareDacType", [](QORDumpConfig& c) { return Text(c.GetHardwareDacType()); }},
      {"GetDriverImagePath", [](QORDumpConfig& c) { return Text(c.GetDriverImagePath()); }},
      {"GetDriverDLL", [](QORDumpConfig& c) { return Text(c.GetDriverDLL()); }},
      {"GetDriverProductVersion", [](QORDumpConfig& c) { return Text(c.GetDriverProductVersion()); }},
      {"GetDriverFileVersion", [](QORDumpConfig& c) { return Text(c.GetDriverFileVersion()); }},
      {"GetDriverFile", [](QORDumpConfig& c) { return Text(c.GetDriverFile()); }},
      {"GetDriverDate", [](QORDumpConfig& c) { return Text(c.GetDriverDate()); }},
      {"GetNbDLL", [](QORDumpConfig& c) { return std::to_string(c.GetNbDLL()); }},
  };
  return accessors;
}

void ExpectSameAnswers(QORDumpConfig& source, QORDumpConfig& copy, const char* how) {
  for (const Accessor& accessor : Accessors())
    EXPECT_EQ(accessor.Answer(copy), accessor.Answer(source)) << how << ": " << accessor.Name;
}

TEST(WineSnapshot, CopyAnswersLikeItsSource) {
  QORDumpConfig source;
  QORDumpConfig constructed(source);
  ExpectSameAnswers(source, constructed, "copy construction");
  QORDumpConfig assigned;
  assigned = source;
  ExpectSameAnswers(source, assigned, "assignment");
}

// The value of a handle opened now. Wine hands out the lowest free handle slot, so after work
// that released all it opened, the next handle lies no further on than before that work.
uintptr_t NextHandleValue() {
  qor::ScopedRegKey probe;
  EXPECT_EQ(qor::OpenRegKey(probe, HKEY_LOCAL_MACHINE, L"Software"), ERROR_SUCCESS);
  return reinterpret_cast<uintptr_t>(probe.Get());
}

TEST(WineSnapshot, ThousandLifeCyclesLeaveNoHandle) {
  // One object first, so that whatever the system opens once per process is already open.
  { QORDumpConfig warmUp; }
  const uintptr_t before = NextHandleValue();
  for (int cycle = 0; cycle < 1000; ++cycle) {
    QORDumpConfig source;
    QORDumpConfig copy(source);
    QORDumpConfig target;
    target = copy;
  }
  const uintptr_t after = NextHandleValue();
  EXPECT_LE(after, before) << "handle value before the cycles 0x" << std::hex << before << ", after 0x"
                           << after;
}

}  // namespace
