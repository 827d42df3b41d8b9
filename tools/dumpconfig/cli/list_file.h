// The small text files the command line names (--probe-list, --gpu-list), read whole.
#pragma once

#include <string>

namespace dumpconfig {

// Reads the file at `path` (UTF-8) into `text`. Returns the usage error "OPTION "PATH" cannot be
// read: why", or an empty text; a file larger than 16 MiB (or a device that never ends) is
// refused before it fills the memory.
std::string ReadListFile(const std::string& option, const std::string& path, std::string& text);

}  // namespace dumpconfig
