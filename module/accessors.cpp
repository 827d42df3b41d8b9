// The plain accessors of the snapshot; each hands out a copy of its field.
#include "QORDumpConfig.h"

int QORDumpConfig::GetHorizontalResolution() { return _HorizontalResolution; }
int QORDumpConfig::GetVerticalResolution() { return _VerticalResolution; }
int QORDumpConfig::GetRefreshRate() { return _RefreshRate; }
int QORDumpConfig::GetPlanes() { return _Planes; }
int QORDumpConfig::GetBitPixels() { return _BitPixels; }
int QORDumpConfig::GetNumColors() { return _NumColors; }
int QORDumpConfig::GetColorRes() { return _ColorRes; }
unsigned long QORDumpConfig::GetClockSpeed() { return _ClockSpeed; }
int QORDumpConfig::GetHardwareMemorySize() { return _HardwareMemorySize; }

QORUnicodeString QORDumpConfig::GetHardwareAdapterString() { return _HardwareAdapterString; }
QORUnicodeString QORDumpConfig::GetHardwareBiosString() { return _HardwareBiosString; }
QORUnicodeString QORDumpConfig::GetHardwareChipType() { return _HardwareChipType; }
QORUnicodeString QORDumpConfig::GetHardwareDacType() { return _HardwareDacType; }
QORUnicodeString QORDumpConfig::GetDriverImagePath() { return _DriverImagePath; }

// The driver fields mean something only when a driver image path was found.
QORUnicodeString QORDumpConfig::DriverField(const QORUnicodeString& field) {
  return _DriverImagePath.GetLengthInChar() != 0 ? field : _DriverImagePath;
}
QORUnicodeString QORDumpConfig::GetDriverDLL() { return DriverField(_DriverDLL); }
QORUnicodeString QORDumpConfig::GetDriverProductVersion() { return DriverField(_DriverProductVersion); }
QORUnicodeString QORDumpConfig::GetDriverFileVersion() { return DriverField(_DriverFileVersion); }
QORUnicodeString QORDumpConfig::GetDriverFile() { return DriverField(_DriverFile); }
QORUnicodeString QORDumpConfig::GetDriverDate() { return DriverField(_DriverDate); }

QORUnicodeString QORDumpConfig::GetProductVersion() { return _ProductVersion; }
QORUnicodeString QORDumpConfig::GetFileVersion() { return _FileVersion; }
QORUnicodeString QORDumpConfig::GetFile() { return _File; }
QORUnicodeString QORDumpConfig::GetDate() { return _Date; }
