// Where a report goes: to stdout, or to the file --output names (for this machine, by a
// pattern), written whole.
#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "tools/dumpconfig/cli/forms.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

// `pattern` (cli/output_pattern.h) with its placeholders filled: "{host}" by the host name,
// "{generated}" by the report's time as a file name may hold it ("20261226T021931Z"), "{date}" by
// its day ("2026-12-26"). A value comes from the machine, so it can only ever name a file:
// characters that would change the folder or that no file name may hold become "_", and so does
// a name of dots alone; a device name ("CON", "com1.corp") is followed by "_" ("CON_",
// "com1_.corp").
std::string OutputPath(std::string_view pattern, std::string_view host, DateTime generated);

// Makes the folders of `path` that the placeholders of `pattern` name, when missing: those above
// the first placeholder (the share) must exist. False after the one-line message on `err`.
bool MakeNamedFolders(std::string_view pattern, const std::string& path, std::ostream& err);

// Writes `text` to `path` whole or not at all. False after the one-line message "dumpconfig:
// cannot write PATH: the system's reason" on `err`.
bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err);

// Writes a report, whatever `write` puts out: to the file `path` whole or not at all, or, when
// `path` is empty, to `out` 64 KiB at a time with the form's line ends. False after
// WriteReportFile's message when the file cannot be written.
bool WriteOutput(LineEnds lineEnds, const std::string& path, std::ostream& out, std::ostream& err,
                 const std::function<void(std::ostream&)>& write);

// A stream that hands what is written to it on to `out` 64 KiB at a time: Windows writes every
// piece given to a standard output that is no file (a console, NUL) at once, which makes thousands
// of rows slow. A larger buffer saves few writes, and each of its pages costs a fault when first
// touched (a megabyte took most of a millisecond).
class ChunkedOutput : public std::streambuf {
 public:
  explicit ChunkedOutput(std::ostream& out);
  ~ChunkedOutput() override;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::ostream& _Out;
  std::string _Buffer;
};

}  // namespace dumpconfig
