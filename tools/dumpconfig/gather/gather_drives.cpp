#include <string>

#include "inventory/drives/drives.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

// The three figures of a drive's space, under the keys given.
void SpaceFacts(const inventory::Read<inventory::Space>& space, Reading& total, Reading& free,
                Reading& forCaller) {
  if (!space.HasValue()) {
    total = free = forCaller = MissingReading(space.failure);
    return;
  }
  total = ByteCount(space->totalBytes);
  free = ByteCount(space->freeBytes);
  forCaller = ByteCount(space->freeToCallerBytes);
}

}  // namespace

void GatherDrives(GatherContext&, SectionValues& drives) {
  const inventory::Read<inventory::Drives> read = inventory::ReadDrives();
  TableValues& fixed = drives.Table("fixed");
  if (!read.HasValue()) {
    for (const char* key :
         {"system_drive", "system_total_bytes", "system_free_bytes", "system_free_to_caller_bytes"})
      drives.Fact(key) = MissingReading(read.failure);
    fixed.remark = "not reported: " + inventory::FailureText(read.failure);
    return;
  }
  fixed.present = true;
  fixed.remark = "no fixed drive";
  for (const inventory::FixedDrive& drive : read->fixed) {
    RowValues& row = fixed.AddRow(std::string(1, drive.letter));
    row.Cell("letter") = Reading{std::string(1, drive.letter), ""};
    auto volume = [&](std::u16string inventory::Volume::*part) {
      return InventoryReading(drive.volume, [&](const inventory::Volume& v) { return Utf8(v.*part); });
    };
    row.Cell("label") = volume(&inventory::Volume::label);
    row.Cell("file_system") = volume(&inventory::Volume::fileSystem);
    SpaceFacts(drive.space, row.Cell("total_bytes"), row.Cell("free_bytes"),
               row.Cell("free_to_caller_bytes"));
  }

  drives.Fact("system_drive") =
      InventoryReading(read->systemDrive, [](char letter) { return std::string(1, letter) + ":"; });
  const inventory::FixedDrive* system = inventory::SystemDrive(*read);
  Reading& total = drives.Fact("system_total_bytes");
  Reading& free = drives.Fact("system_free_bytes");
  Reading& forCaller = drives.Fact("system_free_to_caller_bytes");
  if (system != nullptr)
    SpaceFacts(system->space, total, free, forCaller);
  else if (!read->systemDrive.HasValue())
    total = free = forCaller = MissingReading(read->systemDrive.failure);
  else
    total = free = forCaller = Reading{Absent{}, "the system drive is not a fixed drive"};
}

}  // namespace dumpconfig
