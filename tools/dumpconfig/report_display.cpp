#include "report.h"

namespace dumpconfig {

void PrintDisplay(QORDumpConfig& config, std::ostream& out) {
  out << "Display\n"
      << "  Resolution           " << config.GetHorizontalResolution() << " x "
      << config.GetVerticalResolution() << " at " << config.GetRefreshRate() << " Hz\n"
      << "  Colour               " << config.GetBitPixels() << " bits per pixel, " << config.GetPlanes()
      << " plane(s), " << config.GetNumColors() << " table colours, " << config.GetColorRes()
      << " bits colour resolution\n"
      << "Video adapter\n"
      << "  Adapter              " << config.GetHardwareAdapterString().ConvertToChar() << "\n"
      << "  BIOS                 " << config.GetHardwareBiosString().ConvertToChar() << "\n"
      << "  Chip                 " << config.GetHardwareChipType().ConvertToChar() << "\n"
      << "  DAC                  " << config.GetHardwareDacType().ConvertToChar() << "\n"
      << "  Memory               " << config.GetHardwareMemorySize() << " MiB\n"
      << "Display driver\n"
      << "  Image path           " << config.GetDriverImagePath().ConvertToChar() << "\n"
      << "  File                 " << config.GetDriverDLL().ConvertToChar() << "\n"
      << "  Product version      " << config.GetDriverProductVersion().ConvertToChar() << "\n"
      << "  File version         " << config.GetDriverFileVersion().ConvertToChar() << "\n"
      << "  Fixed file version   " << config.GetDriverFile().ConvertToChar() << "\n"
      << "  Date                 " << OneLine(config.GetDriverDate()) << "\n";
}

}  // namespace dumpconfig
