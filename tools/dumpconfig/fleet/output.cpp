#include "tools/dumpconfig/fleet/output.h"

#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "tools/dumpconfig/cli/output_pattern.h"
#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/text/device_names.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace fs = std::filesystem;

namespace {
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

// "2026-12-26T02:19:31Z" as "20261226T021931Z".
std::string Compact(const std::string& iso) {
  std::string compact;
  for (char c : iso)
    if (c != '-' && c != ':') compact.push_back(c);
  return compact;
}

std::size_t FirstPlaceholder(std::string_view pattern) {
  std::string unknown;
  std::size_t at = 0;
  for (const PatternPiece& piece : PatternPieces(pattern, unknown)) {
    if (piece.placeholder != Placeholder::None) return at;
    at += piece.text.size();
  }
  return std::string_view::npos;
}
}  // namespace

std::string OutputPath(std::string_view pattern, std::string_view host, DateTime generated) {
  const std::string iso = IsoText(generated);
  std::string path, unknown;
  // Every value passes the one sanitising function on its way into the name.
  for (const PatternPiece& piece : PatternPieces(pattern, unknown)) {
    switch (piece.placeholder) {
      case Placeholder::Host:
        path += FileNamePart(host);
        break;
      case Placeholder::Generated:
        path += FileNamePart(Compact(iso));
        break;
      case Placeholder::Date:
        path += FileNamePart(iso.substr(0, 10));
        break;
      case Placeholder::None:
        path += piece.text;
    }
  }
  return path;
}

bool MakeNamedFolders(std::string_view pattern, const std::string& path, std::ostream& err) {
  const std::size_t first = FirstPlaceholder(pattern);
  if (first == std::string_view::npos) return true;
  // A folder whose name is longer than the text before the first placeholder holds a value.
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path folder = fs::u8path(path).parent_path();
       folder.u8string().size() > first && !fs::exists(folder, error); folder = folder.parent_path())
    missing.push_back(folder);
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
    if (!fs::create_directory(*folder, error) && error) {
      err << "dumpconfig: cannot make the folder " << Quoted(folder->u8string()) << ": "
          << Printable(error.message()) << "\n";
      return false;
    }
  return true;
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

ChunkedOutput::ChunkedOutput(std::ostream& out) : _Out(out), _Buffer(1 << 16, '\0') {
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
