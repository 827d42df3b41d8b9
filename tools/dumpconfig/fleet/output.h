// Where a report goes: the file an --output pattern names for this machine, written whole.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace dumpconfig {

// `pattern` with every "{host}" replaced by the host name. The host name comes from the machine,
// so it can only ever name a file: characters that would change the folder or that no file name
// may hold become "_", and so does a name of dots alone.
std::string OutputPath(std::string_view pattern, std::string_view host);

// Writes `text` to `path` whole or not at all. False after the one-line message "dumpconfig:
// cannot write PATH: the system's reason" on `err`.
bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err);

}  // namespace dumpconfig
