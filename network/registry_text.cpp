#include "network/registry_text.h"

namespace qor {

bool ReadTextValue(HKEY key, const WCHAR* name, WideText& text) {
  text.clear();
  BYTE data[1024];
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS) return false;
  // The count is trusted only as far as the buffer goes.
  if (size > sizeof(data)) size = sizeof(data);
  DWORD units = 0;
  while (units < size / 2 && (data[2 * units] | data[2 * units + 1]) != 0) ++units;
  text.resize(units);
  for (DWORD at = 0; at < units; ++at) text[at] = static_cast<WCHAR>(data[2 * at] | (data[2 * at + 1] << 8));
  return true;
}

QORUnicodeString ToUnicodeString(const WideText& text) {
  static_assert(sizeof(WCHAR) == sizeof(unsigned short), "WCHAR is a UTF-16 code unit");
  QORUnicodeString string;
  string.BuildFromWChar(reinterpret_cast<const unsigned short*>(text.c_str()));
  return string;
}

}  // namespace qor
