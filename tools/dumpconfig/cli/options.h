// The command line of dumpconfig. One table of options (options.cpp) builds both the parser and
// the help; an option is one row of it.
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/dumpconfig/cli/forms.h"
#include "tools/dumpconfig/cli/tolerance.h"
#include "tools/dumpconfig/facts/probe_names.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

struct Options {
  const ReportForm* form = &kForms.front();  // --json and --flat name two of them
  std::string output;     // the file the report goes to, whole or not at all (cli/output_pattern.h)
  bool noHeader = false;  // CSV rows without their header line, for appending
  bool environment = false;
  std::vector<Probe> probes;     // files of the system directory to describe, in the order given
  std::set<std::string> failOn;  // checks whose failure makes the exit code 1
  std::string requirements;      // the rules file to judge the machine against
  std::string language;          // of the remediation texts, as the rules write it ("de_DE")
  std::set<std::string> skip;    // sections to leave out
  bool eventLog = false;         // one event of the run in the Application log
  // The GPUs family: the Direct3D and Vulkan levels, and the file of the certified list, read
  // as the rules file is, when the report is made.
  bool gpuLevels = false;
  std::string gpuList;
  // dumpconfig merge PATH...: the stored reports of the files and folders given, and where the
  // web page of them goes.
  bool merge = false;
  std::vector<std::string> paths;
  std::string html;
  bool changes = false;           // what changed on each machine, between its two newest reports
  std::optional<DateTime> since;  // or since this time
  // dumpconfig diff OLD NEW: two stored reports (or folders of one machine's) compared; paths
  // holds the two.
  bool diff = false;
  std::vector<Tolerance> tolerances;  // of merge --changes and diff
};

// Parses the arguments that follow the program's name (UTF-8); "merge" or "diff" first makes them
// that command. Returns the
// exit code when the program is to stop here: 0 after --help (which wins over everything else on the line) or
// --version, 2 after a usage error, whose one-line message goes to `err`.
std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err);

}  // namespace dumpconfig
