// The text a library call left in a fixed buffer, read without trusting it to be terminated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace qor {

// Up to the first NUL, or the whole buffer when there is none.
template <std::size_t N>
std::string TextIn(const char (&buffer)[N]) {
  return std::string(buffer, std::find(buffer, buffer + N, '\0'));
}

}  // namespace qor
