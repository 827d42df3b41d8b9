#include <string>
#include <vector>

#include "sections.h"

namespace dumpconfig {

void AddProbes(QORDumpConfig& config, Report& report, const std::vector<Probe>& files) {
  if (files.empty()) return;
  report.Section("probes", "File probes");
  std::vector<Json> rows;
  for (const Probe& file : files) {
    std::string name = file.latin1;
    config.GetVersion(name.data());
    // A file that cannot be described leaves all four findings empty, as a missing one does.
    const bool described = config.GetProductVersion().GetLengthInChar() != 0 ||
                           config.GetFileVersion().GetLengthInChar() != 0 ||
                           config.GetFile().GetLengthInChar() != 0 || config.GetDate().GetLengthInChar() != 0;
    rows.push_back(Json{{"file", file.name},
                        {"found", file.found},
                        {"described", described},
                        {"product_version", Text(config.GetProductVersion())},
                        {"file_version", Text(config.GetFileVersion())},
                        {"fixed_file_version", Text(config.GetFile())},
                        {"date", DateText(config.GetDate())},
                        {"meaning", !file.found ? "not found"
                                    : described ? "described"
                                                : "neither versioned nor dated"}});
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
