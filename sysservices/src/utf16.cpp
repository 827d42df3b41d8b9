#include "utf16.h"

namespace qx0base {

std::u16string Widen(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char byte : text) wide.push_back(static_cast<unsigned char>(byte));
  return wide;
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t unit : text) narrow.push_back(unit <= 0xFF ? static_cast<char>(unit) : '?');
  return narrow;
}

std::u16string TextFromBytes(const BYTE* data, std::size_t bytes) {
  std::u16string text;
  for (std::size_t at = 0; at + 1 < bytes; at += 2) {
    char16_t unit = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

}  // namespace qx0base
