// --probe-list FILE: the names of files to probe, for more than a command line can carry.
#pragma once

#include <string>
#include <vector>

#include "tools/dumpconfig/facts/probe_names.h"

namespace dumpconfig {

// Appends the names that the file at `path` (UTF-8) lists to `probes`, one name a line. Lines
// that are blank or whose first character other than a blank is "#" are skipped; a byte-order
// mark at the start and a carriage return at the end of a line are not part of a name, and
// otherwise each line is a name as it stands. Returns the usage error (the file that cannot be
// read and the system's reason, or the line and what is wrong with its name), or an empty text.
std::string ReadProbeList(const std::string& path, std::vector<Probe>& probes);

}  // namespace dumpconfig
