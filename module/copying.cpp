// Copying, assignment and destruction of QORDumpConfig.
#include "QORDumpConfig.h"
#include "dllcheck/reference_list.h"

QORDumpConfig::QORDumpConfig(const QORDumpConfig& other)
    : _PhysicalMemory(other._PhysicalMemory),
      _VirtualMemory(other._VirtualMemory),
      _Paging(other._Paging),
      _HorizontalResolution(other._HorizontalResolution),
      _VerticalResolution(other._VerticalResolution),
      _RefreshRate(other._RefreshRate),
      _Planes(other._Planes),
      _BitPixels(other._BitPixels),
      _NumColors(other._NumColors),
      _ColorRes(other._ColorRes),
      _ClockSpeed(other._ClockSpeed),
      _HardwareAdapterString(other._HardwareAdapterString),
      _HardwareBiosString(other._HardwareBiosString),
      _HardwareChipType(other._HardwareChipType),
      _HardwareDacType(other._HardwareDacType),
      _HardwareMemorySize(other._HardwareMemorySize),
      _DriverImagePath(other._DriverImagePath),
      _DriverDLL(other._DriverDLL),
      _VersionFileName(other._VersionFileName),
      _DriverProductVersion(other._DriverProductVersion),
      _ProductVersion(other._ProductVersion),
      _DriverFileVersion(other._DriverFileVersion),
      _FileVersion(other._FileVersion),
      _DriverFile(other._DriverFile),
      _File(other._File),
      _DriverDate(other._DriverDate),
      _Date(other._Date),
      _DllList(qor::CopyUnreadEntries(other._DllList.get())),
      _NbDLL(other._NbDLL) {}

QORDumpConfig& QORDumpConfig::operator=(const QORDumpConfig& other) {
  if (this == &other) return *this;
  _PhysicalMemory = other._PhysicalMemory;
  _VirtualMemory = other._VirtualMemory;
  _Paging = other._Paging;
  _HorizontalResolution = other._HorizontalResolution;
  _VerticalResolution = other._VerticalResolution;
  _RefreshRate = other._RefreshRate;
  _Planes = other._Planes;
  _BitPixels = other._BitPixels;
  _NumColors = other._NumColors;
  _ColorRes = other._ColorRes;
  _ClockSpeed = other._ClockSpeed;
  _HardwareAdapterString = other._HardwareAdapterString;
  _HardwareBiosString = other._HardwareBiosString;
  _HardwareChipType = other._HardwareChipType;
  _HardwareDacType = other._HardwareDacType;
  _HardwareMemorySize = other._HardwareMemorySize;
  _DriverImagePath = other._DriverImagePath;
  _DriverDLL = other._DriverDLL;
  _VersionFileName = other._VersionFileName;
  _DriverProductVersion = other._DriverProductVersion;
  _ProductVersion = other._ProductVersion;
  _DriverFileVersion = other._DriverFileVersion;
  _FileVersion = other._FileVersion;
  _DriverFile = other._DriverFile;
  _File = other._File;
  _DriverDate = other._DriverDate;
  _Date = other._Date;
  _DllList = qor::CopyUnreadEntries(other._DllList.get());  // gives up the old list
  _NbDLL = other._NbDLL;
  return *this;
}

// The reference DLL list goes first; the strings then go in reverse order of declaration.
QORDumpConfig::~QORDumpConfig() { _DllList.reset(); }
