// Usage: bench_merge_floor FOLDER [walk|open|read]
//   walk: the folder walked only; open: each report opened and closed as well; read (the
//   default): each read whole too. The steps apart tell where the time of the file calls goes.
// Prints the reports found and the bytes read, so that no step is left out.
#include <cstdio>
#include <cstring>

#include "merge_floor.h"

int main(int argc, char** argv) {
  const char* step = argc > 2 ? argv[2] : "read";
  const bool walkOnly = std::strcmp(step, "walk") == 0, read = std::strcmp(step, "read") == 0;
  if (argc < 2 || argc > 3 || (!walkOnly && !read && std::strcmp(step, "open") != 0)) {
    std::fprintf(stderr, "usage: bench_merge_floor FOLDER [walk|open|read]\n");
    return 2;
  }
  const std::vector<std::string> files = bench::WalkReports(argv[1]);
  long long bytes = 0;
  if (!walkOnly)
    for (const std::string& file : files) {
      const long long got = bench::ReadReport(file, read);
      if (got < 0) {
        std::fprintf(stderr, "bench_merge_floor: cannot open %s\n", file.c_str());
        return 1;
      }
      bytes += got;
    }
  std::printf("%zu reports, %lld bytes\n", files.size(), bytes);
  return 0;
}
