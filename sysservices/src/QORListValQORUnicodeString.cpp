#include "QORListValQORUnicodeString.h"

QORListValQORUnicodeString::QORListValQORUnicodeString() = default;
QORListValQORUnicodeString::~QORListValQORUnicodeString() = default;
QORListValQORUnicodeString::QORListValQORUnicodeString(const QORListValQORUnicodeString&) = default;
QORListValQORUnicodeString& QORListValQORUnicodeString::operator=(const QORListValQORUnicodeString&) =
    default;

void QORListValQORUnicodeString::Append(const QORUnicodeString& value) { _Items.push_back(value); }
void QORListValQORUnicodeString::Append(QORUnicodeString&& value) { _Items.push_back(std::move(value)); }

int QORListValQORUnicodeString::Size() const { return static_cast<int>(_Items.size()); }

QORUnicodeString QORListValQORUnicodeString::operator[](int index) const {
  if (index < 1 || index > Size()) return QORUnicodeString();
  return _Items[static_cast<std::size_t>(index - 1)];
}
