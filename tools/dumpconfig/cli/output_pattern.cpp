#include "tools/dumpconfig/cli/output_pattern.h"

namespace dumpconfig {

namespace {

constexpr struct {
  std::string_view name;
  Placeholder placeholder;
} kPlaceholders[] = {
    {"{host}", Placeholder::Host}, {"{generated}", Placeholder::Generated}, {"{date}", Placeholder::Date}};

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::vector<PatternPiece> PatternPieces(std::string_view pattern, std::string& unknown) {
  std::vector<PatternPiece> pieces;
  std::size_t literal = 0;
  for (std::size_t open = pattern.find('{'); open != std::string_view::npos;
       open = pattern.find('{', open + 1)) {
    std::size_t close = open + 1;
    while (close < pattern.size() && IsWordCharacter(pattern[close])) ++close;
    if (close == pattern.size() || pattern[close] != '}') continue;
    const std::string_view written = pattern.substr(open, close + 1 - open);
    Placeholder placeholder = Placeholder::None;
    for (const auto& known : kPlaceholders)
      if (written == known.name) placeholder = known.placeholder;
    if (placeholder == Placeholder::None) {
      if (unknown.empty()) unknown = std::string(written);
      continue;
    }
    if (open > literal) pieces.push_back({pattern.substr(literal, open - literal)});
    pieces.push_back({written, placeholder});
    literal = close + 1;
    open = close;
  }
  if (literal < pattern.size()) pieces.push_back({pattern.substr(literal)});
  return pieces;
}

std::string PlaceholderNames() {
  std::string names;
  for (std::size_t at = 0; at < std::size(kPlaceholders); ++at)
    names += (at == 0                              ? ""
              : at + 1 == std::size(kPlaceholders) ? " and "
                                                   : ", ") +
             std::string(kPlaceholders[at].name);
  return names;
}

}  // namespace dumpconfig
