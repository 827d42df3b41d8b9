// Result records for CheckDLL, one per reference DLL, whose status starts as kUnwritten, so a
// test can tell a record the check left alone.
#pragma once

#include <array>

#include "QORDumpConfig.h"
#include "tests/common/unwritten.h"

struct Records {
  std::array<CheckDLLStatus, 5> records;
  std::array<CheckDLLStatus*, 5> pointers;
  Records() {
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i]._Status = kUnwritten;
      pointers[i] = &records[i];
    }
  }
};
