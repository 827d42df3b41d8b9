#include "process_runner.h"

#include "platform/scoped_handle.h"
#include "platform/win32.h"

namespace bench {

namespace {

qor::ScopedHandle Inheritable(const WCHAR* path, DWORD access, DWORD disposition, DWORD flags = 0) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return qor::ScopedHandle(CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                       disposition, flags, nullptr));
}

// Stdin and stderr go to NUL, stdout to `output`.
long Run(const std::wstring& command, HANDLE output) {
  qor::ScopedHandle nul = Inheritable(L"NUL", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdError = nul.Get();
  startup.hStdOutput = output != nullptr ? output : nul.Get();
  PROCESS_INFORMATION process{};
  std::wstring line = command;  // CreateProcessW may write into the command line
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  qor::ScopedHandle processHandle(process.hProcess);
  qor::ScopedHandle threadHandle(process.hThread);
  WaitForSingleObject(processHandle.Get(), INFINITE);
  DWORD exitCode = 0;
  GetExitCodeProcess(processHandle.Get(), &exitCode);
  return static_cast<long>(exitCode);
}

}  // namespace

long RunToEnd(const std::wstring& command) { return Run(command, nullptr); }

std::optional<std::string> RunForOutput(const std::wstring& command) {
  WCHAR folder[MAX_PATH], path[MAX_PATH];
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"qor", 0, path) == 0)
    return std::nullopt;
  std::optional<std::string> text;
  {
    qor::ScopedHandle file = Inheritable(path, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    if (file.IsValid() && Run(command, file.Get()) != -1) {
      text.emplace();
      SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
      char buffer[4096];
      DWORD read = 0;
      while (ReadFile(file.Get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text->append(buffer, read);
    }
  }
  DeleteFileW(path);
  return text;
}

}  // namespace bench
