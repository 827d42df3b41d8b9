#include <clocale>
#include <cstdlib>
#include <string>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {
// "Windows NT 10.0 Build 19045 Service Pack 1": the version with the build as its last part.
std::optional<Version> OsVersion(const std::string& level) {
  const std::string nt = "Windows NT ", build = " Build ";
  const std::size_t buildAt = level.find(build);
  if (level.compare(0, nt.size(), nt) != 0 || buildAt == std::string::npos) return std::nullopt;
  const std::size_t numberAt = buildAt + build.size();
  return ParseVersion(level.substr(nt.size(), buildAt - nt.size()) + "." +
                      level.substr(numberAt, level.find(' ', numberAt) - numberAt));
}
}  // namespace

void GatherSystem(GatherContext& context, SectionValues& system) {
  QORDumpConfig& config = context.Module();
  const std::string& host = context.Host();
  // GetLocale puts the user's locale in force; the report keeps the number format it had.
  const char* current = std::setlocale(LC_ALL, nullptr);
  const std::string previous = current == nullptr ? "C" : current;
  const QORUnicodeString locale = config.GetLocale();
  std::setlocale(LC_ALL, previous.c_str());
  const QORUnicodeString level = config.GetOsLevel();

  system.Fact("host_name") = host.empty() ? Reading{Absent{}, "unknown (cannot be read)"} : Reading{host, ""};
  system.Fact("os_level") = TextReading(level, "unknown (cannot be read)");
  if (std::optional<Version> version = OsVersion(Text(level))) {
    system.Fact("os_version") = Reading{*version, ""};
    system.Fact("os_build") = Reading{static_cast<std::int64_t>(version->parts.back()), ""};
  } else {
    system.Fact("os_version") = system.Fact("os_build") =
        Reading{Absent{}, "unknown (not in the OS level text)"};
  }
  system.Fact("locale") = TextReading(locale, "unknown (cannot be read)");
}

}  // namespace dumpconfig
