#include "utf16.h"

namespace qx0base {

std::u16string Widen(std::string_view text) {
  std::u16string wide;
  WidenInto(text, wide);
  return wide;
}

void WidenInto(std::string_view text, std::u16string& wide) {
  wide.resize(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) wide[at] = static_cast<unsigned char>(text[at]);
}

std::string Narrow(std::u16string_view text) {
  std::string narrow(text.size(), '\0');
  for (std::size_t at = 0; at < text.size(); ++at)
    narrow[at] = text[at] <= 0xFF ? static_cast<char>(text[at]) : '?';
  return narrow;
}

std::u16string TextFromBytes(const BYTE* data, std::size_t bytes) {
  std::size_t units = 0;
  while (units < bytes / 2 && (data[2 * units] | data[2 * units + 1]) != 0) ++units;
  std::u16string text(units, u'\0');
  for (std::size_t at = 0; at < units; ++at)
    text[at] = static_cast<char16_t>(data[2 * at] | (data[2 * at + 1] << 8));
  return text;
}

}  // namespace qx0base
