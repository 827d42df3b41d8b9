#include "tools/dumpconfig/text/device_names.h"

namespace dumpconfig {

std::u32string DeviceName(std::u32string_view name) {
  std::u32string base(name.substr(0, name.find(U'.')));
  while (!base.empty() && base.back() == U' ') base.pop_back();
  std::u32string upper = base;
  for (char32_t& c : upper)
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  if (upper == U"CON" || upper == U"PRN" || upper == U"AUX" || upper == U"NUL" || upper == U"CONIN$" ||
      upper == U"CONOUT$")
    return base;
  if (upper.size() != 4 || (upper.compare(0, 3, U"COM") != 0 && upper.compare(0, 3, U"LPT") != 0)) return {};
  // COM1 to COM9 and LPT1 to LPT9, and the superscript 1 to 3 of Latin-1.
  char32_t digit = upper[3];
  bool device =
      (digit >= U'1' && digit <= U'9') || digit == U'\u00B9' || digit == U'\u00B2' || digit == U'\u00B3';
  return device ? base : std::u32string();
}

}  // namespace dumpconfig
