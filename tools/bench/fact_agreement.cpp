#include "fact_agreement.h"

namespace bench {

namespace {

void Compare(const Json& report, const Json& floor, const std::string& at, std::vector<std::string>& out) {
  if (report.is_object() && floor.is_object()) {
    for (const auto& [key, value] : report.items()) {
      if (key == "meaning") continue;
      if (at.empty() && (key == "report" || !value.is_object())) continue;
      if (!floor.contains(key))
        out.push_back(at + "/" + key + ": not in the floor");
      else
        Compare(value, floor[key], at + "/" + key, out);
    }
    for (const auto& [key, value] : floor.items())
      if (!report.contains(key)) out.push_back(at + "/" + key + ": not in the report");
  } else if (report.is_array() && floor.is_array() && report.size() == floor.size()) {
    for (std::size_t i = 0; i < report.size(); ++i)
      Compare(report[i], floor[i], at + "/" + std::to_string(i), out);
  } else if (report != floor) {
    out.push_back(at + ": " + report.dump() + " in the report, " + floor.dump() + " in the floor");
  }
}

}  // namespace

std::vector<std::string> FactDifferences(const Json& report, const Json& floor) {
  std::vector<std::string> differences;
  Compare(report, floor, "", differences);
  return differences;
}

}  // namespace bench
