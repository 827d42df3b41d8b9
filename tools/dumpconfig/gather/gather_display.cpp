// The display sections: the mode, the adapter and its driver, all from the construction snapshot.
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {

// A capability of the screen; 0 is what a failed query leaves.
Reading Capability(int value, const char* remark = "") {
  if (value == 0) return Reading{Absent{}, "unknown (the display cannot be queried)"};
  return Reading{static_cast<std::int64_t>(value), remark};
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
  const int refresh = config.GetRefreshRate();
  const int colours = config.GetNumColors();
  display.Fact("horizontal_resolution") = Capability(config.GetHorizontalResolution());
  display.Fact("vertical_resolution") = Capability(config.GetVerticalResolution());
  // 0 and 1 stand for the display hardware's default rate, not for a number of hertz.
  display.Fact("refresh_rate_hz") =
      Reading{static_cast<std::int64_t>(refresh), refresh <= 1 ? "hardware default" : ""};
  display.Fact("planes") = Capability(config.GetPlanes());
  display.Fact("bits_per_pixel") = Capability(config.GetBitPixels());
  display.Fact("colour_table_entries") =
      Capability(colours, colours == -1 ? "more than 8 bits per pixel" : "");
  display.Fact("colour_resolution") = Capability(config.GetColorRes());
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
  const int memory = config.GetHardwareMemorySize();
  adapter.Fact("memory_mib") =
      memory == 0 ? Reading{Absent{}, "unknown"} : Reading{static_cast<std::int64_t>(memory), ""};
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
