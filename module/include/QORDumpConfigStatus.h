// The status values the checks of QORDumpConfig return, each with a name for code and a meaning
// for people. Every value a check can write is listed here, and nowhere else.
#pragma once

// One status of a check.
struct QORStatusInfo {
  int Value;
  const char* Name;
  const char* Meaning;
};

// The entry of `value` in a status table, or null for a value the check never writes.
template <int N>
constexpr const QORStatusInfo* QORFindStatus(const QORStatusInfo (&table)[N], int value) {
  for (const QORStatusInfo& status : table)
    if (status.Value == value) return &status;
  return nullptr;
}

// IsMemoryOK.
struct QORMemoryCheck {
  enum Status : int { Enough = 0, TooLittle = -1 };
  static constexpr QORStatusInfo Statuses[] = {
      {Enough, "Enough", "enough physical memory"},
      {TooLittle, "TooLittle", "less physical memory than required"},
  };
};

// IsProcessorOK.
struct QORProcessorCheck {
  enum Status : int { Reference = 0, NotReference = -1, VendorUnreadable = -2 };
  static constexpr QORStatusInfo Statuses[] = {
      {Reference, "Reference", "the reference processor family or later"},
      {NotReference, "NotReference", "not the reference processor (always so on a 64-bit machine)"},
      {VendorUnreadable, "VendorUnreadable", "the processor vendor cannot be read"},
  };
};

// CheckOpenGL, and the version it requires.
struct QOROpenGLCheck {
  enum Status : int { Available = 0, Older = 1, NoLibrary = -1, NoContext = -2 };
  static constexpr int RequiredMajor = 1;
  static constexpr int RequiredMinor = 0;
  static constexpr QORStatusInfo Statuses[] = {
      {Available, "Available", "available in the required version"},
      {Older, "Older", "available, but older than required"},
      {NoLibrary, "NoLibrary", "no OpenGL library"},
      {NoContext, "NoContext", "no rendering context could be made, or no version read"},
  };
};

// CheckDLLStatus::_Status. A record the check gives no verdict keeps the status it had: a DLL
// without version resource whose date meets the minimum, or whose version data is unreadable.
struct QORDLLCheck {
  enum Status : int { Meets = 0, MajorOrMinorTooOld = -1, BuildTooOld = -2, MissingOrTooEarly = -3 };
  static constexpr QORStatusInfo Statuses[] = {
      {Meets, "Meets", "the version meets the minimum"},
      {MajorOrMinorTooOld, "MajorOrMinorTooOld", "the major or minor version is too old"},
      {BuildTooOld, "BuildTooOld", "the build or revision is too old"},
      {MissingOrTooEarly, "MissingOrTooEarly", "missing, or dated too early"},
  };
};

// CheckNetworkAdapterEx. The registry walk and the NetBIOS fallback share some values, so each
// path has a table of its own; 1 in particular means something else on each path.
struct QORNetworkCheck {
  enum Status : int {
    NoNewAddress = 0,
    // The registry walk.
    AddressRead = 1,
    WrongAddressLength = -11,
    QueryFailed = -12,
    DeviceNotOpened = -13,
    CardsKeyNotOpened = -20,
    AdapterKeyNotOpened = -21,
    ServiceNameNotRead = -23,
    // The NetBIOS fallback.
    NoLanaOrOtherAdapter = 1,
    Ethernet = 254,
    TokenRing = 255,
    ResetFailed = -2,
    AdapterStatusFailed = -3,
  };
  static constexpr QORStatusInfo RegistryStatuses[] = {
      {NoNewAddress, "NoNewAddress", "no new address"},
      {AddressRead, "AddressRead", "an address was read from a driver"},
      {WrongAddressLength, "WrongAddressLength",
       "no address read; a driver answered with other than 6 bytes"},
      {QueryFailed, "QueryFailed", "no address read; a driver query failed"},
      {DeviceNotOpened, "DeviceNotOpened", "no address read; a device could not be opened"},
      {CardsKeyNotOpened, "CardsKeyNotOpened", "the network-cards key cannot be opened"},
      {AdapterKeyNotOpened, "AdapterKeyNotOpened", "an adapter's key cannot be opened"},
      {ServiceNameNotRead, "ServiceNameNotRead", "an adapter's service name cannot be read"},
  };
  static constexpr QORStatusInfo NetbiosStatuses[] = {
      {NoNewAddress, "NoNewAddress", "no new address"},
      {NoLanaOrOtherAdapter, "NoLanaOrOtherAdapter", "no LANA listed, or an adapter of another type"},
      {Ethernet, "Ethernet", "an Ethernet adapter"},
      {TokenRing, "TokenRing", "a Token Ring adapter"},
      {ResetFailed, "ResetFailed", "the reset of a LANA failed"},
      {AdapterStatusFailed, "AdapterStatusFailed", "the adapter status request failed"},
  };
};
