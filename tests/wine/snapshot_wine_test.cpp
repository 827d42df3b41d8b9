// The snapshot object of the real DLL against the machine Wine presents.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "QORDumpConfig.h"
#include "platform/scoped_library.h"
#include "platform/scoped_reg_key.h"
#include "tests/common/snapshot_answers.h"
#include "tests/wine/system_file_wine.h"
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

// Callers built by another compiler reach copies, assignment and destruction through the
// module, as every other member.
TEST(WineModule, CopyAssignmentAndDestructionAreExported) {
  qor::ScopedLibrary library(LoadLibraryW(L"QORDumpConfig.dll"));
  ASSERT_TRUE(library.IsValid());
  for (const char* name :
       {"_ZN13QORDumpConfigC1ERKS_", "_ZN13QORDumpConfigaSERKS_", "_ZN13QORDumpConfigD1Ev"})
    EXPECT_NE(GetProcAddress(library.Get(), name), nullptr) << name;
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
  EXPECT_EQ(status_code, found < required ? QORMemoryCheck::TooLittle : QORMemoryCheck::Enough)
      << "found " << found << ", required " << required;
}

// The figures are written as "%8.3f" writes them, in the locale in force: after GetLocale that
// is the user's, whose decimal point may be a comma.
TEST(WineSnapshot, MemoryFiguresTakeTheDecimalPointOfTheLocaleInForce) {
  QORDumpConfig config;
  unsigned long long found = 0, required = 0;
  config.IsMemoryOK(&found, &required);
  for (const char* locale : {"C", "German_Germany.1252"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
    char expected[64];
    std::snprintf(expected, sizeof(expected), "%8.3f", static_cast<double>(found) / 1048576.0);
    EXPECT_STREQ(config.GetPhysicalMemory().ConvertToChar(), expected);
    EXPECT_EQ(std::string(expected).find(locale[0] == 'C' ? '.' : ','), std::string(expected).size() - 4);
  }
  std::setlocale(LC_ALL, "C");
}

// The copy answers every accessor like its source, after a probe of a file with version
// resource and after one of a file without.
TEST(WineSnapshot, CopyAnswersLikeItsSource) {
  winetest::ScopedSystemFile dated(L"qorcopy.dll", L"", 1000000000);
  ASSERT_TRUE(dated.IsPlaced());
  // The target of the assignment probed the other file first, so each finding differs.
  const struct {
    const char* probe;
    const char* other;
  } cases[] = {{"msvcrt.dll", "qorcopy.dll"}, {"qorcopy.dll", "msvcrt.dll"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.probe);
    QORDumpConfig source;
    source.GetVersion(const_cast<char*>(c.probe));
    const auto expected = SnapshotAnswers(source);
    QORDumpConfig constructed(source);
    EXPECT_EQ(SnapshotAnswers(constructed), expected);
    QORDumpConfig assigned;
    assigned.GetVersion(const_cast<char*>(c.other));
    assigned = source;
    EXPECT_EQ(SnapshotAnswers(assigned), expected);
  }
}

// The accessors answer from the object and the marker does nothing but return: none of them
// touches the last error.
TEST(WineSnapshot, AccessorsAndMarkerKeepTheLastError) {
  QORDumpConfig config;
  for (const SnapshotAccessor& accessor : SnapshotAccessors()) {
    std::string answer;
    EXPECT_EQ(winetest::LastErrorAfter([&] { answer = accessor.Answer(config); }), winetest::kSentinelError)
        << accessor.Name << " answered " << answer;
  }
  int marked = 0;
  EXPECT_EQ(winetest::LastErrorAfter([&] { marked = KORVANE_YRT2_INTERNAL_QORDumpConfig(); }),
            winetest::kSentinelError);
  EXPECT_EQ(marked, 1);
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
