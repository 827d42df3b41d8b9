#include "QORRawCollint.h"

QORRawCollint::QORRawCollint(int capacity) {
  if (capacity > 0) _Items.reserve(static_cast<std::size_t>(capacity));
}
QORRawCollint::~QORRawCollint() = default;
QORRawCollint::QORRawCollint(const QORRawCollint&) = default;
QORRawCollint& QORRawCollint::operator=(const QORRawCollint&) = default;

void QORRawCollint::Append(int value) { _Items.push_back(value); }

int QORRawCollint::Size() const { return static_cast<int>(_Items.size()); }

int QORRawCollint::operator[](int index) const {
  if (index < 1 || index > Size()) return 0;
  return _Items[static_cast<std::size_t>(index - 1)];
}
