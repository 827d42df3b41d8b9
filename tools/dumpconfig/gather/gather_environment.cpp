#include <sstream>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

// The module lists the environment as one "NAME=value" line per variable.
void GatherEnvironment(GatherContext& context, SectionValues& environment) {
  const bool listVariables = context.Plan().environmentVariables;
  QORListValQORUnicodeString listing = QORDumpConfig::GetRegistryVariables();
  std::istringstream lines(Text(listing[1]));
  TableValues& variables = environment.Table("variables");
  variables.present = listVariables;
  variables.remark = "the environment is empty";
  std::int64_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    if (!listVariables) continue;
    const std::size_t equals = line.find('=');
    RowValues& row = variables.AddRow(line.substr(0, equals));
    row.Cell("name") = Reading{row.key, ""};
    const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    row.Cell("value") = value.empty() ? Reading{Absent{}, "empty"} : Reading{value, ""};
  }
  environment.Fact("count") = Reading{count, ""};
}

}  // namespace dumpconfig
