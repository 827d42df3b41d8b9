#include "tools/dumpconfig/cli/probe_list.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {
// Far more names than any system directory holds; a file beyond it (or a device that never
// ends) is refused before it fills the memory.
constexpr std::size_t kMaxListBytes = 16u << 20;

std::string Unreadable(const std::string& path, const std::string& reason) {
  return "--probe-list " + Quoted(path) + " cannot be read: " + reason;
}

std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "the system gives no reason"; }
}  // namespace

std::string ReadProbeList(const std::string& path, std::vector<Probe>& probes) {
  errno = 0;
  // The name is UTF-8; on Windows the file is opened by its UTF-16 name.
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  if (!file) return Unreadable(path, SystemReason());
  std::string text;
  char chunk[65536];
  while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxListBytes) return Unreadable(path, "it is larger than 16 MiB");
  }
  if (file.bad()) return Unreadable(path, SystemReason());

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
