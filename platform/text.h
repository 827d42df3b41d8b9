// Conversions between the platform's UTF-16 text and 8-bit text, for QX0BASE and the module
// alike. 8-bit text is Latin-1: each byte is the code unit of the same value. Text from the
// system is also narrowed by the low byte of each unit, where that is what its reader wants.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/little_endian.h"
#include "platform/win32.h"

namespace qor {

static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 code unit");

// Text in the platform's own unit, for the W calls.
using WideText = std::basic_string<WCHAR>;

inline const WCHAR* AsWide(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
inline const char16_t* AsUtf16(const WCHAR* text) { return reinterpret_cast<const char16_t*>(text); }

// Each byte becomes the code unit of the same value: the exact inverse of Narrow for every byte,
// so a path with spaces or bytes above 0x7F names the same file in both forms. Unit is char16_t
// for QX0BASE's strings or WCHAR for a platform call. This form writes text.size() units into
// `wide` and terminates nothing.
template <typename Unit = char16_t>
void WidenInto(std::string_view text, Unit* wide) {
  for (std::size_t at = 0; at < text.size(); ++at)
    wide[at] = static_cast<Unit>(static_cast<unsigned char>(text[at]));
}

// The same into a string, which keeps the room it has, or into a string of its own.
template <typename Unit = char16_t>
void WidenInto(std::string_view text, std::basic_string<Unit>& wide) {
  wide.resize(text.size());
  WidenInto(text, wide.data());
}

template <typename Unit = char16_t>
std::basic_string<Unit> Widen(std::string_view text) {
  std::basic_string<Unit> wide;
  WidenInto(text, wide);
  return wide;
}

// Each code unit up to 0xFF becomes that byte; one above has no 8-bit form and becomes '?'.
std::string Narrow(std::u16string_view text);

// UTF-16 text held in raw bytes, such as a registry value: the whole little-endian units up to
// the first NUL or the end of the bytes, whichever comes first; an odd last byte is no whole
// unit and is dropped. Nothing past `bytes` is read, so the text need not be terminated.
// UnitsBeforeNul counts those units, TextFromBytes gives them as a string.
inline std::size_t UnitsBeforeNul(const BYTE* data, std::size_t bytes) {
  std::size_t units = 0;
  while (units < bytes / 2 && LittleEndianUnit(data + 2 * units) != 0) ++units;
  return units;
}

template <typename Unit = char16_t>
std::basic_string<Unit> TextFromBytes(const BYTE* data, std::size_t bytes) {
  const std::size_t units = UnitsBeforeNul(data, bytes);
  std::basic_string<Unit> text(units, Unit{0});
  for (std::size_t at = 0; at < units; ++at) text[at] = static_cast<Unit>(LittleEndianUnit(data + 2 * at));
  return text;
}

// That text narrowed as Narrow does, with no UTF-16 string made between.
std::string NarrowTextFromBytes(const BYTE* data, std::size_t bytes);

// A zero-terminated text read whole as one decimal number, as strtol reads it: white space and a
// sign may come before it and blanks or tabs after it. None when the text is empty, holds
// anything else, or lies outside a long (with asInt, outside an int).
std::optional<long> WholeDecimal(const char* text, bool asInt);

// The low byte of each of `count` units, those whose low byte is zero left out.
std::string LowBytesSkippingZeros(const WCHAR* units, std::size_t count);
// The low bytes of `count` units up to the first that is zero, at most `limit` of them.
std::string LowBytesToFirstZero(const WCHAR* units, std::size_t count, std::size_t limit = std::string::npos);

}  // namespace qor
