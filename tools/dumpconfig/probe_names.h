// The names of files of the system directory that the report may describe: plain names, which
// the module takes as 8-bit (Latin-1) text.
#pragma once

#include <string>
#include <string_view>

namespace dumpconfig {

// What is wrong with `name` (UTF-8) as the name of a file of the system directory, in plain
// words; empty when nothing is, and then `latin1` holds its 8-bit form. No name can make the
// module look outside the system directory: no separator, drive, "." or "..", device name,
// wildcard, control character, or blank or dot at its end (which the system would drop).
std::string ProbeNameProblem(std::string_view name, std::string& latin1);

}  // namespace dumpconfig
