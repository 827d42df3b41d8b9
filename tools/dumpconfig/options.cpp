#include "options.h"

#include <algorithm>
#include <functional>

#include "probe_list.h"
#include "text_encoding.h"

namespace dumpconfig {

const std::vector<CheckName> kChecks = {
    {"memory", "less physical memory than the module requires (255 MiB)"},
    {"processor", "the processor is not of the reference family or a later one"},
    {"opengl", "no OpenGL, or one older than the required version"},
    {"dlls", "a runtime DLL is missing, too old or dated too early"},
    {"network", "no network adapter gave a hardware address"},
};

namespace {

// What the parse found: the options, and the two that stop the program before its report.
struct Line {
  Options options;
  bool help = false;
  bool version = false;
};

// Takes an option's value into the line (a flag gets none); returns the one-line message of
// what is wrong with it, or an empty text.
using Take = std::function<std::string(Line&, const std::string&)>;

struct Option {
  std::string name;   // as typed: "--probe"
  std::string alias;  // a short form, or empty
  std::string value;  // the value as the help shows it ("FILE"); empty for a flag, which takes none
  std::string wants;  // what the value must be, for the message when it is missing
  std::string help;   // what the option does; "\n" starts a further line
  Take take;
};

Option Flag(std::string name, bool Options::*field, std::string help) {
  return {std::move(name), "", "", "", std::move(help), [field](Line& line, const std::string&) {
            line.options.*field = true;
            return std::string();
          }};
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
      if (std::find(choices.begin(), choices.end(), entry) == choices.end())
        return complaint + Quoted(entry) + " is not one of them";
      (line.options.*field).insert(entry);
      if (comma == std::string::npos) return std::string();
      start = comma + 1;
    }
  };
  return {std::move(name), "", item + "[," + item + "...]", std::move(wants), std::move(help),
          std::move(take)};
}

std::vector<std::string> CheckNames() {
  std::vector<std::string> names;
  for (const CheckName& check : kChecks) names.push_back(check.name);
  return names;
}

const std::vector<Option>& Table() {
  static const std::vector<Option> table = {
      Flag("--json", &Options::json, "the report as one JSON document (UTF-8)"),
      Flag("--env", &Options::environment, "list the environment variables, one a row"),
      {"--probe", "", "FILE", "a file name of the system directory, such as msvcrt.dll",
       "describe FILE of the system directory: a name such\nas msvcrt.dll, without a path; repeatable",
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
      Stop("--help", "-h", &Line::help, "show this help and exit"),
      Stop("--version", "", &Line::version, "show the version and exit"),
  };
  return table;
}

const Option* Find(const std::string& name) {
  for (const Option& option : Table())
    if (option.name == name || (!option.alias.empty() && option.alias == name)) return &option;
  return nullptr;
}

std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The option a mistyped name most likely meant: within two edits, or begun by it; else empty.
std::string NearestName(const std::string& typed) {
  std::string best;
  std::size_t bestDistance = 3;
  for (const Option& option : Table()) {
    std::size_t distance = Distance(typed, option.name);
    if (typed.size() >= 4 && option.name.compare(0, typed.size(), typed) == 0)
      distance = std::min<std::size_t>(distance, 2);
    if (distance < bestDistance) {
      best = option.name;
      bestDistance = distance;
    }
  }
  return best;
}

// The message about an argument that is no option, with the option it comes nearest to.
std::string Unknown(const std::string& what, const std::string& nearTo) {
  std::string near = NearestName(nearTo);
  return what + (near.empty() ? "" : " (did you mean " + near + "?)");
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
         "Usage: dumpconfig [OPTION]...\n\nOptions:\n";
  for (const auto& [typed, help] : rows) {
    std::string indent(2 + width + 2, ' ');
    std::string text = help;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      text.insert(at + 1, indent);
    out << "  " << typed << std::string(width - typed.size() + 2, ' ') << text << "\n";
  }
  std::size_t checkWidth = 0;
  for (const CheckName& check : kChecks) checkWidth = std::max(checkWidth, std::string(check.name).size());
  out << "\nChecks (--fail-on) and when each fails:\n";
  for (const CheckName& check : kChecks)
    out << "  " << check.name << std::string(checkWidth - std::string(check.name).size() + 2, ' ')
        << check.failsWhen << "\n";
  out << "\nExit codes:\n"
         "  0  the report was written and no check named by --fail-on failed\n"
         "  1  a check named by --fail-on failed\n"
         "  2  a usage error, told in one line; nothing else is written\n"
         "\nExample:\n"
         "  dumpconfig --probe msvcrt.dll --fail-on memory,dlls\n"
         "      the report and the version of msvcrt.dll; exit 1 when memory or a\n"
         "      runtime DLL falls short\n";
}

}  // namespace

std::optional<int> ParseOptions(const std::vector<std::string>& arguments, Options& options,
                                std::ostream& out, std::ostream& err) {
  Line line;
  std::vector<std::string> errors;
  std::vector<std::string> unknown;  // named beside the help, too
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    if (argument.size() < 2 || argument[0] != '-') {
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
