#include <string>

#include "report.h"

namespace dumpconfig {

void PrintProbe(QORDumpConfig& config, const std::string& fileName, std::ostream& out) {
  std::string name = fileName;
  config.GetVersion(name.data());
  out << "File probe: " << fileName << "\n"
      << "  Product version      " << config.GetProductVersion().ConvertToChar() << "\n"
      << "  File version         " << config.GetFileVersion().ConvertToChar() << "\n"
      << "  Fixed file version   " << config.GetFile().ConvertToChar() << "\n"
      << "  Date                 " << OneLine(config.GetDate()) << "\n";
}

}  // namespace dumpconfig
