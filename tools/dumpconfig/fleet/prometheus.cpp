#include "tools/dumpconfig/fleet/prometheus.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace dumpconfig {

std::string PrometheusName(std::string_view text, bool isMetric) {
  std::string name;
  for (char c : text) {
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    bool allowed = (lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_' ||
                   (isMetric && lower == ':');
    if (allowed)
      name.push_back(lower);
    else if (name.empty() || name.back() != '_')
      name.push_back('_');
  }
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) name.insert(name.begin(), '_');
  // Label names beginning with "__" are the server's own.
  if (!isMetric)
    while (name.size() > 1 && name[0] == '_' && name[1] == '_') name.erase(0, 1);
  return name;
}

namespace {
std::string Escaped(std::string_view text, bool quotes) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\')
      escaped += "\\\\";
    else if (c == '\n')
      escaped += "\\n";
    else if (c == '"' && quotes)
      escaped += "\\\"";
    else
      escaped += c;
  }
  return escaped;
}
}  // namespace

std::string PrometheusLabelValue(std::string_view text) { return Escaped(text, true); }
std::string PrometheusHelp(std::string_view text) { return Escaped(text, false); }

std::string PrometheusValue(std::int64_t value) { return std::to_string(value); }

std::string PrometheusValue(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  char text[64];
  auto result = std::to_chars(text, text + sizeof(text), value);
  return std::string(text, result.ptr);
}

void PrometheusGauges::Add(std::string_view name, std::string_view help, Labels labels, std::string value) {
  std::string metric = PrometheusName(name);
  for (auto& label : labels) label.first = PrometheusName(label.first, false);
  auto family =
      std::find_if(_Families.begin(), _Families.end(), [&](const Family& f) { return f.name == metric; });
  if (family == _Families.end())
    family = _Families.insert(_Families.end(), Family{metric, std::string(help), {}});
  for (const Sample& sample : family->samples)
    if (sample.labels == labels) return;
  family->samples.push_back(Sample{std::move(labels), std::move(value)});
}

void PrometheusGauges::Write(std::ostream& out) const {
  for (const Family& family : _Families) {
    out << "# HELP " << family.name << ' ' << PrometheusHelp(family.help) << '\n';
    out << "# TYPE " << family.name << " gauge\n";
    for (const Sample& sample : family.samples) {
      out << family.name;
      if (!sample.labels.empty()) {
        out << '{';
        for (std::size_t i = 0; i < sample.labels.size(); ++i)
          out << (i > 0 ? "," : "") << sample.labels[i].first << "=\""
              << PrometheusLabelValue(sample.labels[i].second) << '"';
        out << '}';
      }
      out << ' ' << sample.value << '\n';
    }
  }
}

}  // namespace dumpconfig
