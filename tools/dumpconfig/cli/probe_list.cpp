#include "tools/dumpconfig/cli/probe_list.h"

#include "tools/dumpconfig/cli/list_file.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

std::string ReadProbeList(const std::string& path, std::vector<Probe>& probes) {
  std::string text;
  if (std::string error = ReadListFile("--probe-list", path, text); !error.empty()) return error;

  std::string_view rest = text;
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  for (int number = 1; !rest.empty(); ++number) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    Probe probe{
        std::string(line), {}, "--probe-list " + Quoted(path) + " line " + std::to_string(number), false};
    // A blank before the name would be part of it, and no file of the system directory begins so.
    if (first != 0)
      return ProbeError(probe, "the name begins with a blank, which no file of the system directory does");
    if (std::string problem = ProbeNameProblem(probe.name, probe.latin1); !problem.empty())
      return ProbeError(probe, problem);
    probes.push_back(std::move(probe));
  }
  return {};
}

}  // namespace dumpconfig
