// Small UTF-16 helpers for the simulated machine and the tests that script it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// The little-endian bytes of a UTF-16 text, with one terminating NUL unless told otherwise.
Bytes Utf16Bytes(std::u16string_view text, bool terminated = true);
// The four little-endian bytes of a 32-bit number.
Bytes DwordBytes(std::uint32_t value);
// The eight little-endian bytes of a 64-bit number.
Bytes QwordBytes(std::uint64_t value);
// Case-insensitive equality as the registry and the file system compare names (ASCII letters).
bool SameName(std::u16string_view a, std::u16string_view b);
std::u16string Lower(std::u16string_view text);
// 8-bit view of a UTF-16 text for messages: the low byte of each unit.
std::string Narrow(std::u16string_view text);
std::u16string Widen(std::string_view text);
// UTF-8 as UTF-16; false, with `utf16` untouched, for text that is not valid UTF-8.
bool FromUtf8(std::string_view text, std::u16string* utf16);

}  // namespace sim
