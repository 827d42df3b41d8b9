#include "options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <sstream>

#include "checks.h"
#include "facts.h"
#include "language.h"

namespace dumpconfig {

namespace {
// A file of the system directory: a name the module can take whole.
std::string ValidateProbe(const std::string& name) {
  if (name.empty()) return "the file name is empty";
  if (name.size() > 255) return "the file name is longer than 255 characters";
  return {};
}

// A comma-separated list of names that `known` accepts, `all` naming them for the message.
std::string ValidateList(const std::string& list, const char* what, bool (*known)(const std::string&),
                         const std::string& all) {
  if (list.empty()) return std::string("the list of ") + what + "s is empty";
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    if (!known(item)) return "unknown " + std::string(what) + " '" + item + "' (" + all + ")";
  }
  if (list.back() == ',') return std::string("the list of ") + what + "s ends in a comma";
  return {};
}

std::string ValidateChecks(const std::string& list) {
  return ValidateList(list, "check", [](const std::string& name) { return FindCheck(name) != nullptr; }, CheckList());
}

std::string ValidateSections(const std::string& list) {
  return ValidateList(list, "section", [](const std::string& name) { return FindSection(name) != nullptr; },
                      SectionList());
}

std::string ValidateLanguage(const std::string& code) {
  return NormalLanguage(code) ? "" : "'" + code + "' is no language code such as de_DE, de-DE or de";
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
  app.add_option("--fail-on", failOn, "Exit 1 when one of these checks fails: " + CheckList())
      ->type_name("LIST")
      ->check(CLI::Validator(ValidateChecks, "LIST"));
  auto* flat = app.add_flag("--flat", options.flat, "Write every setting as one line of JSON (a discovery script's output)");
  app.get_option("--json")->excludes(flat);
  app.add_option("--requirements", options.requirements, "Judge this machine against the rules of FILE")
      ->type_name("FILE");
  app.add_option("--lang", options.language, "Remediation texts in language CODE (default: the user's locale)")
      ->type_name("CODE")
      ->check(CLI::Validator(ValidateLanguage, "CODE"));
  std::string skip;
  app.add_option("--skip", skip, "Leave out these sections: " + SectionList())
      ->type_name("LIST")
      ->check(CLI::Validator(ValidateSections, "LIST"));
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
  std::stringstream sections(skip);
  while (std::getline(sections, item, ',')) options.skip.insert(item);
  if (!options.language.empty()) options.language = *NormalLanguage(options.language);
  return std::nullopt;
}

}  // namespace dumpconfig
