// Conversions between the platform's WCHAR text and QX0BASE's 8-bit (Latin-1) text.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

namespace qx0base {

static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 code unit");

inline const WCHAR* AsWide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
inline const char16_t* AsUtf16(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

// Each byte becomes the code unit of the same value.
std::u16string Widen(std::string_view text);
// The same into `wide`, which keeps the room it has.
void WidenInto(std::string_view text, std::u16string& wide);
// Each code unit up to 0xFF becomes that byte; one above has no 8-bit form and becomes '?'.
std::string Narrow(std::u16string_view text);
// A UTF-16 text held in raw value bytes: up to the first NUL or the last whole unit.
std::u16string TextFromBytes(const BYTE* data, std::size_t bytes);

}  // namespace qx0base
