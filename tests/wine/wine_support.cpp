// Running commands and reading files inside Wine, for the Wine suite's independent answers.
#include "tests/wine/wine_support.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/scoped_handle.h"

namespace winetest {
namespace {

// Appends everything readable from a file or pipe until its end; false on a read error.
bool ReadToEnd(HANDLE source, std::string& text) {
  char buffer[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(source, buffer, sizeof(buffer), &got, nullptr))
      return GetLastError() == ERROR_BROKEN_PIPE;  // the writer has exited: the normal end of a pipe
    if (got == 0) return true;
    text.append(buffer, got);
  }
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

CommandOutput RunCommand(const std::wstring& commandLine, bool withErrors) {
  CommandOutput result;
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return result;
  qor::ScopedHandle reader(readEnd);
  qor::ScopedHandle writer(writeEnd);
  // Only the child's end is inherited, so the pipe ends when the child does.
  SetHandleInformation(reader.Get(), HANDLE_FLAG_INHERIT, 0);
  qor::ScopedHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                      OPEN_EXISTING, 0, nullptr));

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.Get();
  startup.hStdOutput = writer.Get();
  startup.hStdError = withErrors ? writer.Get() : GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line = commandLine;  // CreateProcessW may write into its command line
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return result;
  qor::ScopedHandle child(process.hProcess);
  qor::ScopedHandle childThread(process.hThread);
  writer.Reset();
  result.Started = true;

  ReadToEnd(reader.Get(), result.Text);
  WaitForSingleObject(child.Get(), INFINITE);
  GetExitCodeProcess(child.Get(), &result.ExitCode);
  return result;
}

std::optional<std::string> ReadHostFile(const std::wstring& path) {
  qor::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) return std::nullopt;
  std::string text;
  if (!ReadToEnd(file.Get(), text)) return std::nullopt;
  return text;
}

// reg.exe lists a value as "    name    REG_TYPE    data", four spaces between the columns.
std::optional<RegistryValueText> QueryRegistryValue(const std::wstring& key, const std::wstring& name) {
  CommandOutput output = RunCommand(L"reg query \"" + key + L"\" /v \"" + name + L"\"");
  if (!output.Started || output.ExitCode != 0) return std::nullopt;
  const std::string wanted = Narrow(name);
  const std::string separator = "    ";
  std::istringstream lines(output.Text);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(' ');
    size_t type = line.find(separator + "REG_", start);
    if (start == std::string::npos || type == std::string::npos) continue;
    if (!EqualsIgnoringCase(line.substr(start, type - start), wanted)) continue;
    type += separator.size();
    size_t data = line.find(separator, type);
    if (data == std::string::npos) return RegistryValueText{line.substr(type), ""};
    return RegistryValueText{line.substr(type, data - type), line.substr(data + separator.size())};
  }
  return std::nullopt;
}

std::optional<unsigned long long> ProcField(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
    const char* digits = line.c_str() + name.size() + 1;
    char* end = nullptr;
    unsigned long long value = std::strtoull(digits, &end, 10);
    if (end == digits) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace winetest
