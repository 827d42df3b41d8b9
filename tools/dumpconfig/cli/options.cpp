#include "tools/dumpconfig/cli/options.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "tools/dumpconfig/cli/probe_list.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/facts.h"
#include "tools/dumpconfig/rules/language.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// What the parse found: the options, and the two that stop the program before its report.
struct Line {
  Options options;
  bool help = false;
  bool version = false;
  std::string formatBy;  // the option that chose the format, as typed ("--json", "--format csv")
};

// Takes an option's value into the line (a flag gets none); returns the one-line message of
// what is wrong with it, or an empty text.
using Take = std::function<std::string(Line&, const std::string&)>;

// Whether an option is for the report of this machine, for a merge of stored reports, or both.
enum class Scope { Report, Merge, Both };

struct Option {
  std::string name;   // as typed: "--probe"
  std::string alias;  // a short form, or empty
  std::string value;  // the value as the help shows it ("FILE"); empty for a flag, which takes none
  std::string wants;  // what the value must be, for the message when it is missing
  std::string help;   // what the option does; "\n" starts a further line
  Take take;
  Scope scope = Scope::Report;
};

Option In(Scope scope, Option option) {
  option.scope = scope;
  return option;
}

Option Flag(std::string name, bool Options::*field, std::string help) {
  return {std::move(name), "", "", "", std::move(help), [field](Line& line, const std::string&) {
            line.options.*field = true;
            return std::string();
          }};
}

// Sets the form of the report; a second option that names another form contradicts the first.
std::string ChooseFormat(Line& line, const ReportForm& form, const std::string& by) {
  if (!line.formatBy.empty() && line.options.form != &form)
    return line.formatBy + " and " + by + " are two forms of the report: give one";
  line.options.form = &form;
  line.formatBy = by;
  return {};
}

// A flag that is a short form of --format.
Option FormatFlag(std::string name, const char* format, std::string help, Scope scope) {
  return In(scope, {name, "", "", "", std::move(help), [name, format](Line& line, const std::string&) {
                      return ChooseFormat(line, *FindForm(format), name);
                    }});
}

// A file to write, named by a value that must not be empty.
Option FileOption(std::string name, std::string Options::*field, std::string wants, std::string help,
                  Scope scope) {
  return In(scope,
            {name, "", "FILE", wants, std::move(help), [name, field](Line& line, const std::string& path) {
               if (path.empty()) return name + " needs a file name, not an empty one";
               line.options.*field = path;
               return std::string();
             }});
}

// A flag that ends the program before its report.
Option Stop(std::string name, std::string alias, bool Line::*field, std::string help) {
  return {
      std::move(name), std::move(alias), "", "", std::move(help), [field](Line& line, const std::string&) {
        line.*field = true;
        return std::string();
      }};
}

// "a, b or c"
std::string Choices(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t at = 0; at < names.size(); ++at)
    text += (at == 0 ? "" : at + 1 == names.size() ? " or " : ", ") + names[at];
  return text;
}

// A value that is none of `names`, with the one it comes nearest to.
std::string NoneOf(const std::string& value, const std::vector<std::string>& names) {
  const std::string near = NearestName(value, names);
  return Quoted(value) + " is not one of them" + (near.empty() ? "" : " (did you mean " + near + "?)");
}

// The name of `names` that `value` is, in any case; empty when none.
std::string Named(const std::string& value, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (SameIgnoringCase(value, name)) return name;
  return {};
}

std::vector<std::string> FormNames(bool merge) {
  std::vector<std::string> names;
  for (const ReportForm& form : kForms)
    if (!merge || form.fleet != nullptr) names.push_back(form.name);
  return names;
}

// A help text in lines of up to the width the options' help texts take, broken between words;
// "\n" breaks a line too.
std::string Wrapped(const std::string& text) {
  constexpr std::size_t kWidth = 45;
  std::string wrapped;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!wrapped.empty()) wrapped += '\n';
    std::size_t lineStart = wrapped.size();
    std::istringstream words(line);
    for (std::string word; words >> word; wrapped += word) {
      if (wrapped.size() == lineStart) continue;
      const bool fits = wrapped.size() - lineStart + 1 + word.size() <= kWidth;
      wrapped += fits ? ' ' : '\n';
      if (!fits) lineStart = wrapped.size();
    }
  }
  return wrapped;
}

// What --format says of the forms: "the report as text, json, flat (one line of JSON), ...;
// merge writes text, json or csv".
std::string FormsHelp() {
  std::vector<std::string> described;
  for (const ReportForm& form : kForms) described.push_back(form.description);
  return Wrapped("the report as " + Choices(described) + ";\nmerge writes " + Choices(FormNames(true)));
}

// An option whose value is a comma-separated list of `choices`; repeated, its lists add up.
Option ListOf(std::string name, std::set<std::string> Options::*field, const std::string& item,
              const std::string& itemInWords, const std::vector<std::string>& choices, std::string help) {
  std::string wants = itemInWords + ": " + Choices(choices);
  Take take = [name, field, wants, choices](Line& line, const std::string& list) {
    std::string complaint = name + " needs " + wants + "; ";
    if (list.empty()) return complaint + "the list is empty";
    std::size_t start = 0;
    for (;;) {
      std::size_t comma = list.find(',', start);
      std::string entry = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      if (entry.empty()) return complaint + "the list " + Quoted(list) + " has an empty entry";
      const std::string named = Named(entry, choices);
      if (named.empty()) return complaint + NoneOf(entry, choices);
      (line.options.*field).insert(named);
      if (comma == std::string::npos) return std::string();
      start = comma + 1;
    }
  };
  return {std::move(name), "", item + "[," + item + "...]", std::move(wants), std::move(help),
          std::move(take)};
}

std::vector<std::string> CheckNames() {
  std::vector<std::string> names;
  for (const Check& check : kChecks) names.push_back(check.name);
  return names;
}

std::vector<std::string> SectionNames() {
  std::vector<std::string> names;
  for (const Section& section : kSections) names.push_back(section.key);
  return names;
}

const std::vector<Option>& Table() {
  static const std::vector<Option> table = {
      In(Scope::Both,
         {"--format", "", "FORMAT", "a form of the report: " + Choices(FormNames(false)), FormsHelp(),
          [](Line& line, const std::string& format) {
            const ReportForm* form = FindForm(format);
            if (form == nullptr)
              return "--format needs a form of the report: " + Choices(FormNames(false)) + "; " +
                     NoneOf(format, FormNames(false));
            return ChooseFormat(line, *form, "--format " + std::string(form->name));
          }}),
      FormatFlag("--json", "json", "the report as one JSON document (UTF-8);\n--format json", Scope::Both),
      Flag("--env", &Options::environment, "list the environment variables, one a row"),
      {"--probe", "", "FILE", "a file name of the system directory, such as msvcrt.dll",
       "describe FILE of the system directory: a name\nsuch as msvcrt.dll, without a path; repeatable",
       [](Line& line, const std::string& name) {
         Probe probe{name, {}, "--probe", false};
         std::string problem = ProbeNameProblem(name, probe.latin1);
         if (!problem.empty()) return ProbeError(probe, problem);
         line.options.probes.push_back(std::move(probe));
         return std::string();
       }},
      {"--probe-list", "", "FILE", "a file that lists file names, one a line",
       "describe each file that FILE names, one a line\n(UTF-8; blank lines and # comments are skipped)",
       [](Line& line, const std::string& path) { return ReadProbeList(path, line.options.probes); }},
      ListOf("--fail-on", &Options::failOn, "CHECK", "a check", CheckNames(),
             "exit 1 when one of these checks fails;\nrepeatable, the lists add up"),
      FormatFlag(
          "--flat", "flat",
          "every setting as one line of JSON, as a\ncompliance discovery script prints it;\n--format flat",
          Scope::Report),
      In(Scope::Both,
         Flag("--no-header", &Options::noHeader, "CSV rows without the header line, for appending")),
      FileOption(
          "--output", &Options::output, "the file the report goes to",
          "write the report to FILE whole, or leave FILE as\nit was; {host} in FILE stands for the host name",
          Scope::Both),
      FileOption("--html", &Options::html, "the file the web page goes to",
                 "with merge: the fleet as one web page in FILE", Scope::Merge),
      In(Scope::Both,
         {"--requirements", "", "FILE", "a rules file in the fleet manager's custom compliance format",
          "judge this machine (with merge: every machine)\nagainst the rules of FILE; exit 1 when one fails",
          [](Line& line, const std::string& path) {
            line.options.requirements = path;
            return path.empty() ? std::string("--requirements needs a rules file, not an empty name")
                                : std::string();
          }}),
      In(Scope::Both, {"--lang", "", "CODE", "a language code such as de_DE, de-DE or de",
                       "remediation texts in language CODE (by default\nthat of the user's locale)",
                       [](Line& line, const std::string& code) {
                         std::optional<std::string> language = NormalLanguage(code);
                         if (!language)
                           return "--lang needs a language code such as de_DE, de-DE or de of a language "
                                  "the rules may hold, not " +
                                  Quoted(code);
                         line.options.language = *language;
                         return std::string();
                       }}),
      Flag("--event-log", &Options::eventLog,
           "write one event of this run to the Application\nlog (source dumpconfig): information 1000 when\n"
           "every check and rule passed, warning 1001\nwhen one failed, error 1002 when the run could\nnot "
           "report"),
      ListOf("--skip", &Options::skip, "SECTION", "a section", SectionNames(),
             "leave out these sections and the calls they need;\nrepeatable, the lists add up"),
      In(Scope::Both, Stop("--help", "-h", &Line::help, "show this help and exit")),
      In(Scope::Both, Stop("--version", "", &Line::version, "show the version and exit")),
  };
  return table;
}

const Option* Find(const std::string& name) {
  for (const Option& option : Table())
    if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
  return nullptr;
}

// The message about an argument that is no option, with the option it comes nearest to.
std::string Unknown(const std::string& what, const std::string& nearTo) {
  std::vector<std::string> names;
  for (const Option& option : Table()) names.push_back(option.name);
  std::string near = NearestName(nearTo, names);
  return what + (near.empty() ? "" : " (did you mean " + near + "?)");
}

// Names on lines of up to 78 columns, each line indented.
void WriteWrapped(const std::vector<std::string>& names, std::ostream& out, std::size_t indent = 2) {
  const std::string margin(indent - 1, ' ');
  out << margin;
  std::size_t column = indent - 1;
  for (const std::string& name : names) {
    if (column + name.size() + 1 > 78 && column > indent - 1) {
      out << "\n" << margin;
      column = indent - 1;
    }
    out << " " << name;
    column += name.size() + 1;
  }
  out << "\n";
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

void WriteHelp(std::ostream& out) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::size_t width = 0;
  for (const Option& option : Table()) {
    std::string typed = (option.alias.empty() ? "" : option.alias + ", ") + option.name +
                        (option.value.empty() ? "" : " " + option.value);
    width = std::max(width, typed.size());
    rows.emplace_back(typed, option.help);
  }
  out << "dumpconfig describes and checks this workstation through the QORDumpConfig\n"
         "module: memory, processor, system, display, OpenGL, runtime DLLs, network.\n\n"
         "Usage: dumpconfig [OPTION]...\n"
         "       dumpconfig merge PATH... [OPTION]...\n\n"
         "merge reads the reports that dumpconfig --json or --output wrote, from the\n"
         "files and folders named (a folder's *.json files, its subfolders' too), and\n"
         "shows the fleet: one machine a row, the newest report of each host.\n\nOptions:\n";
  for (const auto& [typed, help] : rows) {
    std::string indent(2 + width + 2, ' ');
    std::string text = help;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      text.insert(at + 1, indent);
    out << "  " << typed << std::string(width - typed.size() + 2, ' ') << text << "\n";
  }
  std::vector<std::string> mergeOptions;
  for (const Option& option : Table())
    if (option.scope != Scope::Report && option.name != "--help" && option.name != "--version")
      mergeOptions.push_back(option.name);
  std::size_t checkWidth = 0;
  for (const Check& check : kChecks) checkWidth = std::max(checkWidth, std::string(check.name).size());
  out << "\nChecks (--fail-on) and when each fails:\n";
  for (const Check& check : kChecks) {
    out << "  " << check.name << std::string(checkWidth - std::string(check.name).size() + 2, ' ')
        << check.failsWhen << "\n";
    if (check.caveat != nullptr)
      WriteWrapped(Words(std::string("Note: ") + check.caveat), out, checkWidth + 4);
  }
  out << "\nSections (--skip), by their JSON names:\n";
  WriteWrapped(SectionNames(), out);
  out << "\nOptions of merge:\n";
  WriteWrapped(mergeOptions, out);
  out << "\nExit codes:\n"
         "  0  the report was written; no check of --fail-on and no rule failed\n"
         "  1  a check named by --fail-on, or a rule of --requirements, failed\n"
         "     (with merge: on a machine)\n"
         "  2  a usage error, a bad rules file, a file of --output or --html that\n"
         "     cannot be written, or with merge no report that could be read; told\n"
         "     in one line\n"
         "\nExamples:\n"
         "  dumpconfig --probe msvcrt.dll --fail-on memory,dlls\n"
         "      the report and the version of msvcrt.dll; exit 1 when memory or a\n"
         "      runtime DLL falls short\n"
         "  dumpconfig --json --output \\\\server\\reports\\{host}.json\n"
         "  dumpconfig merge \\\\server\\reports --requirements cad.json --html fleet.html\n"
         "      every machine's report to the share, then the fleet judged and shown\n"
         "      as a web page\n";
}

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  Line line;
  std::vector<std::string> errors;
  std::vector<std::string> unknown;  // named beside the help, too
  line.options.merge = !arguments.empty() && arguments[0] == "merge";
  for (std::size_t at = line.options.merge ? 1 : 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument.size() < 2 || argument[0] != '-') {
      if (line.options.merge) {
        line.options.paths.push_back(argument);
        continue;
      }
      if (argument == "merge") {
        errors.push_back("merge comes first: dumpconfig merge PATH... [OPTION]...");
        continue;
      }
      errors.push_back(Unknown("unexpected argument " + Quoted(argument) + ": dumpconfig takes options only",
                               "--" + argument));
      continue;
    }
    std::size_t equals = argument.compare(0, 2, "--") == 0 ? argument.find('=') : std::string::npos;
    std::string name = argument.substr(0, equals);
    const Option* option = Find(name);
    if (option == nullptr) {
      unknown.push_back(Unknown("unknown option " + Printable(name), name));
      errors.push_back(unknown.back());
      continue;
    }
    if (option->scope == (line.options.merge ? Scope::Report : Scope::Merge)) {
      errors.push_back(line.options.merge
                           ? name + " is for the report of this machine, not for dumpconfig merge"
                           : name + " is for dumpconfig merge, which reads stored reports");
      continue;
    }
    std::string value;
    if (option->value.empty()) {
      if (equals != std::string::npos) {
        errors.push_back(name + " takes no value: give " + name + " alone, not " + Quoted(argument));
        continue;
      }
    } else if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (at + 1 < arguments.size() && arguments[at + 1].compare(0, 2, "--") != 0) {
      value = arguments[++at];
    } else {
      errors.push_back(name + " needs " + option->wants);
      continue;
    }
    if (std::string problem = option->take(line, value); !problem.empty()) errors.push_back(problem);
  }

  if (line.help) {
    WriteHelp(out);
    for (const std::string& message : unknown) err << "dumpconfig: " << message << "\n";
    return 0;
  }
  for (const std::string& name : line.options.failOn) {
    const Check* check = FindCheck(name);
    if (check != nullptr && line.options.skip.count(check->section) != 0)
      errors.push_back("--fail-on " + name + " needs the section " + check->section +
                       ", which --skip leaves out");
  }
  const Options& given = line.options;
  if (given.merge && given.form->fleet == nullptr)
    errors.push_back("dumpconfig merge writes " + Choices(FormNames(true)) + ", not " + given.form->name);
  if (given.noHeader && given.form != FindForm("csv")) errors.push_back("--no-header is for --format csv");
  if (given.merge && given.paths.empty())
    errors.push_back("dumpconfig merge needs the files or folders of the reports to merge");
  if (!errors.empty()) {
    err << "dumpconfig: " << errors.front() << "; see dumpconfig --help\n";
    return 2;
  }
  if (line.version) {
    out << "dumpconfig " QOR_VERSION "\n";
    return 0;
  }
  if (std::string problem = FindProbes(line.options.probes); !problem.empty()) {
    err << "dumpconfig: " << problem << "; see dumpconfig --help\n";
    return 2;
  }
  options = std::move(line.options);
  return std::nullopt;
}

}  // namespace dumpconfig
