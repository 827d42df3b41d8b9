#include "tools/dumpconfig/facts/shown.h"

#include <charconv>

namespace dumpconfig {

namespace {

// Three decimals, rounded exactly, as "%.3f" writes them in the C locale.
std::string Decimals(double value) {
  char text[400];  // the largest double has 309 digits before the point
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 3);
  return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

const char* UnitName(Unit unit) {
  switch (unit) {
    case Unit::MiB:
    case Unit::Bytes:
      return " MiB";
    case Unit::MHz:
      return " MHz";
    case Unit::Pixels:
      return " pixels";
    case Unit::Hz:
      return " Hz";
    case Unit::Bits:
      return " bits";
    case Unit::None:
      break;
  }
  return "";
}

struct Figure {
  Unit unit;
  std::string operator()(const Absent&) const { return "unknown"; }
  std::string operator()(bool value) const { return value ? "yes" : "no"; }
  std::string operator()(std::int64_t value) const {
    if (unit == Unit::Bytes) return Decimals(static_cast<double>(value) / (1024.0 * 1024.0)) + UnitName(unit);
    return std::to_string(value) + UnitName(unit);
  }
  std::string operator()(double value) const { return Decimals(value) + UnitName(unit); }
  std::string operator()(const std::string& value) const { return value; }
  std::string operator()(DateTime value) const { return IsoText(value); }
  std::string operator()(const Version& value) const { return value.text; }
};

}  // namespace

std::string Shown(const Reading& reading, Unit unit, bool withRemark) {
  if (IsAbsent(reading.value)) return reading.remark.empty() ? "unknown" : reading.remark;
  // A value with a remark is no plain figure (1 Hz would be wrong for "hardware default").
  if (!reading.remark.empty() && !withRemark) return std::visit(Figure{Unit::None}, reading.value);
  if (!reading.remark.empty())
    return std::visit(Figure{Unit::None}, reading.value) + " (" + reading.remark + ")";
  return std::visit(Figure{unit}, reading.value);
}

std::string Plain(const Value& value) {
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (IsAbsent(value)) return "not reported";
  return std::visit(Figure{Unit::None}, value);
}

}  // namespace dumpconfig
