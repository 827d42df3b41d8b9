#include "tools/dumpconfig/cli/options.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "tools/dumpconfig/cli/output_pattern.h"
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

// The commands an option is for: the report of this machine, a merge of stored reports, a diff
// of two, or several of them.
enum Scope : unsigned { kReport = 1, kMerge = 2, kDiff = 4, kStored = kMerge | kDiff, kAll = 7 };

struct Option {
  std::string name;   // as typed: "--probe"
  std::string alias;  // a short form, or empty
  std::string value;  // the value as the help shows it ("FILE"); empty for a flag, which takes none
  std::string wants;  // what the value must be, for the message when it is missing
  std::string help;   // what the option does; "\n" starts a further line
  Take take;
  unsigned scope = kReport;
};

Option In(unsigned scope, Option option) {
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
Option FormatFlag(std::string name, const char* format, std::string help, unsigned scope) {
  return In(scope, {name, "", "", "", std::move(help), [name, format](Line& line, const std::string&) {
                      return ChooseFormat(line, *FindForm(format), name);
                    }});
}

// A file to write, named by a value that must not be empty.
Option FileOption(std::string name, std::string Options::*field, std::string wants, std::string help,
                  unsigned scope) {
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

// The forms a command writes.
std::vector<std::string> FormNames(unsigned command) {
  std::vector<std::string> names;
  for (const ReportForm& form : kForms)
    if ((command == kReport) || (command == kMerge && form.fleet != nullptr) ||
        (command == kDiff && form.diff != nullptr))
      names.push_back(form.name);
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
// merge writes text, json, csv or xlsx; diff writes text, json or csv".
std::string FormsHelp() {
  std::vector<std::string> described;
  for (const ReportForm& form : kForms) described.push_back(form.description);
  return Wrapped("the report as " + Choices(described) + ";\nmerge writes " + Choices(FormNames(kMerge)) +
                 ";\ndiff writes " + Choices(FormNames(kDiff)));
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

// "dumpconfig merge", "the report of this machine", "dumpconfig merge and dumpconfig diff".
std::string CommandsOf(unsigned scope) {
  std::vector<std::string> names;
  if ((scope & kReport) != 0) names.push_back("the report of this machine");
  if ((scope & kMerge) != 0) names.push_back("dumpconfig merge");
  if ((scope & kDiff) != 0) names.push_back("dumpconfig diff");
  std::string text;
  for (std::size_t at = 0; at < names.size(); ++at) text += (at == 0 ? "" : " and ") + names[at];
  return text;
}

const std::vector<Option>& Table() {
  static const std::vector<Option> table = {
      In(kAll, {"--format", "", "FORMAT", "a form of the report: " + Choices(FormNames(kReport)), FormsHelp(),
                [](Line& line, const std::string& format) {
                  const ReportForm* form = FindForm(format);
                  if (form == nullptr)
                    return "--format needs a form of the report: " + Choices(FormNames(kReport)) + "; " +
                           NoneOf(format, FormNames(kReport));
                  return ChooseFormat(line, *form, "--format " + std::string(form->name));
                }}),
      FormatFlag("--json", "json", "the report as one JSON document (UTF-8);\n--format json", kAll),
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
      Flag("--gpu-levels", &Options::gpuLevels,
           "each adapter's Direct3D feature level and Vulkan\ndevice (a driver context each)"),
      {"--gpu-list", "", "FILE", "a CSV file of certified graphics adapters",
       "mark each adapter certified when a row of FILE\n(vendor id, device id or name pattern, "
       "minimum\ndriver "
       "version, note) names it",
       [](Line& line, const std::string& path) {
         line.options.gpuList = path;
         return path.empty() ? std::string("--gpu-list needs a list file, not an empty name") : std::string();
       }},
      ListOf("--fail-on", &Options::failOn, "CHECK", "a check", CheckNames(),
             "exit 1 when one of these checks fails;\nrepeatable, the lists add up"),
      FormatFlag(
          "--flat", "flat",
          "every setting as one line of JSON, as a\ncompliance discovery script prints it;\n--format flat",
          kReport),
      In(kAll, Flag("--no-header", &Options::noHeader, "CSV rows without the header line, for appending")),
      In(kAll,
         {"--output", "", "FILE", "the file the report goes to",
          "write the report to FILE whole, or leave FILE as\nit was; in FILE {host} stands for the host\n"
          "name, {generated} for the report's time\n(20261226T021931Z), {date} for its day\n"
          "(2026-12-26); folders they name are made",
          [](Line& line, const std::string& path) {
            if (path.empty()) return std::string("--output needs a file name, not an empty one");
            std::string unknown;
            PatternPieces(path, unknown);
            if (!unknown.empty())
              return "--output: " + Printable(unknown) + " is no placeholder; FILE may hold " +
                     PlaceholderNames();
            line.options.output = path;
            return std::string();
          }}),
      FileOption("--html", &Options::html, "the file the web page goes to",
                 "with merge: the fleet as one web page in FILE", kMerge),
      In(kMerge, Flag("--changes", &Options::changes,
                      "with merge: what changed on each machine\nbetween its two newest reports")),
      In(kMerge, {"--since", "", "DATE", "a date or time in ISO 8601, such as 2026-12-01",
                  "with merge: what changed on each machine since\nDATE (implies --changes)",
                  [](Line& line, const std::string& text) {
                    std::optional<DateTime> date = ParseIsoDate(text);
                    if (!date)
                      return "--since needs a date or time in ISO 8601, such as 2026-12-01, not " +
                             Quoted(text);
                    line.options.since = *date;
                    line.options.changes = true;
                    return std::string();
                  }}),
      In(kStored,
         {"--tolerance", "", "[SETTING=]SIZE", "an amount such as 5% or 64MiB, for a size or every size",
          "with merge and diff: a size (in MiB or bytes)\nthat moves by no more than SIZE (5%, 64MiB)\n"
          "has not changed; SETTING's alone, or every\nsize's; repeatable",
          [](Line& line, const std::string& text) {
            std::string problem = ParseTolerance(text, line.options.tolerances);
            return problem.empty() ? problem : "--tolerance " + problem;
          }}),
      In(kAll,
         {"--requirements", "", "FILE", "a rules file in the fleet manager's custom compliance format",
          "judge this machine (with merge: every machine)\nagainst the rules of FILE; exit 1 when one fails",
          [](Line& line, const std::string& path) {
            line.options.requirements = path;
            return path.empty() ? std::string("--requirements needs a rules file, not an empty name")
                                : std::string();
          }}),
      In(kAll, {"--lang", "", "CODE", "a language code such as de_DE, de-DE or de",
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
      In(kAll, Stop("--help", "-h", &Line::help, "show this help and exit")),
      In(kAll, Stop("--version", "", &Line::version, "show the version and exit")),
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
         "       dumpconfig merge PATH... [OPTION]...\n"
         "       dumpconfig diff OLD NEW [OPTION]...\n\n"
         "merge reads the reports that dumpconfig --json or --output wrote, from the\n"
         "files and folders named (a folder's *.json files, its subfolders' too), and\n"
         "shows the fleet: one machine a row, the newest report of each host.\n"
         "diff compares two stored reports of a machine (or the newest of two\n"
         "folders of its reports) setting by setting.\n\nOptions:\n";
  for (const auto& [typed, help] : rows) {
    std::string indent(2 + width + 2, ' ');
    std::string text = help;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      text.insert(at + 1, indent);
    out << "  " << typed << std::string(width - typed.size() + 2, ' ') << text << "\n";
  }
  std::vector<std::string> mergeOptions, diffOptions;
  for (const Option& option : Table()) {
    if (option.name == "--help" || option.name == "--version") continue;
    if ((option.scope & kMerge) != 0) mergeOptions.push_back(option.name);
    if ((option.scope & kDiff) != 0) diffOptions.push_back(option.name);
  }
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
  out << "\nOptions of diff:\n";
  WriteWrapped(diffOptions, out);
  out << "\nExit codes:\n"
         "  0  the report was written; no check of --fail-on and no rule failed\n"
         "  1  a check named by --fail-on, or a rule of --requirements, failed\n"
         "     (with merge: on a machine)\n"
         "  2  a usage error, a bad rules file, a file of --output or --html that\n"
         "     cannot be written, with merge no report that could be read, or for\n"
         "     a report a QORDumpConfig.dll that cannot be loaded from the\n"
         "     program's folder; told in one line\n"
         "  with diff: 0 nothing changed, 1 something did, 2 a usage error or a\n"
         "     report that cannot be read\n"
         "\nExamples:\n"
         "  dumpconfig --probe msvcrt.dll --fail-on memory,dlls\n"
         "      the report and the version of msvcrt.dll; exit 1 when memory or a\n"
         "      runtime DLL falls short\n"
         "  dumpconfig --json --output \\\\server\\reports\\{host}.json\n"
         "  dumpconfig merge \\\\server\\reports --requirements cad.json --html fleet.html\n"
         "      every machine's report to the share, then the fleet judged and shown\n"
         "      as a web page\n"
         "  dumpconfig --json --output \\\\server\\reports\\{host}\\{generated}.json\n"
         "  dumpconfig merge \\\\server\\reports --changes --tolerance 5%\n"
         "      every run kept, then what changed on each machine since its last run\n";
}

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  Line line;
  std::vector<std::string> errors;
  std::vector<std::string> unknown;  // named beside the help, too
  line.options.merge = !arguments.empty() && arguments[0] == "merge";
  line.options.diff = !arguments.empty() && arguments[0] == "diff";
  const unsigned command = line.options.merge ? kMerge : line.options.diff ? kDiff : kReport;
  for (std::size_t at = command == kReport ? 0 : 1; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument.size() < 2 || argument[0] != '-') {
      if (command != kReport) {
        line.options.paths.push_back(argument);
        continue;
      }
      if (argument == "merge" || argument == "diff") {
        errors.push_back(argument + " comes first: dumpconfig " + argument +
                         (argument == "merge" ? " PATH..." : " OLD NEW") + " [OPTION]...");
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
    if ((option->scope & command) == 0) {
      errors.push_back(command == kReport
                           ? name + " is for " + CommandsOf(option->scope) +
                                 ((option->scope & kStored) == kStored ? ", which read" : ", which reads") +
                                 " stored reports"
                           : name + " is for " + CommandsOf(option->scope) + ", not for " +
                                 CommandsOf(command));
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
  if ((command == kMerge && given.form->fleet == nullptr) ||
      (command == kDiff && given.form->diff == nullptr))
    errors.push_back(CommandsOf(command) + " writes " + Choices(FormNames(command)) + ", not " +
                     given.form->name);
  if (command != kReport && !given.output.empty()) {
    std::string unknown;
    for (const PatternPiece& piece : PatternPieces(given.output, unknown))
      if (piece.placeholder != Placeholder::None) {
        errors.push_back("--output of " + CommandsOf(command) +
                         " names one file: " + std::string(piece.text) + " is for the report of one machine");
        break;
      }
  }
  if (given.noHeader && given.form != FindForm("csv")) errors.push_back("--no-header is for --format csv");
  if (given.merge && given.paths.empty())
    errors.push_back("dumpconfig merge needs the files or folders of the reports to merge");
  if (given.diff && given.paths.size() != 2)
    errors.push_back("dumpconfig diff needs two reports, or two folders of one machine's reports: OLD NEW");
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
