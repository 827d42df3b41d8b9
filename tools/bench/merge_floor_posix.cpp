// The floor's calls on a POSIX system: opendir, readdir, open, read, close.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "merge_floor.h"

namespace bench {

namespace {

bool IsReportName(const char* name) {
  const std::size_t length = std::strlen(name);
  return length >= 5 && strcasecmp(name + length - 5, ".json") == 0;
}

void Walk(const std::string& folder, std::vector<std::string>& files) {
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) return;
  while (const dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    const std::string path = folder + "/" + entry->d_name;
    unsigned char type = entry->d_type;
    struct stat status;
    if (type == DT_UNKNOWN && lstat(path.c_str(), &status) == 0)
      type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    if (type == DT_DIR)
      Walk(path, files);
    else if (type == DT_REG && IsReportName(entry->d_name))
      files.push_back(path);
  }
  closedir(directory);
}

}  // namespace

std::vector<std::string> WalkReports(const std::string& folder) {
  std::vector<std::string> files;
  Walk(folder, files);
  return files;
}

long long ReadReport(const std::string& path, bool read) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long long bytes = 0;
  static char chunk[65536];
  ssize_t got = 0;
  while (read && (got = ::read(fd, chunk, sizeof(chunk))) > 0) bytes += got;
  close(fd);
  return bytes;
}

}  // namespace bench
