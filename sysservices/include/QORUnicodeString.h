// QORUnicodeString: the framework's string value type, held as UTF-16.
//
// 8-bit text is Latin-1: each byte becomes the code unit of the same value, and back; a code
// unit above 0xFF has no 8-bit form and reads as '?' through ConvertToChar.
#pragma once

#include <string>

#include "QX0BASEExport.h"

class QX0BASE_API QORUnicodeString {
 public:
  QORUnicodeString();
  // A null text makes an empty string.
  QORUnicodeString(const char* text);  // NOLINT: implicit by design, as a string literal is
  QORUnicodeString(const QORUnicodeString& other);
  QORUnicodeString(QORUnicodeString&& other) noexcept;
  ~QORUnicodeString();
  QORUnicodeString& operator=(const QORUnicodeString& other);
  QORUnicodeString& operator=(QORUnicodeString&& other) noexcept;
  QORUnicodeString& operator=(const char* text);

  QORUnicodeString& Append(const QORUnicodeString& other);
  // The content becomes the zero-terminated UTF-16 text (empty for null); returns its length.
  int BuildFromWChar(const unsigned short* text);
  // The 8-bit text; valid until the string is next changed or destroyed.
  const char* ConvertToChar() const;
  // Copies the text and a terminating NUL into buffer, which holds GetLengthInChar() + 1 units.
  int ConvertToWChar(unsigned short* buffer) const;
  // Scans the whole text as one number with "%d" (or "%ld"), leading and trailing blanks
  // allowed; non-zero on success. Empty, non-numeric or out-of-range text fails and writes nothing.
  int ConvertToNum(long* value, const char* format) const;
  int GetLengthInChar() const;

  bool operator==(const QORUnicodeString& other) const;
  bool operator!=(const QORUnicodeString& other) const { return !(*this == other); }

 private:
  // The tokenizer reads and makes strings unit by unit.
  friend class QORToken;

  std::u16string _Text;
  mutable std::string _Char;
  mutable bool _CharCurrent = false;
};
