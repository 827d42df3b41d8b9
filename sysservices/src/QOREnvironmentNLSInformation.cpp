#include "QOREnvironmentNLSInformation.h"

#include "platform/win32.h"

int QOREnvironmentNLSInformation::sGetWindowsInformation(int& systemLocale, int& userLocale,
                                                         int& threadLocale, int& ansiCodePage,
                                                         unsigned short& systemUILanguage,
                                                         unsigned short& userUILanguage, int& oemCodePage) {
  systemLocale = static_cast<int>(GetSystemDefaultLCID());
  userLocale = static_cast<int>(GetUserDefaultLCID());
  threadLocale = static_cast<int>(GetThreadLocale());
  ansiCodePage = static_cast<int>(GetACP());
  systemUILanguage = GetSystemDefaultUILanguage();
  userUILanguage = GetUserDefaultUILanguage();
  oemCodePage = static_cast<int>(GetOEMCP());
  return 0;
}
