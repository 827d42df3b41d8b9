// bench_merge_floor: the least a merge of a folder of stored reports must do, the folder walked
// and every report in it read whole by the system's plain calls and nothing else, so that the
// merge's time reads against it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// The files ending in ".json" under `folder` and its subfolders, as the walk meets them.
std::vector<std::string> WalkReports(const std::string& folder);

// Opens the file and, with `read`, reads it whole in chunks of 64 KiB until the end, as the
// merge reads a report; gives the bytes read, or -1 when it cannot be opened.
long long ReadReport(const std::string& path, bool read);

}  // namespace bench
