// The files of a report on a POSIX system.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/dumpconfig/fleet/files.h"

namespace dumpconfig {

namespace {
constexpr unsigned kAttempts = 100;

std::string Reason(int error) { return std::strerror(error); }

// errno, never 0 after a call that failed.
int Failed() { return errno == 0 ? EIO : errno; }

// The whole buffer, however the system splits the writes.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A descriptor closed on every way out, a throw (no room for the bytes) included.
class Descriptor {
 public:
  explicit Descriptor(int fd) : _Fd(fd) {}
  ~Descriptor() {
    if (_Fd >= 0) ::close(_Fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return _Fd; }

 private:
  int _Fd;
};

struct FolderCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};
}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temporary;
  int fd = -1;
  // O_EXCL: a file of that name left by another writer is never written into.
  for (unsigned attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
    temporary = TemporaryPath(path, static_cast<unsigned long>(::getpid()), attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Reason(errno);
  }
  if (fd < 0) return Reason(EEXIST);
  int error = 0;
  errno = 0;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = Failed();
  if (::close(fd) != 0 && error == 0) error = Failed();
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = Failed();
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Reason(error);
  }
  return {};
}

std::string ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) return Reason(errno);
  struct stat status;
  const std::size_t expected = ::fstat(file.Get(), &status) == 0 && S_ISREG(status.st_mode)
                                   ? static_cast<std::size_t>(status.st_size)
                                   : 0;
  int error = 0;
  const bool read = ReadInto(bytes, expected, limit, [&](char* into, std::size_t room) -> long long {
    ssize_t got;
    do got = ::read(file.Get(), into, room);
    while (got < 0 && errno == EINTR);
    if (got < 0) error = errno;
    return got;
  });
  if (!read) return Reason(error);
  return bytes.size() > limit ? TooLarge(limit) : std::string();
}

std::string ListFolder(const std::string& path, std::vector<FolderEntry>& entries, bool& denied) {
  const std::unique_ptr<DIR, FolderCloser> folder(::opendir(path.c_str()));
  denied = folder == nullptr && (errno == EACCES || errno == EPERM);
  if (folder == nullptr) return Reason(errno);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool file = entry->d_type == DT_REG, directory = entry->d_type == DT_DIR;
    // A link to a file counts as the file; a link to a folder is not walked into.
    struct stat status;
    if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
        ::stat((path + "/" + name).c_str(), &status) == 0) {
      file = S_ISREG(status.st_mode);
      directory = entry->d_type == DT_UNKNOWN && S_ISDIR(status.st_mode);
    }
    if (file || directory) entries.push_back({name, directory});
  }
  const int error = errno;
  return error == 0 ? std::string() : Reason(error);
}

void KeepLineEnds() {}

}  // namespace dumpconfig
