// QORGetOSLevel: the true Windows version as text.
#include <cstdio>
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {
// NTSTATUS is a LONG; 0 is success.
using RtlGetVersionFunction = LONG(NTAPI*)(PRTL_OSVERSIONINFOW);

// RtlGetVersion tells the truth where GetVersionExW reports what the program's manifest
// allows; ntdll is always loaded, so no reference is taken.
bool TrueVersion(RTL_OSVERSIONINFOW* info) {
  HMODULE ntdll = GetModuleHandleW(QOR_W("ntdll.dll"));
  if (ntdll == nullptr) return false;
  auto query = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  return query != nullptr && query(info) == 0;
}
}  // namespace

int QORGetOSLevel(char* text, int size) {
  if (text == nullptr || size <= 0) return -1;
  RTL_OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!TrueVersion(&info) && !GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
    qx0base::CopyText("", text, size);
    return -1;
  }
  char numbers[96];
  std::snprintf(numbers, sizeof(numbers), "Windows NT %lu.%lu Build %lu",
                static_cast<unsigned long>(info.dwMajorVersion),
                static_cast<unsigned long>(info.dwMinorVersion),
                static_cast<unsigned long>(info.dwBuildNumber));
  std::string level = numbers;
  std::u16string servicePack;
  for (std::size_t i = 0; i < 128 && info.szCSDVersion[i] != 0; ++i)
    servicePack.push_back(static_cast<char16_t>(info.szCSDVersion[i]));
  if (!servicePack.empty()) level += " " + qor::Narrow(servicePack);
  qx0base::CopyText(level, text, size);
  return 0;
}
