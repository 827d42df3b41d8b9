#include "tools/dumpconfig/text/json_nesting.h"

namespace dumpconfig {

std::optional<std::size_t> TooDeeplyNested(std::string_view json) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (inString) {
      if (c == '\\')
        ++at;  // the escaped character, a quote included, does not end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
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
