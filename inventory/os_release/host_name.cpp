#include <vector>

#include "inventory/os_release/os_release.h"
#include "platform/win32.h"

namespace inventory {

namespace {
// How often a name that changed between asking its size and reading it is asked for again.
constexpr int kNameAttempts = 3;
}  // namespace

Read<std::u16string> ReadHostName() {
  // The first call, with no room, tells the size the name needs with its NUL.
  DWORD units = 0;
  std::vector<WCHAR> name;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name.resize(units);
    DWORD room = units;
    if (GetComputerNameExW(ComputerNameDnsHostname, name.empty() ? nullptr : name.data(), &room)) {
      // On success the count leaves the NUL out; it is trusted only as far as the room went.
      if (room >= name.size() || room == 0) return Failure::Because("the system gave no host name");
      return std::u16string(name.begin(), name.begin() + room);
    }
    const DWORD error = GetLastError();
    if (error != ERROR_MORE_DATA || room <= units) return Failure::Of("GetComputerNameExW", error);
    units = room;
  }
  return Failure::Because("the host name kept changing while it was read");
}

}  // namespace inventory
