#include "tools/dumpconfig/cli/list_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {
// Far more than any list needs.
constexpr std::size_t kMaxListBytes = 16u << 20;

std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "the system gives no reason"; }
}  // namespace

std::string ReadListFile(const std::string& option, const std::string& path, std::string& text) {
  auto unreadable = [&](const std::string& reason) {
    return option + " " + Quoted(path) + " cannot be read: " + reason;
  };
  errno = 0;
  // The name is UTF-8; on Windows the file is opened by its UTF-16 name.
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  if (!file) return unreadable(SystemReason());
  char chunk[65536];
  while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxListBytes) return unreadable("it is larger than 16 MiB");
  }
  if (file.bad()) return unreadable(SystemReason());
  return {};
}

}  // namespace dumpconfig
