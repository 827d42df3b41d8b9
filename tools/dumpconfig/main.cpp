// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "tools/dumpconfig/cli/options.h"
#include "tools/dumpconfig/command/run.h"
#include "tools/dumpconfig/fleet/diff.h"
#include "tools/dumpconfig/fleet/merge.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace {

// The program after its command line, whose arguments are UTF-8.
int Run(const std::vector<std::string>& arguments) {
  // The report goes out in a few large writes: on a console or a character device stdout is
  // unbuffered, which would make every character a write of its own.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  dumpconfig::Options options;
  if (auto exitCode = dumpconfig::ParseOptions(arguments, options, std::cout, std::cerr)) return *exitCode;

  if (options.merge) return dumpconfig::RunMerge(options, std::cout, std::cerr);
  if (options.diff) return dumpconfig::RunDiff(options, std::cout, std::cerr);
  return dumpconfig::RunReport(options, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// Windows hands the arguments over in UTF-16; through main they would pass the 8-bit code page,
// which changes every character it lacks.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int at = 1; at < argc; ++at) {
    std::u16string argument;
    for (const wchar_t* unit = argv[at]; *unit != 0; ++unit) argument.push_back(static_cast<char16_t>(*unit));
    arguments.push_back(dumpconfig::Utf16ToUtf8(argument));
  }
  return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
