#include <clocale>
#include <string>

#include "sections.h"

namespace dumpconfig {

void AddSystem(QORDumpConfig& config, Report& report) {
  // GetLocale puts the user's locale in force; the report keeps the number format it had.
  const char* current = std::setlocale(LC_ALL, nullptr);
  std::string previous = current == nullptr ? "C" : current;
  std::string locale = Text(config.GetLocale());
  std::setlocale(LC_ALL, previous.c_str());

  report.Section("system", "System");
  report.Field("host_name", "Host name", Text(config.GetHostName()));
  report.Field("os_level", "OS level", Text(config.GetOsLevel()));
  report.Field("locale", "Locale", locale);
}

}  // namespace dumpconfig
