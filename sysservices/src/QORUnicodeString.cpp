#include "QORUnicodeString.h"

#include <cstring>
#include <optional>

#include "platform/text.h"

QORUnicodeString::QORUnicodeString() = default;

QORUnicodeString::QORUnicodeString(const char* text) {
  if (text != nullptr) _Text = qor::Widen(text);
}

QORUnicodeString::QORUnicodeString(const QORUnicodeString& other) : _Text(other._Text) {}

QORUnicodeString::QORUnicodeString(QORUnicodeString&& other) noexcept : _Text(std::move(other._Text)) {
  other._CharCurrent = false;
}

QORUnicodeString::~QORUnicodeString() = default;

QORUnicodeString& QORUnicodeString::operator=(const QORUnicodeString& other) {
  if (this != &other) {
    _Text = other._Text;
    _CharCurrent = false;
  }
  return *this;
}

QORUnicodeString& QORUnicodeString::operator=(QORUnicodeString&& other) noexcept {
  if (this != &other) {
    _Text = std::move(other._Text);
    other._Text.clear();
    other._CharCurrent = false;
    _CharCurrent = false;
  }
  return *this;
}

QORUnicodeString& QORUnicodeString::operator=(const char* text) {
  // Widened in place, so the string keeps the room it has.
  qor::WidenInto(text == nullptr ? "" : text, _Text);
  _CharCurrent = false;
  return *this;
}

QORUnicodeString& QORUnicodeString::Append(const QORUnicodeString& other) {
  _Text += other._Text;  // safe when other is *this: the right side is read before growth
  _CharCurrent = false;
  return *this;
}

int QORUnicodeString::BuildFromWChar(const unsigned short* text) {
  _CharCurrent = false;
  std::size_t length = 0;
  if (text != nullptr)
    while (text[length] != 0) ++length;
  _Text.resize(length);
  for (std::size_t at = 0; at < length; ++at) _Text[at] = text[at];
  return static_cast<int>(_Text.size());
}

const char* QORUnicodeString::ConvertToChar() const {
  if (!_CharCurrent) {
    _Char = qor::Narrow(_Text);
    _CharCurrent = true;
  }
  return _Char.c_str();
}

int QORUnicodeString::ConvertToWChar(unsigned short* buffer) const {
  if (buffer == nullptr) return 0;
  std::memcpy(buffer, _Text.data(), _Text.size() * sizeof(unsigned short));
  buffer[_Text.size()] = 0;
  return static_cast<int>(_Text.size());
}

int QORUnicodeString::ConvertToNum(long* value, const char* format) const {
  if (value == nullptr || format == nullptr) return 0;
  bool asInt = std::strcmp(format, "%d") == 0;
  if (!asInt && std::strcmp(format, "%ld") != 0) return 0;
  std::optional<long> number = qor::WholeDecimal(ConvertToChar(), asInt);
  if (!number) return 0;
  *value = *number;
  return 1;
}

int QORUnicodeString::GetLengthInChar() const { return static_cast<int>(_Text.size()); }

bool QORUnicodeString::operator==(const QORUnicodeString& other) const { return _Text == other._Text; }
