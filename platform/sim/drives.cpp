#include "platform/sim/drives.h"

#include <algorithm>

namespace sim {

namespace {
char16_t Upper(char16_t letter) { return letter >= u'a' && letter <= u'z' ? letter - u'a' + u'A' : letter; }
}  // namespace

Drive& Drives::Add(Drive drive) {
  drive.letter = Upper(drive.letter);
  Remove(drive.letter);
  auto at =
      std::find_if(_Drives.begin(), _Drives.end(), [&](const Drive& d) { return d.letter > drive.letter; });
  return *_Drives.insert(at, std::move(drive));
}

void Drives::Remove(char16_t letter) {
  letter = Upper(letter);
  _Drives.erase(
      std::remove_if(_Drives.begin(), _Drives.end(), [&](const Drive& d) { return d.letter == letter; }),
      _Drives.end());
}

Drive* Drives::FromRoot(const WCHAR* root) {
  if (root == nullptr || root[0] == 0 || root[1] != u':' || root[2] != u'\\' || root[3] != 0) return nullptr;
  for (Drive& drive : _Drives)
    if (drive.letter == Upper(root[0])) return &drive;
  return nullptr;
}

}  // namespace sim
