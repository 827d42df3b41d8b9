#include <string>
#include <vector>

#include "sections.h"

namespace dumpconfig {

void AddProbes(QORDumpConfig& config, Report& report, const std::vector<std::string>& files) {
  if (files.empty()) return;
  report.Section("probes", "File probes");
  std::vector<Json> rows;
  for (const std::string& file : files) {
    std::string name = file;
    config.GetVersion(name.data());
    // A missing file, like one that cannot be described, leaves all four findings empty.
    const bool described = config.GetProductVersion().GetLengthInChar() != 0 ||
                           config.GetFileVersion().GetLengthInChar() != 0 ||
                           config.GetFile().GetLengthInChar() != 0 || config.GetDate().GetLengthInChar() != 0;
    rows.push_back(Json{{"file", Latin1ToUtf8(file.c_str())},
                        {"described", described},
                        {"product_version", Text(config.GetProductVersion())},
                        {"file_version", Text(config.GetFileVersion())},
                        {"fixed_file_version", Text(config.GetFile())},
                        {"date", DateText(config.GetDate())},
                        {"meaning", described ? "described" : "missing, or neither versioned nor dated"}});
  }
  report.Table("files",
               {{"file", "File"},
                {"product_version", "Product version"},
                {"file_version", "File version"},
                {"fixed_file_version", "Fixed version"},
                {"date", "Date"},
                {"meaning", "Meaning"}},
               rows);
}

}  // namespace dumpconfig
