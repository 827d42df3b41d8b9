// The inventory's typed results as facts: a value, or absent with the reason the family gave, as
// the report words what it does not know ("unknown (GetDiskFreeSpaceExW failed (error 3))").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "inventory/common/read.h"
#include "inventory/common/version_number.h"
#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/facts/values.h"
#include "tools/dumpconfig/text/text_encoding.h"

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

// The report's values of the families' plain types: texts in UTF-8, numbers as Int64, versions.
inline Value FactValue(const std::u16string& text) { return Utf16ToUtf8(text); }
inline Value FactValue(const std::string& text) { return text; }
inline Value FactValue(std::uint32_t number) { return static_cast<std::int64_t>(number); }
inline Value FactValue(std::int32_t number) { return static_cast<std::int64_t>(number); }
inline Value FactValue(bool flag) { return flag; }
inline Value FactValue(const inventory::VersionNumber& v) {
  return Version{std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build) +
                     "." + std::to_string(v.revision),
                 {v.major, v.minor, v.build, v.revision}};
}

// A fact read by the family, its value the report's of the same kind.
template <typename T>
Reading FromInventory(const inventory::Read<T>& read) {
  return InventoryReading(read, [](const T& value) { return FactValue(value); });
}

// Each named fact of a section from its reading.
inline void SetFacts(SectionValues& section, std::initializer_list<std::pair<const char*, Reading>> facts) {
  for (const auto& [key, reading] : facts) section.Fact(key) = reading;
}

// A version text ("4.8.09032", UTF-8) as a version where it is one.
inline Reading VersionOfText(const std::string& text) {
  if (std::optional<Version> version = ParseVersion(text)) return Reading{*version, ""};
  return Reading{Absent{}, "unknown (not a version: " + text + ")"};
}

// The same of a text the machine gave.
inline Reading VersionFromText(const inventory::Read<std::u16string>& read) {
  return read.HasValue() ? VersionOfText(Utf16ToUtf8(*read)) : MissingReading(read.failure);
}

}  // namespace dumpconfig
