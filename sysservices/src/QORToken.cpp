#include "QORToken.h"

#include <vector>

namespace {
std::u16string TextOf(const QORUnicodeString& text) {
  std::vector<unsigned short> units(static_cast<std::size_t>(text.GetLengthInChar()) + 1);
  text.ConvertToWChar(units.data());
  return std::u16string(units.begin(), units.end() - 1);
}
}  // namespace

QORToken::QORToken(const QORUnicodeString& text) : _Text(TextOf(text)) {}

QORToken::~QORToken() = default;

QORUnicodeString QORToken::GetNextToken(const QORUnicodeString& separators) {
  const std::u16string stops = TextOf(separators);
  auto isSeparator = [&](char16_t unit) { return stops.find(unit) != std::u16string::npos; };
  while (_Position < _Text.size() && isSeparator(_Text[_Position])) ++_Position;
  std::size_t start = _Position;
  while (_Position < _Text.size() && !isSeparator(_Text[_Position])) ++_Position;

  std::vector<unsigned short> field(_Text.begin() + static_cast<std::ptrdiff_t>(start),
                                    _Text.begin() + static_cast<std::ptrdiff_t>(_Position));
  field.push_back(0);
  QORUnicodeString token;
  token.BuildFromWChar(field.data());
  return token;
}
