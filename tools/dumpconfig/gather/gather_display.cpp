// The display sections: the mode, the adapter and its driver, all from the construction snapshot.
#include <string_view>

#include "inventory/gpus/gpus.h"
#include "tools/dumpconfig/facts/sentinel_values.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {

// A figure of the display, with the words for a value that stands for no measure.
Reading Figure(const SectionValues& display, std::string_view key, int value) {
  const Value figure = static_cast<std::int64_t>(value);
  for (const Fact& fact : display.section->facts)
    if (key == fact.key) {
      const char* meaning = SentinelMeaning(*display.section, fact, figure);
      return Reading{figure, meaning != nullptr ? meaning : ""};
    }
  return Reading{figure, ""};
}

// A capability of the screen; 0 is what a failed query leaves.
Reading Capability(const SectionValues& display, std::string_view key, int value) {
  if (value == 0) return Reading{Absent{}, "unknown (the display cannot be queried)"};
  return Figure(display, key, value);
}

bool NoAdapter(QORDumpConfig& config) {
  return config.GetHardwareAdapterString().GetLengthInChar() == 0 &&
         config.GetHardwareBiosString().GetLengthInChar() == 0 &&
         config.GetHardwareChipType().GetLengthInChar() == 0 &&
         config.GetHardwareDacType().GetLengthInChar() == 0 && config.GetHardwareMemorySize() == 0;
}

}  // namespace

void GatherDisplay(GatherContext& context, SectionValues& display) {
  QORDumpConfig& config = context.Module();
  display.Fact("horizontal_resolution") =
      Capability(display, "horizontal_resolution", config.GetHorizontalResolution());
  display.Fact("vertical_resolution") =
      Capability(display, "vertical_resolution", config.GetVerticalResolution());
  // 0 is no failed query here: with 1 it stands for the display hardware's default rate.
  display.Fact("refresh_rate_hz") = Figure(display, "refresh_rate_hz", config.GetRefreshRate());
  display.Fact("planes") = Capability(display, "planes", config.GetPlanes());
  display.Fact("bits_per_pixel") = Capability(display, "bits_per_pixel", config.GetBitPixels());
  display.Fact("colour_table_entries") = Capability(display, "colour_table_entries", config.GetNumColors());
  display.Fact("colour_resolution") = Capability(display, "colour_resolution", config.GetColorRes());
}

void GatherVideoAdapter(GatherContext& context, SectionValues& adapter) {
  QORDumpConfig& config = context.Module();
  const char* none = "none (not in the adapter's registry key)";
  if (NoAdapter(config)) {
    adapter.remark = "no video adapter found in the registry's video device map";
    none = "none";
  }
  adapter.Fact("adapter") = TextReading(config.GetHardwareAdapterString(), none);
  adapter.Fact("bios") = TextReading(config.GetHardwareBiosString(), none);
  adapter.Fact("chip_type") = TextReading(config.GetHardwareChipType(), none);
  adapter.Fact("dac_type") = TextReading(config.GetHardwareDacType(), none);
  // The 64-bit size the system writes beside the module's 32-bit one, which cannot hold 4 GiB.
  const inventory::Read<std::uint64_t> wide = inventory::ReadVideoMemoryBytes();
  const int memory = config.GetHardwareMemorySize();
  if (wide.HasValue() && *wide != 0)
    adapter.Fact("memory_mib") = Reading{static_cast<std::int64_t>(*wide >> 20), ""};
  else
    adapter.Fact("memory_mib") =
        memory == 0 ? Reading{Absent{}, none} : Reading{static_cast<std::int64_t>(memory), ""};
}

void GatherDisplayDriver(GatherContext& context, SectionValues& driver) {
  QORDumpConfig& config = context.Module();
  const QORUnicodeString imagePath = config.GetDriverImagePath();
  const QORUnicodeString fixed = config.GetDriverFile();
  const QORUnicodeString file = config.GetDriverDLL();
  const bool versioned = fixed.GetLengthInChar() != 0 ||
                         config.GetDriverProductVersion().GetLengthInChar() != 0 ||
                         config.GetDriverFileVersion().GetLengthInChar() != 0;
  const char* none = "none";
  if (imagePath.GetLengthInChar() == 0) {
    driver.remark = NoAdapter(config) ? "no display driver: no video adapter was found"
                                      : "no display driver: the adapter's driver service names no image path";
  } else if (!versioned && config.GetDriverDate().GetLengthInChar() == 0) {
    driver.remark = "the driver file " + Text(file) + " is missing or cannot be described";
  } else {
    none = versioned ? "none (not in the driver's version resource)"
                     : "n/a (the driver file has no version resource)";
  }
  driver.Fact("image_path") = TextReading(imagePath, none);
  driver.Fact("file") = TextReading(file, none);
  driver.Fact("product_version") = TextReading(config.GetDriverProductVersion(), none);
  driver.Fact("file_version") = TextReading(config.GetDriverFileVersion(), none);
  driver.Fact("fixed_file_version") = TextReading(fixed, none);
  const std::optional<Version> version = ParseVersion(Text(fixed));
  driver.Fact("version") = version ? Reading{*version, ""} : Reading{Absent{}, none};
  driver.Fact("date") = imagePath.GetLengthInChar() == 0
                            ? Reading{Absent{}, none}
                            : FileTime(context.SystemDirectory(), file.ConvertToChar());
}

}  // namespace dumpconfig
