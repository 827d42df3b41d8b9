// The simulated machine's failure injection by position and by allocation, and its file times at
// the ends of what a FILETIME holds.
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

#include "machine_fixture.h"

namespace {

class SimMachineTest : public MachineTest {
 protected:
  void SetUp() override { machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kProcessorKey); }
};

TEST_F(SimMachineTest, NthCallFailsWhicheverItIsWithItsWindowsError) {
  WCHAR directory[MAX_PATH];
  HKEY key = nullptr;
  machine.FailNthCall(2);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProcessorKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  SetLastError(0);
  EXPECT_EQ(GetSystemDirectoryW(directory, MAX_PATH), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(machine.HitCall(), sim::Call::GetSystemDirectoryW);
  EXPECT_NE(GetSystemDirectoryW(directory, MAX_PATH), 0u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(machine.CallsMade(), 4);
}

TEST_F(SimMachineTest, OnlyTheProgramsAllocationsCountAndFail) {
  machine.FailNthAllocation(1);
  HKEY key = nullptr;
  // The machine allocates for its own books while it answers, and nothing of that fails.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProcessorKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  const int before = machine.Allocations();
  EXPECT_THROW(std::make_unique<int>(1), std::bad_alloc);
  EXPECT_EQ(machine.Allocations(), before + 1);
  EXPECT_NE(std::make_unique<int>(2), nullptr);
}

TEST_F(SimMachineTest, FileTimesBeyondAFileTimeAreHeldAtItsEnds) {
  struct Case {
    std::int64_t seconds;
    std::uint64_t ticks;
  } cases[] = {
      {INT64_MIN, 0},
      {-11644473601LL, 0},  // a second before 1601
      {-11644473600LL, 0},  // 1601
      {0, 116444736000000000ull},
      {1833029933770LL, 18446744073700000000ull},  // the last whole second a FILETIME holds
      {1833029933771LL, UINT64_MAX},
      {INT64_MAX, UINT64_MAX},
  };
  for (const auto& c : cases) {
    sim::File file;
    file.lastWriteTime = c.seconds;
    machine.files().Add(u"C:\\f.dll", file);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(u"C:\\f.dll", GetFileExInfoStandard, &data)) << c.seconds;
    std::uint64_t ticks = static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
                          data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(ticks, c.ticks) << c.seconds;
  }
}

}  // namespace
