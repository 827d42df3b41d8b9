// The simulated machine's system facts: memory, processor, names, environment, versions and
// language settings. Tests set the fields directly.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sim/win32/system.h"

namespace sim {

struct OsVersion {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
  DWORD platform = VER_PLATFORM_WIN32_NT;
  std::u16string servicePack;
};

struct LanguageSettings {
  LCID systemLocale = 0x0409;
  LCID userLocale = 0x0409;
  LCID threadLocale = 0x0409;
  LANGID systemUILanguage = 0x0409;
  LANGID userUILanguage = 0x0409;
  UINT ansiCodePage = 1252;
  UINT oemCodePage = 437;
};

struct System {
  System();

  MEMORYSTATUSEX memory{};
  SYSTEM_INFO info{};
  std::map<COMPUTER_NAME_FORMAT, std::u16string> computerNames;
  // "NAME=value" entries, in the order the environment block lists them.
  std::vector<std::u16string> environment;
  // What RtlGetVersion reports, and what GetVersionExW reports (it may hide the true version).
  OsVersion trueVersion;
  OsVersion reportedVersion;
  LanguageSettings language;
};

}  // namespace sim
