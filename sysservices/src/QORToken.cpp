#include "QORToken.h"

QORToken::QORToken(const QORUnicodeString& text) : _Text(text._Text) {}

QORToken::~QORToken() = default;

QORUnicodeString QORToken::GetNextToken(const QORUnicodeString& separators) {
  const std::u16string& stops = separators._Text;
  auto isSeparator = [&](char16_t unit) { return stops.find(unit) != std::u16string::npos; };
  while (_Position < _Text.size() && isSeparator(_Text[_Position])) ++_Position;
  std::size_t start = _Position;
  while (_Position < _Text.size() && !isSeparator(_Text[_Position])) ++_Position;

  QORUnicodeString token;
  token._Text.assign(_Text, start, _Position - start);
  return token;
}
