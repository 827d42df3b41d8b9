// Registry values read as the bytes they hold. A value need not be of the type its reader
// expects nor be terminated, so readers get the bytes and their count, never more than the
// buffer holds, and decode them with platform/text.h or platform/little_endian.h.
#pragma once

#include <optional>
#include <vector>

#include "platform/win32.h"

namespace qor {

// The value's size in bytes; none when it is missing or cannot be asked for.
std::optional<DWORD> RegistryValueSize(HKEY key, const WCHAR* name);

// One read into `buffer`: the byte count read, at most `capacity`; none when the value is
// missing, cannot be read or is longer than the buffer.
std::optional<DWORD> ReadRegistryValue(HKEY key, const WCHAR* name, BYTE* buffer, DWORD capacity);

// The same into a whole array of any element type.
template <typename T, std::size_t N>
std::optional<DWORD> ReadRegistryValue(HKEY key, const WCHAR* name, T (&buffer)[N]) {
  return ReadRegistryValue(key, name, reinterpret_cast<BYTE*>(buffer), static_cast<DWORD>(sizeof(buffer)));
}

struct RegistryData {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// The whole value, whatever its size: read at once into room for the usual values, and again at
// the size a read that did not fit reports (a few times, should it keep growing). None when it
// cannot be read; then `status`, when given, holds what the last read answered (ERROR_MORE_DATA
// for a value that kept growing).
std::optional<RegistryData> ReadWholeRegistryValue(HKEY key, const WCHAR* name, LSTATUS* status = nullptr);

}  // namespace qor
