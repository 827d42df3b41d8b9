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

// CheckOpenGL.
struct QOROpenGLCheck {
  enum Status : int { Available = 0, Older = 1, NoLibrary = -1, NoContext = -2 };
  static constexpr QORStatusInfo Statuses[] = {
      {Available, "Available", "available in the required version"},
      {Older, "Older", "available, but older than required"},
      {NoLibrary, "NoLibrary", "no OpenGL library"},
      {NoContext, "NoContext",
       "the window, its pixel format or a rendering context could not be set up, or no version was read"},
  };
};

// CheckDLLStatus::_Status. A record the check gives no verdict keeps the status it had: a DLL
// without version resource whose date meets the minimum, or whose version data is unreadable.
struct QORDLLCheck {
  enum Status : int { Meets = 0, MajorOrMinorTooOld = -1, BuildTooOld = -2, MissingOrTooEarly = -3 };
  static constexpr QORStatusInfo Statuses[] = {
      {Meets, "Meets", "the version meets the minimum"},
      {MajorOrMinorTooOld, "MajorOrMinorTooOld", "the major or minor version is below the minimum"},
      {BuildTooOld, "BuildTooOld", "major and minor are the minimum's, the build or revision is below it"},
      {MissingOrTooEarly, "MissingOrTooEarly", "no version resource, and missing or dated too early"},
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
      {NoNewAddress, "NoNewAddress", "no adapter listed; the caller's own addresses kept NetBIOS away"},
      {AddressRead, "AddressRead", "an address was read from a driver"},
      {WrongAddressLength, "WrongAddressLength",
       "no address read; the last failing adapter's driver answered other than 6 bytes"},
      {QueryFailed, "QueryFailed", "no address read; the last failing adapter's query call failed"},
      {DeviceNotOpened, "DeviceNotOpened",
       "no address read; the last failing adapter's device could not be opened"},
      {CardsKeyNotOpened, "CardsKeyNotOpened", "the network-cards key cannot be opened"},
      {AdapterKeyNotOpened, "AdapterKeyNotOpened", "an adapter's key cannot be opened"},
      {ServiceNameNotRead, "ServiceNameNotRead", "an adapter's service name cannot be read"},
  };
  static constexpr QORStatusInfo NetbiosStatuses[] = {
      {NoNewAddress, "NoNewAddress", "no LANA gave a new address"},
      {NoLanaOrOtherAdapter, "NoLanaOrOtherAdapter",
       "the LANA enumeration failed or listed none, or the last new address is of another adapter type"},
      {Ethernet, "Ethernet", "the last new address is of an Ethernet adapter"},
      {TokenRing, "TokenRing", "the last new address is of a Token Ring adapter"},
      {ResetFailed, "ResetFailed", "the reset of the last LANA that changed the status failed"},
      {AdapterStatusFailed, "AdapterStatusFailed",
       "the adapter status request of the last LANA that changed the status failed"},
  };
};
