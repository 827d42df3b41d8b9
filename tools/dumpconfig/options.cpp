#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>

namespace dumpconfig {

const std::vector<std::string> kChecks = {"memory", "processor", "opengl", "dlls", "network"};

namespace {
// A file of the system directory: a name the module can take whole.
std::string ValidateProbe(const std::string& name) {
  if (name.empty()) return "the file name is empty";
  if (name.size() > 255) return "the file name is longer than 255 characters";
  return {};
}

std::string ValidateChecks(const std::string& list) {
  if (list.empty()) return "the list of checks is empty";
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (std::find(kChecks.begin(), kChecks.end(), item) == kChecks.end())
      return "unknown check '" + item + "' (memory, processor, opengl, dlls, network)";
  }
  if (list.back() == ',') return "the list of checks ends in a comma";
  return {};
}
}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& options, std::ostream& out,
                                std::ostream& err) {
  CLI::App app{"Describes and checks this workstation through the QORDumpConfig module.", "dumpconfig"};
  app.set_version_flag("--version", "dumpconfig " QOR_VERSION);
  app.add_flag("--json", options.json, "Write one JSON document instead of the text report");
  app.add_flag("--env", options.environment, "List the environment variables");
  app.add_option("--probe", options.probes, "Describe FILE of the system directory (repeatable)")
      ->type_name("FILE")
      ->check(CLI::Validator(ValidateProbe, "FILE"))
      ->allow_extra_args(false);
  std::string failOn;
  app.add_option("--fail-on", failOn,
                 "Exit 1 when one of these checks fails: memory,processor,opengl,dlls,network")
      ->type_name("LIST")
      ->check(CLI::Validator(ValidateChecks, "LIST"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& error) {
    err << "dumpconfig: " << error.what() << "\n";
    return 2;
  }
  std::stringstream items(failOn);
  std::string item;
  while (std::getline(items, item, ',')) options.failOn.insert(item);
  return std::nullopt;
}

}  // namespace dumpconfig
