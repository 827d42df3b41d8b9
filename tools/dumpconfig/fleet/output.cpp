#include "fleet/output.h"

#include "fleet/files.h"
#include "text_encoding.h"

namespace dumpconfig {

namespace {
constexpr std::string_view kPlaceholder = "{host}";

std::string FileNamePart(std::string_view host) {
  std::string part;
  for (char c : host) {
    bool forbidden = static_cast<unsigned char>(c) < 0x20 ||
                     std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    part.push_back(forbidden ? '_' : c);
  }
  if (part.empty() || part.find_first_not_of('.') == std::string::npos) part.assign(part.size() + 1, '_');
  return part;
}
}  // namespace

std::string OutputPath(std::string_view pattern, std::string_view host) {
  std::string path;
  const std::string part = FileNamePart(host);
  for (std::size_t at = pattern.find(kPlaceholder); at != std::string_view::npos;
       at = pattern.find(kPlaceholder)) {
    path.append(pattern.substr(0, at)).append(part);
    pattern.remove_prefix(at + kPlaceholder.size());
  }
  return path.append(pattern);
}

bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err) {
  const std::string reason = WriteFileAtomically(path, text);
  if (reason.empty()) return true;
  err << "dumpconfig: cannot write " << Quoted(path) << ": " << Printable(reason) << "\n";
  return false;
}

}  // namespace dumpconfig
