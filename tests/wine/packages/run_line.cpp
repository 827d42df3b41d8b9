// run_line "COMMAND LINE": starts the command line as it is written, as a scheduled task's action
// or a deployment tool starts a program (CreateProcessW, no shell), with this program's standard
// handles, waits for it and exits with its exit code; 255 when it could not start.
#include <cstdio>
#include <string>

#include "platform/scoped_handle.h"
#include "platform/win32.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: run_line \"COMMAND LINE\"\n", stderr);
    return 255;
  }
  std::wstring line = argv[1];  // CreateProcessW may write into the line it is given
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "run_line: CreateProcessW failed (error %lu)\n", GetLastError());
    return 255;
  }
  const qor::ScopedHandle thread(process.hThread);
  const qor::ScopedHandle held(process.hProcess);
  WaitForSingleObject(held.Get(), INFINITE);
  DWORD code = 255;
  GetExitCodeProcess(held.Get(), &code);
  return static_cast<int>(code);
}
