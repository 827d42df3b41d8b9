#include "fact_agreement.h"

namespace bench {

namespace {

// Free space moves between the two runs (whatever writes to the disk meanwhile): it is compared
// by its kind, a number or null, not by its value.
bool Moves(const std::string& at) {
  auto endsWith = [&](const std::string& suffix) {
    return at.size() >= suffix.size() && at.compare(at.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return at.compare(0, 8, "/drives/") == 0 && (endsWith("free_bytes") || endsWith("free_to_caller_bytes"));
}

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
  } else if (Moves(at) && report.is_number() == floor.is_number() && report.is_null() == floor.is_null()) {
    return;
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
