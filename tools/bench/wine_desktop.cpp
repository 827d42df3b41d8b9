#include "wine_desktop.h"

#include "platform/win32.h"

namespace bench {

namespace {

constexpr DWORD kPatienceMs = 10000;

qor::ScopedHandle InheritableEvent() {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return qor::ScopedHandle(CreateEventW(&inheritable, TRUE, FALSE, nullptr));
}

// A running desktop process, opened for waiting; an invalid handle when there is none.
qor::ScopedHandle DesktopProcess() {
  qor::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!snapshot.IsValid() || !Process32FirstW(snapshot.Get(), &entry)) return qor::ScopedHandle();
  do {
    if (_wcsicmp(entry.szExeFile, L"explorer.exe") == 0)
      if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID))
        return qor::ScopedHandle(process);
  } while (Process32NextW(snapshot.Get(), &entry));
  return qor::ScopedHandle();
}

}  // namespace

DesktopHolder::DesktopHolder(const std::wstring& folder)
    : _Ready(InheritableEvent()), _Release(InheritableEvent()) {
  std::wstring line = L"\"" + folder + L"bench_desktop.exe\" " +
                      std::to_wstring(reinterpret_cast<ULONG_PTR>(_Ready.Get())) + L" " +
                      std::to_wstring(reinterpret_cast<ULONG_PTR>(_Release.Get()));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!_Ready.IsValid() || !_Release.IsValid() ||
      !CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return;
  CloseHandle(process.hThread);
  _Process = qor::ScopedHandle(process.hProcess);
  HANDLE either[] = {_Ready.Get(), _Process.Get()};
  _Holding = WaitForMultipleObjects(2, either, FALSE, kPatienceMs) == WAIT_OBJECT_0;
}

DesktopHolder::~DesktopHolder() {
  if (!_Process.IsValid()) return;
  SetEvent(_Release.Get());
  WaitForSingleObject(_Process.Get(), kPatienceMs);
}

bool WaitForDesktopToEnd() {
  for (qor::ScopedHandle desktop; (desktop = DesktopProcess()).IsValid();)
    if (WaitForSingleObject(desktop.Get(), kPatienceMs) != WAIT_OBJECT_0) return false;
  return true;
}

}  // namespace bench
