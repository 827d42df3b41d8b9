#include "inventory/common/read.h"

#include <cstdio>

namespace inventory {

std::string FailureText(const Failure& failure) {
  if (failure.reason != nullptr) return failure.reason;
  if (failure.call == nullptr) return "not on this system";
  char code[24];
  // HRESULTs and NTSTATUS codes of failure have the high bit set and read as hex on Windows.
  if ((failure.error & 0x80000000u) != 0)
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(failure.error));
  else
    std::snprintf(code, sizeof code, "error %u", static_cast<unsigned>(failure.error));
  return std::string(failure.call) + " failed (" + code + ")";
}

}  // namespace inventory
