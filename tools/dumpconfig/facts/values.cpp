#include "tools/dumpconfig/facts/values.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace dumpconfig {

const DataType kDataTypes[6] = {DataType::Boolean, DataType::Int64,    DataType::Double,
                                DataType::String,  DataType::DateTime, DataType::Version};

const char* DataTypeName(DataType type) {
  switch (type) {
    case DataType::Boolean:
      return "Boolean";
    case DataType::Int64:
      return "Int64";
    case DataType::Double:
      return "Double";
    case DataType::String:
      return "String";
    case DataType::DateTime:
      return "DateTime";
    case DataType::Version:
      return "Version";
  }
  return "";
}

std::optional<DataType> DataTypeNamed(std::string_view name) {
  for (DataType type : kDataTypes)
    if (name == DataTypeName(type)) return type;
  return std::nullopt;
}

std::optional<DataType> TypeOf(const Value& value) {
  static constexpr DataType kByIndex[] = {DataType::Boolean, DataType::Boolean, DataType::Int64,
                                          DataType::Double,  DataType::String,  DataType::DateTime,
                                          DataType::Version};
  if (IsAbsent(value)) return std::nullopt;
  return kByIndex[value.index()];
}

namespace {

// Reads digits at the start of `text` into `number`, advancing it; false when there are none or
// the number exceeds `limit`.
bool ReadNumber(std::string_view& text, std::uint64_t limit, std::uint64_t* number) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *number);
  if (error != std::errc() || stop == text.data() || *number > limit) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
  return true;
}

// Exactly `digits` decimal digits.
bool ReadFixed(std::string_view& text, int digits, int* number) {
  if (text.size() < static_cast<std::size_t>(digits)) return false;
  *number = 0;
  for (int i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    *number = *number * 10 + (text[i] - '0');
  }
  text.remove_prefix(static_cast<std::size_t>(digits));
  return true;
}

bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, int* m, int* d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<Version> ParseVersion(std::string_view text) {
  Version version{std::string(text), {}};
  version.parts.reserve(4);
  std::string_view rest = text;
  while (true) {
    std::uint64_t part = 0;
    if (!ReadNumber(rest, 0x7FFFFFFF, &part)) return std::nullopt;
    version.parts.push_back(static_cast<std::uint32_t>(part));
    if (rest.empty()) break;
    if (!Take(rest, '.') || version.parts.size() == 4) return std::nullopt;
  }
  if (version.parts.size() < 2) return std::nullopt;
  return version;
}

int CompareVersions(const Version& a, const Version& b) {
  const std::size_t parts = std::max(a.parts.size(), b.parts.size());
  for (std::size_t i = 0; i < parts; ++i) {
    const std::uint32_t left = i < a.parts.size() ? a.parts[i] : 0;
    const std::uint32_t right = i < b.parts.size() ? b.parts[i] : 0;
    if (left != right) return left < right ? -1 : 1;
  }
  return 0;
}

DateTime Now() {
  using namespace std::chrono;
  return DateTime{duration_cast<seconds>(system_clock::now().time_since_epoch()).count()};
}

std::string IsoText(DateTime date) {
  std::int64_t days = date.seconds / 86400;
  std::int64_t second = date.seconds % 86400;
  if (second < 0) {
    second += 86400;
    --days;
  }
  std::int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, &year, &month, &day);
  const int hour = static_cast<int>(second / 3600), minute = static_cast<int>(second / 60 % 60),
            seconds = static_cast<int>(second % 60);
  // The years of four digits, every report's, written digit by digit: a merge writes one a report.
  if (year >= 0 && year <= 9999) {
    char text[] = "0000-00-00T00:00:00Z";
    auto put = [&](int at, int value, int digits) {
      for (; digits-- > 0; value /= 10) text[at + digits] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<int>(year), 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, hour, 2);
    put(14, minute, 2);
    put(17, seconds, 2);
    return std::string(text, sizeof(text) - 1);
  }
  char text[48];
  std::snprintf(text, sizeof(text), "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year), month,
                day, hour, minute, seconds);
  return text;
}

std::optional<DateTime> ParseIsoDate(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadFixed(text, 4, &year) || !Take(text, '-') || !ReadFixed(text, 2, &month) || !Take(text, '-') ||
      !ReadFixed(text, 2, &day))
    return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  std::int64_t offset = 0;
  if (Take(text, 'T')) {
    if (!ReadFixed(text, 2, &hour) || !Take(text, ':') || !ReadFixed(text, 2, &minute)) return std::nullopt;
    if (Take(text, ':')) {
      if (!ReadFixed(text, 2, &second)) return std::nullopt;
      if (Take(text, '.') || Take(text, ',')) {
        std::uint64_t fraction = 0;  // below a second: the comparison is by whole seconds
        if (!ReadNumber(text, UINT64_MAX, &fraction)) return std::nullopt;
      }
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (Take(text, 'Z')) {
    } else if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      const int sign = text.front() == '-' ? -1 : 1;
      text.remove_prefix(1);
      int zoneHours = 0, zoneMinutes = 0;
      if (!ReadFixed(text, 2, &zoneHours)) return std::nullopt;
      Take(text, ':');
      if (!ReadFixed(text, 2, &zoneMinutes) || zoneHours > 23 || zoneMinutes > 59) return std::nullopt;
      offset = sign * (zoneHours * 3600 + zoneMinutes * 60);
    }
  }
  if (!text.empty()) return std::nullopt;
  return DateTime{DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset};
}

}  // namespace dumpconfig
