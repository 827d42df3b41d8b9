#include "network/registry_text.h"

namespace qor {

bool ReadTextValue(HKEY key, const WCHAR* name, WideText& text) {
  text.clear();
  BYTE data[1024];
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return false;
  // The count is trusted only as far as the buffer goes.
  if (size > sizeof(data)) size = sizeof(data);
  for (DWORD at = 0; at + 1 < size; at += 2) {
    WCHAR unit = static_cast<WCHAR>(data[at] | (data[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return true;
}

QORUnicodeString ToUnicodeString(const WideText& text) {
  static_assert(sizeof(WCHAR) == sizeof(unsigned short), "WCHAR is a UTF-16 code unit");
  QORUnicodeString string;
  string.BuildFromWChar(reinterpret_cast<const unsigned short*>(text.c_str()));
  return string;
}

}  // namespace qor
