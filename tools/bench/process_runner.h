// Whole processes started from the bench with CreateProcessW and waited for.
#pragma once

#include <optional>
#include <string>

namespace bench {

// Runs one command line with its output thrown away, as a script that keeps only the file it
// writes would; returns its exit code, or -1 when it could not be started.
long RunToEnd(const std::wstring& command);

// Runs one command line and gives what it wrote to stdout; none when it could not be started.
std::optional<std::string> RunForOutput(const std::wstring& command);

}  // namespace bench
