#include <string>

#include "sections.h"

namespace dumpconfig {

void AddDisplay(QORDumpConfig& config, Report& report) {
  report.Section("display", "Display");
  report.Field("horizontal_resolution", "Width", config.GetHorizontalResolution(),
               std::to_string(config.GetHorizontalResolution()) + " pixels");
  report.Field("vertical_resolution", "Height", config.GetVerticalResolution(),
               std::to_string(config.GetVerticalResolution()) + " pixels");
  // 0 and 1 stand for the display hardware's default rate, not for a number of hertz.
  const int refresh = config.GetRefreshRate();
  report.Field(
      "refresh_rate_hz", "Refresh rate", refresh,
      refresh <= 1 ? std::to_string(refresh) + " (hardware default)" : std::to_string(refresh) + " Hz");
  report.Field("planes", "Colour planes", config.GetPlanes());
  report.Field("bits_per_pixel", "Bits per pixel", config.GetBitPixels());
  report.Field("colour_table_entries", "Colour table entries", config.GetNumColors());
  report.Field("colour_resolution", "Colour resolution", config.GetColorRes());

  report.Section("video_adapter", "Video adapter");
  report.Field("adapter", "Adapter", Text(config.GetHardwareAdapterString()));
  report.Field("bios", "BIOS", Text(config.GetHardwareBiosString()));
  report.Field("chip_type", "Chip", Text(config.GetHardwareChipType()));
  report.Field("dac_type", "DAC", Text(config.GetHardwareDacType()));
  report.Field("memory_mib", "Memory", config.GetHardwareMemorySize(),
               std::to_string(config.GetHardwareMemorySize()) + " MiB");

  report.Section("display_driver", "Display driver");
  report.Field("image_path", "Image path", Text(config.GetDriverImagePath()));
  report.Field("file", "File", Text(config.GetDriverDLL()));
  report.Field("product_version", "Product version", Text(config.GetDriverProductVersion()));
  report.Field("file_version", "File version", Text(config.GetDriverFileVersion()));
  report.Field("fixed_file_version", "Fixed file version", Text(config.GetDriverFile()));
  report.Field("date", "Date", DateText(config.GetDriverDate()));
}

}  // namespace dumpconfig
