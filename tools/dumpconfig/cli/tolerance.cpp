#include "tools/dumpconfig/cli/tolerance.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

constexpr double kBytesInMiB = 1024.0 * 1024.0;

std::optional<double> Number(std::string_view text) {
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !(number >= 0) || std::isinf(number))
    return std::nullopt;
  return number;
}

std::optional<double> Figure(const Value& value) {
  if (const auto* number = std::get_if<double>(&value)) return *number;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  return std::nullopt;
}

}  // namespace

bool IsSize(const Fact& fact) { return fact.unit == Unit::MiB || fact.unit == Unit::Bytes; }

std::string ParseTolerance(const std::string& text, std::vector<Tolerance>& tolerances) {
  const std::string wants = "needs [SETTING=]SIZE, SIZE such as 5% or 64MiB";
  Tolerance tolerance;
  std::string_view amount = text;
  if (std::size_t equals = text.rfind('='); equals != std::string::npos) {
    const std::string setting = text.substr(0, equals);
    std::optional<SettingRef> named = SettingOfAnyRow(setting);
    if (!named) return wants + "; " + Quoted(setting) + " is no setting";
    if (!IsSize(*named->fact)) return wants + "; " + Quoted(setting) + " is no size in MiB or bytes";
    tolerance.fact = named->fact;
    amount.remove_prefix(equals + 1);
  }
  std::optional<double> number;
  if (amount.size() > 1 && amount.back() == '%') {
    tolerance.percent = true;
    number = Number(amount.substr(0, amount.size() - 1));
  } else if (amount.size() > 3 && amount.substr(amount.size() - 3) == "MiB") {
    number = Number(amount.substr(0, amount.size() - 3));
  }
  if (!number) return wants + "; " + Quoted(amount) + " is no such amount";
  tolerance.amount = *number;
  tolerances.push_back(tolerance);
  return {};
}

bool SameValue(const Fact& fact, const Value& before, const Value& after,
               const std::vector<Tolerance>& tolerances) {
  if (before.index() != after.index()) return false;
  if (IsAbsent(before)) return true;
  if (const auto* version = std::get_if<Version>(&before))
    return CompareVersions(*version, std::get<Version>(after)) == 0;
  if (const auto* date = std::get_if<DateTime>(&before))
    return date->seconds == std::get<DateTime>(after).seconds;
  if (const auto* flag = std::get_if<bool>(&before)) return *flag == std::get<bool>(after);
  if (const auto* text = std::get_if<std::string>(&before)) return *text == std::get<std::string>(after);
  const Tolerance* chosen = nullptr;
  if (IsSize(fact))
    for (const Tolerance& tolerance : tolerances)
      if (tolerance.fact == &fact || (tolerance.fact == nullptr && chosen == nullptr)) chosen = &tolerance;
  if (chosen == nullptr)
    return std::holds_alternative<std::int64_t>(before)
               ? std::get<std::int64_t>(before) == std::get<std::int64_t>(after)
               : std::get<double>(before) == std::get<double>(after);
  const double a = *Figure(before), b = *Figure(after);
  const double allowed = chosen->percent ? std::max(std::fabs(a), std::fabs(b)) * chosen->amount / 100
                                         : chosen->amount * (fact.unit == Unit::Bytes ? kBytesInMiB : 1.0);
  return std::fabs(a - b) <= allowed;
}

}  // namespace dumpconfig
