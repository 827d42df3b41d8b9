#include "tools/dumpconfig/text/json_nesting.h"

#include <cstring>

namespace dumpconfig {

std::optional<std::size_t> TooDeeplyNested(std::string_view json) {
  const char* const text = json.data();
  const std::size_t size = json.size();
  std::size_t depth = 0;
  for (std::size_t at = 0; at < size; ++at) {
    const char c = text[at];
    if (c == '"') {
      // Most of a document is its strings: each is passed over to its closing quote, the first
      // after an even number of backslashes (an escaped backslash does not escape the quote).
      for (;;) {
        const void* quote = std::memchr(text + at + 1, '"', size - at - 1);
        if (quote == nullptr) return std::nullopt;
        at = static_cast<std::size_t>(static_cast<const char*>(quote) - text);
        std::size_t backslashes = 0;
        while (text[at - 1 - backslashes] == '\\') ++backslashes;  // the opening quote ends the run
        if (backslashes % 2 == 0) break;
      }
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return at;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::nullopt;
}

std::string TooDeeplyNestedWhat() {
  return "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
}

}  // namespace dumpconfig
