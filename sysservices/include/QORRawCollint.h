// QORRawCollint: a collection of ints, appended at the end, indexed from 1.
#pragma once

#include <vector>

#include "QX0BASEExport.h"

class QX0BASE_API QORRawCollint {
 public:
  // Starts empty, with room reserved for `capacity` values.
  explicit QORRawCollint(int capacity = 0);
  ~QORRawCollint();
  QORRawCollint(const QORRawCollint& other);
  QORRawCollint& operator=(const QORRawCollint& other);

  void Append(int value);
  int Size() const;
  // The value at a 1-based index; 0 outside 1..Size().
  int operator[](int index) const;

 private:
  std::vector<int> _Items;
};
