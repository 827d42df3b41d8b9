// QORListValQORUnicodeString: an ordered list of strings, appended at the end, indexed from 1.
#pragma once

#include <vector>

#include "QORUnicodeString.h"
#include "QX0BASEExport.h"

class QX0BASE_API QORListValQORUnicodeString {
 public:
  QORListValQORUnicodeString();
  ~QORListValQORUnicodeString();
  QORListValQORUnicodeString(const QORListValQORUnicodeString& other);
  QORListValQORUnicodeString& operator=(const QORListValQORUnicodeString& other);

  // Appends a copy at the end; a string given up by its caller is moved in.
  void Append(const QORUnicodeString& value);
  void Append(QORUnicodeString&& value);
  int Size() const;
  // The element at a 1-based index; an index outside 1..Size() gives an empty string.
  QORUnicodeString operator[](int index) const;

 private:
  std::vector<QORUnicodeString> _Items;
};
