// QORToken: splits a string into the fields between separator characters.
#pragma once

#include <string>

#include "QORUnicodeString.h"
#include "QX0BASEExport.h"

class QX0BASE_API QORToken {
 public:
  explicit QORToken(const QORUnicodeString& text);
  virtual ~QORToken();
  QORToken(const QORToken&) = delete;
  QORToken& operator=(const QORToken&) = delete;

  // The next field, skipping any run of separators before it; an empty string once the text is
  // used up (so ConvertToNum on it fails).
  QORUnicodeString GetNextToken(const QORUnicodeString& separators);

 private:
  std::u16string _Text;
  std::size_t _Position = 0;
};
