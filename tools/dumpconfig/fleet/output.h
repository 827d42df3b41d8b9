// Where a report goes: to stdout, or to the file --output names (for this machine, by a
// pattern), written whole.
#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "tools/dumpconfig/cli/forms.h"

namespace dumpconfig {

// `pattern` with every "{host}" replaced by the host name. The host name comes from the machine,
// so it can only ever name a file: characters that would change the folder or that no file name
// may hold become "_", and so does a name of dots alone; a device name ("CON", "com1.corp") is
// followed by "_" ("CON_", "com1_.corp").
std::string OutputPath(std::string_view pattern, std::string_view host);

// Writes `text` to `path` whole or not at all. False after the one-line message "dumpconfig:
// cannot write PATH: the system's reason" on `err`.
bool WriteReportFile(const std::string& path, const std::string& text, std::ostream& err);

// Writes a report, whatever `write` puts out: to the file `path` whole or not at all, or, when
// `path` is empty, to `out` a megabyte at a time with the form's line ends. False after
// WriteReportFile's message when the file cannot be written.
bool WriteOutput(LineEnds lineEnds, const std::string& path, std::ostream& out, std::ostream& err,
                 const std::function<void(std::ostream&)>& write);

// A stream that hands what is written to it on to `out` a megabyte at a time: Windows writes every
// piece given to a standard output that is no file (a console, NUL) at once, which makes thousands
// of rows slow.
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
