#include <sstream>

#include "sections.h"

namespace dumpconfig {

// The module lists the environment as one "NAME=value" line per variable.
void AddEnvironment(Report& report, bool listVariables) {
  QORListValQORUnicodeString listing = QORDumpConfig::GetRegistryVariables();
  std::istringstream lines(Text(listing[1]));
  std::vector<Json> rows;
  for (std::string line; std::getline(lines, line);) {
    std::size_t equals = line.find('=');
    rows.push_back(Json{{"name", line.substr(0, equals)},
                        {"value", equals == std::string::npos ? "" : line.substr(equals + 1)}});
  }
  report.Section("environment", "Environment");
  report.Field("count", "Variables", rows.size());
  if (listVariables) report.Table("variables", {{"name", "Name"}, {"value", "Value"}}, std::move(rows));
}

}  // namespace dumpconfig
