// The names Windows opens as devices wherever they stand in a path, which no file can take.
#pragma once

#include <string>
#include <string_view>

namespace dumpconfig {

// The part of a file name that the system opens as a device, with or without an extension
// ("NUL", "nul.txt", "COM1 .log": CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1 to COM9 and LPT1 to
// LPT9 with the superscript digits 1 to 3 too, in any case); empty when the name is none.
std::u32string DeviceName(std::u32string_view name);

}  // namespace dumpconfig
