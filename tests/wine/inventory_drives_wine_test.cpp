// The fixed drives under Wine: C: is the prefix's drive_c, its figures those the host's file
// system gives for that folder (statvfs, asked through stat -f), and C: holds Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "inventory/drives/drives.h"
#include "platform/win32.h"
#include "tests/wine/wine_support.h"

namespace {

struct HostSpace {
  unsigned long long blockBytes = 0, blocks = 0, available = 0;
};

// statvfs of the prefix's drive_c as the host's stat reports it, run from inside Wine. A host
// program's standard output is not the Windows pipe, so it writes a file of drive_c, read when
// its line is whole.
HostSpace HostSpaceOfDriveC() {
  const char* prefix = std::getenv("WINEPREFIX");
  EXPECT_NE(prefix, nullptr) << "the Wine suite runs with WINEPREFIX set";
  if (prefix == nullptr) return {};
  std::wstring driveC;
  for (const char* at = prefix; *at != 0; ++at)
    driveC += static_cast<wchar_t>(static_cast<unsigned char>(*at));
  driveC += L"/drive_c";
  DeleteFileW(L"C:\\qor-statvfs.txt");
  auto run = winetest::RunCommand(L"Z:\\bin\\sh -c \"stat -f -c '%S %b %a' '" + driveC + L"' > '" + driveC +
                                  L"/qor-statvfs.tmp' && mv '" + driveC + L"/qor-statvfs.tmp' '" + driveC +
                                  L"/qor-statvfs.txt'\"");
  EXPECT_TRUE(run.Started);
  std::optional<std::string> text;
  for (int waited = 0; waited < 100 && !(text = winetest::ReadHostFile(L"C:\\qor-statvfs.txt")); ++waited)
    Sleep(50);
  DeleteFileW(L"C:\\qor-statvfs.txt");
  HostSpace space;
  if (text) std::istringstream(*text) >> space.blockBytes >> space.blocks >> space.available;
  EXPECT_GT(space.blockBytes, 0u) << text.value_or("(no answer)");
  return space;
}

TEST(WineInventoryDrives, DriveCIsTheHostFileSystemOfDriveC) {
  const HostSpace before = HostSpaceOfDriveC();
  auto drives = inventory::ReadDrives();
  const HostSpace after = HostSpaceOfDriveC();
  ASSERT_TRUE(drives.HasValue()) << inventory::FailureText(drives.failure);

  ASSERT_TRUE(drives->systemDrive.HasValue()) << inventory::FailureText(drives->systemDrive.failure);
  EXPECT_EQ(*drives->systemDrive, 'C');
  const inventory::FixedDrive* c = inventory::SystemDrive(*drives);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->volume.HasValue()) << inventory::FailureText(c->volume.failure);
  EXPECT_FALSE(c->volume->fileSystem.empty());
  ASSERT_TRUE(c->space.HasValue()) << inventory::FailureText(c->space.failure);

  EXPECT_EQ(c->space->totalBytes, before.blocks * before.blockBytes);
  // Wine gives the blocks available to unprivileged users as free, for the caller and in all.
  // Whatever else writes to that file system meanwhile moves them a little: the answer lies
  // between the host's two readings, give or take what a busy build writes in that moment.
  const unsigned long long slack = 64ull << 20;
  const unsigned long long low = std::min(before.available, after.available) * before.blockBytes;
  const unsigned long long high = std::max(before.available, after.available) * before.blockBytes;
  EXPECT_GE(c->space->freeToCallerBytes + slack, low);
  EXPECT_LE(c->space->freeToCallerBytes, high + slack);
  EXPECT_EQ(c->space->freeBytes, c->space->freeToCallerBytes);
}

// A drive that is not there, asked as if it had just gone away: Wine fails with error 3, which
// the family reports for that drive alone.
TEST(WineInventoryDrives, ADriveThatIsNotThereFailsWithPathNotFound) {
  ULARGE_INTEGER freeToCaller{}, total{}, free{};
  DWORD error = winetest::LastErrorAfter([&] { GetDiskFreeSpaceExW(L"Q:\\", &freeToCaller, &total, &free); });
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  auto drives = inventory::ReadDrives();
  ASSERT_TRUE(drives.HasValue());
  for (const auto& drive : drives->fixed) EXPECT_NE(drive.letter, 'Q');
}

}  // namespace
