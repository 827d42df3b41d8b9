// Result records for CheckDLL, one per reference DLL, whose status starts at a value no check
// writes, so a test can tell a record the check left alone.
#pragma once

#include <array>

#include "QORDumpConfig.h"

constexpr int kUntouched = 99;

struct Records {
  std::array<CheckDLLStatus, 5> records;
  std::array<CheckDLLStatus*, 5> pointers;
  Records() {
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i]._Status = kUntouched;
      pointers[i] = &records[i];
    }
  }
};
