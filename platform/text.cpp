#include "platform/text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qor {

namespace {

enum class AtZero { Skip, Stop };

std::string LowBytes(const WCHAR* units, std::size_t count, AtZero atZero, std::size_t limit) {
  std::string text;
  text.reserve(std::min(count, limit));
  for (std::size_t at = 0; at < count && text.size() < limit; ++at) {
    const char low = static_cast<char>(units[at] & 0xFF);
    if (low != 0)
      text.push_back(low);
    else if (atZero == AtZero::Stop)
      break;
  }
  return text;
}

char NarrowUnit(char16_t unit) { return unit <= 0xFF ? static_cast<char>(unit) : '?'; }

}  // namespace

std::string Narrow(std::u16string_view text) {
  std::string narrow(text.size(), '\0');
  for (std::size_t at = 0; at < text.size(); ++at) narrow[at] = NarrowUnit(text[at]);
  return narrow;
}

std::string NarrowTextFromBytes(const BYTE* data, std::size_t bytes) {
  std::string narrow(UnitsBeforeNul(data, bytes), '\0');
  for (std::size_t at = 0; at < narrow.size(); ++at) narrow[at] = NarrowUnit(LittleEndianUnit(data + 2 * at));
  return narrow;
}

std::optional<long> WholeDecimal(const char* text, bool asInt) {
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end != 0) return std::nullopt;
  if (asInt && (number < INT_MIN || number > INT_MAX)) return std::nullopt;
  return number;
}

std::string LowBytesSkippingZeros(const WCHAR* units, std::size_t count) {
  return LowBytes(units, count, AtZero::Skip, std::string::npos);
}

std::string LowBytesToFirstZero(const WCHAR* units, std::size_t count, std::size_t limit) {
  return LowBytes(units, count, AtZero::Stop, limit);
}

}  // namespace qor
