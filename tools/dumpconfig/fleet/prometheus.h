// The Prometheus text exposition format (version 0.0.4), as a node's textfile collector reads it:
// families of gauges, each with its help and type once and its samples together, LF line ends.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dumpconfig {

// A metric or label name made of what the format allows: lower-case letters, digits and "_"
// (metric names also ":"), every other run of characters one "_", never a digit first.
std::string PrometheusName(std::string_view text, bool isMetric = true);
// A label value with \, " and line feeds escaped; the help text with \ and line feeds escaped.
std::string PrometheusLabelValue(std::string_view text);
std::string PrometheusHelp(std::string_view text);
// A sample value: integers exactly, other numbers in the shortest form that reads back the same.
std::string PrometheusValue(std::int64_t value);
std::string PrometheusValue(double value);

class PrometheusGauges {
 public:
  using Labels = std::vector<std::pair<std::string, std::string>>;

  // A sample of the gauge family `name` (made a valid name). The first sample of a family gives
  // its help; a second sample with the same labels is dropped, as a series appears only once.
  void Add(std::string_view name, std::string_view help, Labels labels, std::string value);
  void Write(std::ostream& out) const;

 private:
  struct Sample {
    Labels labels;
    std::string value;
  };
  struct Family {
    std::string name;
    std::string help;
    std::vector<Sample> samples;
  };
  std::vector<Family> _Families;
};

}  // namespace dumpconfig
