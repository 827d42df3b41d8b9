// The typed values of the report's facts, and their text forms: the ISO 8601 dates and the
// dotted versions that the text report, the JSON document, --flat and the rules all share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dumpconfig {

// The data types of the fleet manager's rules, which every fact carries.
enum class DataType { Boolean, Int64, Double, String, DateTime, Version };

// "Boolean", "Int64", ... as the rules write them.
const char* DataTypeName(DataType type);
std::optional<DataType> DataTypeNamed(std::string_view name);
extern const DataType kDataTypes[6];

// A version as the machine wrote it ("6.00.8267.0"), compared numerically part by part.
struct Version {
  std::string text;
  std::vector<std::uint32_t> parts;
};
// Two to four numbers joined by dots, each below 2^31 (the form the fleet manager accepts).
std::optional<Version> ParseVersion(std::string_view text);
// <0, 0, >0; a missing part counts as 0, so 10.0 equals 10.0.0.0.
int CompareVersions(const Version& a, const Version& b);

// A moment in seconds since 1970, UTC.
struct DateTime {
  std::int64_t seconds = 0;
};
// "2019-12-01T00:00:00Z".
std::string IsoText(DateTime date);
// This moment, by the system's clock.
DateTime Now();
// ISO 8601: a date ("2024-01-01"), or a date with a time ("2024-01-01T08:30", seconds and a
// fraction optional) and a zone ("Z", "+01:00", "-0500"); a time without zone counts as UTC.
std::optional<DateTime> ParseIsoDate(std::string_view text);

// A fact the machine cannot report.
struct Absent {};

using Value = std::variant<Absent, bool, std::int64_t, double, std::string, DateTime, Version>;

// The type a value holds; none for Absent.
std::optional<DataType> TypeOf(const Value& value);
inline bool IsAbsent(const Value& value) { return std::holds_alternative<Absent>(value); }

// One fact as read from the machine: its value and, for a person, what that value means or why
// there is none ("hardware default", "no OpenGL library"). The remark is for the text report.
struct Reading {
  Value value;
  std::string remark;
};

}  // namespace dumpconfig
