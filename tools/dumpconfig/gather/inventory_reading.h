// The inventory's results as facts: a value as the fact's type, a missing one absent with why (the
// call that failed and what it gave, or what was wrong with the answer), which the report and the
// verdicts show after "not reported".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "inventory/common/read.h"
#include "inventory/common/version_number.h"
#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/facts/values.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

inline Reading NotReported(const inventory::Failure& failure) {
  return Reading{Absent{}, inventory::FailureText(failure)};
}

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

template <typename T>
Reading FromInventory(const inventory::Read<T>& read) {
  return read.HasValue() ? Reading{FactValue(*read), ""} : NotReported(read.failure);
}

// Each named fact of a section from its reading.
inline void SetFacts(SectionValues& section, std::initializer_list<std::pair<const char*, Reading>> facts) {
  for (const auto& [key, reading] : facts) section.Fact(key) = reading;
}

// A version text ("4.8.09032", UTF-8) as a version where it is one.
inline Reading VersionOfText(const std::string& text) {
  if (std::optional<Version> version = ParseVersion(text)) return Reading{*version, ""};
  return Reading{Absent{}, "not a version (" + text + ")"};
}

// The same of a text the machine gave.
inline Reading VersionFromText(const inventory::Read<std::u16string>& read) {
  return read.HasValue() ? VersionOfText(Utf16ToUtf8(*read)) : NotReported(read.failure);
}

}  // namespace dumpconfig
