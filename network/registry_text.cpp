#include "network/registry_text.h"

#include <optional>

#include "platform/registry_value.h"

namespace qor {

namespace {
constexpr std::size_t kTextValueBytes = 1024;
}

bool ReadTextValue(HKEY key, const WCHAR* name, WideText& text) {
  BYTE data[kTextValueBytes];
  std::optional<DWORD> bytes = ReadRegistryValue(key, name, data);
  text = bytes ? TextFromBytes<WCHAR>(data, *bytes) : WideText();
  return bytes.has_value();
}

QORUnicodeString ToUnicodeString(const WideText& text) {
  static_assert(sizeof(WCHAR) == sizeof(unsigned short), "WCHAR is a UTF-16 code unit");
  QORUnicodeString string;
  string.BuildFromWChar(reinterpret_cast<const unsigned short*>(text.c_str()));
  return string;
}

}  // namespace qor
