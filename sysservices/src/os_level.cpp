// QORGetOSLevel: the true Windows version as text.
#include <cstdio>
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/text.h"
#include "platform/true_version.h"
#include "platform/win32.h"

int QORGetOSLevel(char* text, int size) {
  if (text == nullptr || size <= 0) return -1;
  RTL_OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  DWORD error = 0;
  if (qor::ReadTrueVersion(&info, &error) != nullptr &&
      !GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
    qx0base::CopyText("", text, size);
    return -1;
  }
  std::size_t servicePackUnits = 0;
  while (servicePackUnits < 128 && info.szCSDVersion[servicePackUnits] != 0) ++servicePackUnits;
  const std::string servicePack =
      qor::Narrow(std::u16string_view(qor::AsUtf16(info.szCSDVersion), servicePackUnits));
  char level[96 + 1 + 128 + 1];  // the numbers, a blank and the service pack
  std::snprintf(
      level, sizeof(level), "Windows NT %lu.%lu Build %lu%s%s",
      static_cast<unsigned long>(info.dwMajorVersion), static_cast<unsigned long>(info.dwMinorVersion),
      static_cast<unsigned long>(info.dwBuildNumber), servicePack.empty() ? "" : " ", servicePack.c_str());
  qx0base::CopyText(level, text, size);
  return 0;
}
