#include "tools/dumpconfig/fleet/output.h"

#include <sstream>

#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/text/device_names.h"
#include "tools/dumpconfig/text/text_encoding.h"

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
  // A host named after a device ("CON", "nul.corp") would name the device, which takes no file.
  if (std::optional<std::u32string> characters = DecodeUtf8(part))
    if (std::u32string device = DeviceName(*characters); !device.empty())
      part.insert(EncodeUtf8(device).size(), "_");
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

bool WriteOutput(LineEnds lineEnds, const std::string& path, std::ostream& out, std::ostream& err,
                 const std::function<void(std::ostream&)>& write) {
  if (!path.empty()) {
    std::ostringstream buffered;
    write(buffered);
    return WriteReportFile(path, buffered.str(), err);
  }
  if (lineEnds == LineEnds::Kept) KeepLineEnds();
  ChunkedOutput chunks(out);
  std::ostream chunked(&chunks);
  write(chunked);
  chunked.flush();
  return true;
}

ChunkedOutput::ChunkedOutput(std::ostream& out) : _Out(out), _Buffer(1 << 20, '\0') {
  setp(_Buffer.data(), _Buffer.data() + _Buffer.size());
}

ChunkedOutput::~ChunkedOutput() { sync(); }

ChunkedOutput::int_type ChunkedOutput::overflow(int_type c) {
  if (sync() != 0) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

int ChunkedOutput::sync() {
  _Out.write(pbase(), pptr() - pbase());
  _Out.flush();
  setp(_Buffer.data(), _Buffer.data() + _Buffer.size());
  return _Out ? 0 : -1;
}

}  // namespace dumpconfig
