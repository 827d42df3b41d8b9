// Little-endian integers held in raw bytes, as registry values store them.
#pragma once

#include <cstddef>

#include "platform/win32.h"

namespace qor {

// The sizeof(Integer) bytes at `bytes`, least significant first.
template <typename Integer>
Integer LittleEndian(const BYTE* bytes) {
  Integer value = 0;
  for (std::size_t at = sizeof(Integer); at-- > 0;) value = static_cast<Integer>((value << 8) | bytes[at]);
  return value;
}

// A UTF-16 code unit.
inline char16_t LittleEndianUnit(const BYTE* bytes) { return LittleEndian<char16_t>(bytes); }
// A REG_DWORD, or the first four bytes of a binary value.
inline DWORD LittleEndianDword(const BYTE* bytes) { return LittleEndian<DWORD>(bytes); }

}  // namespace qor
