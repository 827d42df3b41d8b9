// QOREnvironmentNLSInformation: the Windows language settings of the machine and the user.
#pragma once

#include "QX0BASEExport.h"

class QX0BASE_API QOREnvironmentNLSInformation {
 public:
  // Fills, in order: the system default locale, the user default locale, the thread locale
  // (LCIDs), the ANSI code page, the system and user default UI languages (LANGIDs) and the
  // OEM code page. Returns 0.
  static int sGetWindowsInformation(int& systemLocale, int& userLocale, int& threadLocale, int& ansiCodePage,
                                    unsigned short& systemUILanguage, unsigned short& userUILanguage,
                                    int& oemCodePage);
};
