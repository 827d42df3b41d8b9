// Copies 8-bit text into a caller's buffer, cut to fit and always terminated.
#pragma once

#include <cstring>
#include <string_view>

namespace qx0base {

// False when there is no room even for the terminator.
inline bool CopyText(std::string_view text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return false;
  std::size_t length =
      text.size() < static_cast<std::size_t>(size) ? text.size() : static_cast<std::size_t>(size) - 1;
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
  return true;
}

}  // namespace qx0base
