// The fixed drives: which are listed, each drive's volume and space asked on its own, the
// system drive, and every call failing in turn.
#include <gtest/gtest.h>

#include "inventory/drives/drives.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

constexpr ULONGLONG kGiB = 1ull << 30;

sim::Drive Fixed(char16_t letter, std::u16string label, ULONGLONG total, ULONGLONG free,
                 ULONGLONG forCaller) {
  return sim::Drive{letter, DRIVE_FIXED, std::move(label), u"NTFS", 0, total, free, forCaller};
}

sim::Drive NotFixed(char16_t letter, UINT type) {
  sim::Drive drive;
  drive.letter = letter;
  drive.type = type;
  return drive;
}

class InventoryDrives : public MachineTest {};

TEST_F(InventoryDrives, ListsOnlyFixedDrivesWithTheirVolumesAndSpace) {
  machine.drives().Add(Fixed(u'C', u"System", 500 * kGiB, 100 * kGiB, 90 * kGiB));
  machine.drives().Add(NotFixed(u'A', DRIVE_REMOVABLE));
  machine.drives().Add(Fixed(u'D', u"", 6 * kGiB * 1024, 5 * kGiB * 1024, 5 * kGiB * 1024));  // past 32 bits
  machine.drives().Add(NotFixed(u'Z', DRIVE_REMOTE));
  machine.drives().Add(NotFixed(u'E', DRIVE_CDROM));

  inventory::Read<inventory::Drives> drives = inventory::ReadDrives();
  ASSERT_TRUE(drives.HasValue()) << inventory::FailureText(drives.failure);
  ASSERT_EQ(drives->fixed.size(), 2u);
  const inventory::FixedDrive& c = drives->fixed[0];
  EXPECT_EQ(c.letter, 'C');
  ASSERT_TRUE(c.volume.HasValue());
  EXPECT_EQ(c.volume->label, u"System");
  EXPECT_EQ(c.volume->fileSystem, u"NTFS");
  ASSERT_TRUE(c.space.HasValue());
  EXPECT_EQ(c.space->totalBytes, 500 * kGiB);
  EXPECT_EQ(c.space->freeBytes, 100 * kGiB);
  EXPECT_EQ(c.space->freeToCallerBytes, 90 * kGiB);
  const inventory::FixedDrive& d = drives->fixed[1];
  EXPECT_EQ(d.letter, 'D');
  ASSERT_TRUE(d.volume.HasValue());
  EXPECT_EQ(d.volume->label, u"");
  EXPECT_EQ(d.space->totalBytes, 6144 * kGiB);
  ASSERT_TRUE(drives->systemDrive.HasValue());
  EXPECT_EQ(*drives->systemDrive, 'C');
  ASSERT_NE(inventory::SystemDrive(*drives), nullptr);
  EXPECT_EQ(inventory::SystemDrive(*drives)->letter, 'C');
  ExpectNothingOpen();
}

// A drive that went away between the listing and the questions, or holds no medium: its figures
// are missing with the call's error, the other drive is whole.
TEST_F(InventoryDrives, AVanishedDriveReadsAsMissingAndHarmsNoOther) {
  const struct {
    const char* name;
    DWORD volumeError, spaceError;
  } cases[] = {{"vanished", ERROR_PATH_NOT_FOUND, ERROR_PATH_NOT_FOUND},
               {"no medium", ERROR_NOT_READY, ERROR_NOT_READY},
               {"volume only", ERROR_NOT_READY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    machine.drives().Add(Fixed(u'C', u"System", 10, 5, 5));
    sim::Drive gone = Fixed(u'F', u"Old", 10, 5, 5);
    gone.volumeError = c.volumeError;
    gone.spaceError = c.spaceError;
    machine.drives().Add(gone);

    auto drives = inventory::ReadDrives();
    ASSERT_TRUE(drives.HasValue());
    ASSERT_EQ(drives->fixed.size(), 2u);
    EXPECT_TRUE(drives->fixed[0].volume.HasValue());
    EXPECT_TRUE(drives->fixed[0].space.HasValue());
    const inventory::FixedDrive& f = drives->fixed[1];
    ASSERT_FALSE(f.volume.HasValue());
    EXPECT_STREQ(f.volume.failure.call, "GetVolumeInformationW");
    EXPECT_EQ(f.volume.failure.error, c.volumeError);
    EXPECT_EQ(f.space.HasValue(), c.spaceError == 0);
    if (c.spaceError != 0) {
      EXPECT_EQ(inventory::FailureText(f.space.failure),
                "GetDiskFreeSpaceExW failed (error " + std::to_string(c.spaceError) + ")");
    }
    EXPECT_EQ(machine.ledger().OpenCount(), 0u);
  }
}

TEST_F(InventoryDrives, TheSystemDriveFromTheWindowsDirectory) {
  const struct {
    const char* name;
    std::u16string directory;
    char letter;  // 0: missing
    const char* reason;
  } cases[] = {
      {"lower case", u"d:\\WINNT", 'D', nullptr},
      {"no letter", u"\\\\server\\windows", 0, "the Windows directory is on no drive letter"},
      {"one unit", u"C", 0, "the Windows directory is on no drive letter"},
      {"longer than a path", u"C:\\" + std::u16string(400, u'w'), 0,
       "the Windows directory is longer than a path"},
      {"fails", u"", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    machine.drives().Add(Fixed(u'C', u"", 1, 1, 1));
    machine.drives().windowsDirectory = c.directory;
    auto drives = inventory::ReadDrives();
    ASSERT_TRUE(drives.HasValue());
    EXPECT_EQ(drives->systemDrive.HasValue(), c.letter != 0);
    if (c.letter != 0) {
      EXPECT_EQ(*drives->systemDrive, c.letter);
    }
    if (c.reason != nullptr) {
      EXPECT_STREQ(drives->systemDrive.failure.reason, c.reason);
    }
    if (c.directory.empty()) {
      EXPECT_STREQ(drives->systemDrive.failure.call, "GetSystemWindowsDirectoryW");
    }
    // D: is not among the fixed drives: no entry for it.
    EXPECT_EQ(inventory::SystemDrive(*drives) != nullptr, c.letter == 'C');
  }
}

TEST_F(InventoryDrives, NoListNoDrives) {
  machine.drives().Add(Fixed(u'C', u"", 1, 1, 1));
  machine.Fail(sim::Call::GetLogicalDriveStringsW, ERROR_NOT_ENOUGH_MEMORY);
  auto drives = inventory::ReadDrives();
  ASSERT_FALSE(drives.HasValue());
  EXPECT_EQ(inventory::FailureText(drives.failure), "GetLogicalDriveStringsW failed (error 8)");
}

TEST(InventoryDrivesSweep, SweepEveryCall) {
  SweepEveryCall(
      [](sim::Machine& machine) {
        machine.drives().Add(Fixed(u'C', u"System", 10, 5, 4));
        machine.drives().Add(Fixed(u'D', u"Data", 10, 5, 4));
      },
      [](sim::Machine& machine) {
        auto drives = inventory::ReadDrives();
        if (!machine.HitCall()) {
          ASSERT_TRUE(drives.HasValue());
          EXPECT_EQ(drives->fixed.size(), 2u);
          return;
        }
        // Whatever failed is missing, never found with made-up figures.
        if (!drives.HasValue()) {
          EXPECT_EQ(*machine.HitCall(), sim::Call::GetLogicalDriveStringsW);
          return;
        }
        int missing = drives->systemDrive.HasValue() ? 0 : 1;
        for (const auto& drive : drives->fixed) {
          missing += drive.volume.HasValue() ? 0 : 1;
          missing += drive.space.HasValue() ? 0 : 1;
          if (drive.space.HasValue()) {
            EXPECT_EQ(drive.space->totalBytes, 10u);
          }
        }
        // A drive whose type could not be told is left out, as any drive not known to be fixed.
        EXPECT_EQ(missing + static_cast<int>(2 - drives->fixed.size()), 1);
      });
}

}  // namespace
