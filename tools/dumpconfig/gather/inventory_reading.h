// The inventory's typed results as facts: a value, or absent with the reason the family gave, as
// the report words what it does not know ("unknown (GetDiskFreeSpaceExW failed (error 3))").
#pragma once

#include <string>
#include <utility>

#include "inventory/common/read.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

inline Reading MissingReading(const inventory::Failure& failure) {
  return Reading{Absent{}, "unknown (" + inventory::FailureText(failure) + ")"};
}

// A fact read by the family, its value made the report's by `convert`.
template <typename T, typename Convert>
Reading InventoryReading(const inventory::Read<T>& read, Convert&& convert) {
  if (!read.HasValue()) return MissingReading(read.failure);
  return Reading{convert(*read), ""};
}

// A byte count, absent when it is beyond what the report's Int64 holds.
Reading ByteCount(unsigned long long bytes);

}  // namespace dumpconfig
