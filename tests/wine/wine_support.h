// Helpers of the Wine suite: independent answers from inside Wine to cross-check the module with.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

namespace winetest {

// What a program printed on its standard output, and how it ended.
struct CommandOutput {
  bool Started = false;  // false when the program could not be started at all
  DWORD ExitCode = 0;
  std::string Text;  // standard output as the program wrote it (console code page)
};

// Runs a command line inside Wine, e.g. L"reg query HKLM\\Software" or L"cmd /c hostname",
// with CreateProcessW and a pipe for its standard output (standard error goes to ours, or into
// the same pipe with withErrors); waits for it to end. No shell is involved unless the command
// line names one.
CommandOutput RunCommand(const std::wstring& commandLine, bool withErrors = false);

// The contents of a file, read to its end; meant for host files through the Z: drive, e.g.
// L"Z:\\proc\\meminfo" (whose size is reported as 0). nullopt when it cannot be opened or read.
std::optional<std::string> ReadHostFile(const std::wstring& path);

// A value as `reg query "key" /v name` prints it, e.g. {"REG_DWORD", "0x98d"}.
struct RegistryValueText {
  std::string Type;
  std::string Data;
};
// nullopt when reg.exe fails or does not list the value.
std::optional<RegistryValueText> QueryRegistryValue(const std::wstring& key, const std::wstring& name);

// The number of a "Name:   value ..." line of /proc/meminfo-style text, e.g. MemTotal in kB.
std::optional<unsigned long long> ProcField(const std::string& text, const std::string& name);

// The sentinel pattern: the last error is set to a value no call produces before the call, so a
// test can tell whether the call set an error at all.
constexpr DWORD kSentinelError = 0xdeadbeef;
template <class Call>
DWORD LastErrorAfter(Call&& call) {
  SetLastError(kSentinelError);
  call();
  return GetLastError();
}

}  // namespace winetest
