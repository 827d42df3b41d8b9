// The command line of dumpconfig.
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace dumpconfig {

struct Options {
  bool json = false;
  bool environment = false;
  std::vector<std::string> probes;  // files of the system directory to describe
  std::set<std::string> failOn;     // checks whose failure makes the exit code 1
  bool flat = false;                // --flat: every setting as one line of JSON
  std::string requirements;         // --requirements: the rules file
  std::string language;             // --lang: of the remediation texts, as the rules write it
  std::set<std::string> skip;       // --skip: sections to leave out
};

// Parses the command line. Returns the exit code when the program is to stop here (0 after
// --help or --version, 2 after a usage error, with its one-line message on `err`).
std::optional<int> ParseOptions(int argc, char** argv, Options& options, std::ostream& out,
                                std::ostream& err);

}  // namespace dumpconfig
