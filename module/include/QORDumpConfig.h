// QORDumpConfig: describes and checks the machine it runs on.
//
// Construction takes a snapshot (memory, display mode, processor clock, video adapter and
// display driver) and builds the reference list of runtime DLLs; accessors read the snapshot
// back and further members inquire and check the machine afresh. Failures are statuses, empty
// strings and zero figures; running out of memory alone throws (std::bad_alloc), and whatever
// the call had taken is released first.
#pragma once

#include <memory>
#include <sstream>

#include "QORDumpConfigExport.h"
#include "QORDumpConfigStatus.h"
#include "QORListValQORUnicodeString.h"
#include "QORRawCollint.h"
#include "QORUnicodeString.h"

// The result of CheckDLL for one reference DLL; created and owned by the caller.
struct QORDUMPCONFIG_API CheckDLLStatus {
  int _Status = 0;
  QORUnicodeString _DLLName;
  QORUnicodeString _MinVersion;
  QORUnicodeString _MinDate;
  QORUnicodeString _FoundVersion;
  QORUnicodeString _FoundDate;
};

// The reference DLL list: an owned in-memory text stream of entries, read once by CheckDLL. A
// copy holds a stream of its own with the source's unread entries, so every object reads its
// list independently and each stream is released exactly once.
class QORDUMPCONFIG_API QORDLLList {
 public:
  QORDLLList() = default;
  QORDLLList(const QORDLLList& other);
  QORDLLList& operator=(const QORDLLList& other);
  QORDLLList(QORDLLList&&) noexcept = default;
  QORDLLList& operator=(QORDLLList&&) noexcept = default;
  ~QORDLLList() = default;

  // Replaces the list with a new, empty one.
  std::stringstream& Reset();
  // The list; null until the first Reset().
  std::stringstream* Get() const { return _Stream.get(); }

 private:
  std::unique_ptr<std::stringstream> _Stream;
};

struct QORSnapshotStages;

class QORDUMPCONFIG_API QORDumpConfig {
 public:
  QORDumpConfig();
  // Member by member, as the compiler writes them (defined in the module, so callers link to
  // the module's own): a copy has a reference DLL list of its own (QORDLLList), and the list,
  // declared last but one, is released first.
  QORDumpConfig(const QORDumpConfig& other);
  QORDumpConfig& operator=(const QORDumpConfig& other);
  ~QORDumpConfig();

  // Runtime DLLs.
  int GetNbDLL();
  void CheckDLL(CheckDLLStatus* statuses[]);

  // Memory.
  QORUnicodeString GetPhysicalMemory();
  QORUnicodeString GetVirtualMemory();
  QORUnicodeString GetPaging();
  int IsMemoryOK(unsigned long long* found, unsigned long long* required);

  // Processor.
  QORUnicodeString GetProcessorAndNb();
  int IsProcessorOK(char* description, int descriptionSize, char* reference, int referenceSize);
  unsigned long GetClockSpeed();

  // Host, OS, locale and environment.
  QORUnicodeString GetHostName();
  QORUnicodeString GetOsLevel();
  QORUnicodeString GetLocale();
  void MultiLanguage(int, int);
  static QORListValQORUnicodeString GetRegistryVariables();

  // Display mode.
  int GetHorizontalResolution();
  int GetVerticalResolution();
  int GetRefreshRate();
  int GetPlanes();
  int GetBitPixels();
  int GetNumColors();
  int GetColorRes();

  // Video adapter and display driver.
  int GetHardwareMemorySize();
  QORUnicodeString GetHardwareAdapterString();
  QORUnicodeString GetHardwareBiosString();
  QORUnicodeString GetHardwareChipType();
  QORUnicodeString GetHardwareDacType();
  QORUnicodeString GetDriverImagePath();
  QORUnicodeString GetDriverDLL();
  QORUnicodeString GetDriverProductVersion();
  QORUnicodeString GetDriverFileVersion();
  QORUnicodeString GetDriverFile();
  QORUnicodeString GetDriverDate();

  // File version probe of a file in the system directory.
  int GetVersion(char* fileName);
  QORUnicodeString GetProductVersion();
  QORUnicodeString GetFileVersion();
  QORUnicodeString GetFile();
  QORUnicodeString GetDate();

  // OpenGL.
  int CheckOpenGL(int& requiredMajor, int& requiredMinor, int& foundMajor, int& foundMinor);

  // Network adapters.
  void CheckNetworkAdapterEx(int& status, QORRawCollint& unused, QORListValQORUnicodeString& addresses,
                             QORListValQORUnicodeString& descriptions);
  void CheckNetworkAdapter(int& status, QORUnicodeString& address);

 private:
  friend struct QORSnapshotStages;

  int BuildDLLlist();
  // Returns the field, or the empty _DriverImagePath when no driver was found.
  QORUnicodeString DriverField(const QORUnicodeString& field);

  unsigned long long _PhysicalMemory = 0;
  unsigned long long _VirtualMemory = 0;
  unsigned long long _Paging = 0;
  int _HorizontalResolution = 0;
  int _VerticalResolution = 0;
  int _RefreshRate = 0;
  int _Planes = 0;
  int _BitPixels = 0;
  int _NumColors = 0;
  int _ColorRes = 0;
  unsigned long _ClockSpeed = 0;
  QORUnicodeString _HardwareAdapterString;
  QORUnicodeString _HardwareBiosString;
  QORUnicodeString _HardwareChipType;
  QORUnicodeString _HardwareDacType;
  int _HardwareMemorySize = 0;
  QORUnicodeString _DriverImagePath;
  QORUnicodeString _DriverDLL;
  QORUnicodeString _VersionFileName;
  QORUnicodeString _DriverProductVersion;
  QORUnicodeString _ProductVersion;
  QORUnicodeString _DriverFileVersion;
  QORUnicodeString _FileVersion;
  QORUnicodeString _DriverFile;
  QORUnicodeString _File;
  QORUnicodeString _DriverDate;
  QORUnicodeString _Date;
  QORDLLList _DllList;
  int _NbDLL = 0;
};

// Marker of the module: returns 1.
extern "C" QORDUMPCONFIG_API int KORVANE_YRT2_INTERNAL_QORDumpConfig(void);
