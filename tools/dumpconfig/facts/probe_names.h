// The files --probe and --probe-list name: plain names of files of the system directory, which
// the module takes as 8-bit (Latin-1) text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

struct Probe {
  std::string name;    // as given, UTF-8
  std::string latin1;  // the same name in the module's 8-bit text
  std::string origin;  // where it was given, for messages: "--probe", "--probe-list FILE line 3"
  bool found = false;  // set by FindProbes: the system directory holds a file of that name
};

// What is wrong with `name` as the name of a file of the system directory, in plain words; empty
// when nothing is, and then `latin1` holds its 8-bit form. Nothing a name holds can make the
// module look outside the system directory: no separator, drive, "." or "..", device name,
// wildcard, or blank or dot at its end (which the system would drop, naming another file).
std::string ProbeNameProblem(std::string_view name, std::string& latin1);

// Whether two names (UTF-8) name one file: the system compares file names without case, which for
// the 8-bit names the module takes means the letters of ASCII and of Latin-1 ("Msvcrt.dll" is
// "msvcrt.DLL", "À.dll" is "à.dll"). A file's row in a report keeps the first spelling given.
bool SameFileName(std::string_view a, std::string_view b);

// Looks each probe up in the system directory and sets `found`. Returns the usage error of the
// first that names a directory or is too long for the module with the directory before it, or
// an empty text. Without a system directory in 8-bit text every file counts as not found, as
// the module counts it.
std::string FindProbes(std::vector<Probe>& probes);

// The one-line complaint about a probe: its origin, the name quoted, then what is wrong.
std::string ProbeError(const Probe& probe, const std::string& problem);

}  // namespace dumpconfig
