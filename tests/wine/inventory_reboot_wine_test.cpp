// A pending reboot from a rename delayed until the next start, gone once wineboot has restarted
// the prefix and carried it out.
#include <gtest/gtest.h>

#include "inventory/reboot/reboot.h"
#include "tests/wine/temp_folder_wine.h"
#include "tests/wine/wine_support.h"

namespace {

TEST(WinePendingReboot, ADelayedRenameUntilWinebootCarriesItOut) {
  inventory::PendingReboot reboot = inventory::ReadPendingReboot();
  ASSERT_TRUE(reboot.pending.HasValue()) << inventory::FailureText(reboot.pending.failure);
  ASSERT_FALSE(*reboot.pending);
  // Wine keeps neither servicing key.
  EXPECT_FALSE(*reboot.componentServicing);
  EXPECT_FALSE(*reboot.updateAgent);

  winetest::TempFolder folder(L"pending-reboot");
  const std::wstring file = folder.Path() + L"\\delete-at-restart.txt";
  CloseHandle(
      CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(MoveFileExW(file.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) << GetLastError();
  reboot = inventory::ReadPendingReboot();
  ASSERT_TRUE(reboot.pending.HasValue()) << inventory::FailureText(reboot.pending.failure);
  EXPECT_TRUE(*reboot.pending);
  EXPECT_TRUE(*reboot.fileRenames);
  EXPECT_EQ(*reboot.renameCount, 1u);
  EXPECT_TRUE(winetest::QueryRegistryValue(L"HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager",
                                           L"PendingFileRenameOperations"));

  winetest::RunCommand(L"wineboot -r");
  reboot = inventory::ReadPendingReboot();
  ASSERT_TRUE(reboot.pending.HasValue()) << inventory::FailureText(reboot.pending.failure);
  EXPECT_FALSE(*reboot.pending);
  EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
