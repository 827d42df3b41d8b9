// The user's default locale, put in force, and the Windows language settings.
#include <clocale>

#include "QORDumpConfig.h"
#include "QOREnvironmentNLSInformation.h"

// The setting form of setlocale: the user's default locale stays in force for every category.
QORUnicodeString QORDumpConfig::GetLocale() { return QORUnicodeString(std::setlocale(LC_ALL, "")); }

// The settings are asked for and not passed on.
void QORDumpConfig::MultiLanguage(int, int) {
  int systemLocale = 0;
  int userLocale = 0;
  int threadLocale = 0;
  int ansiCodePage = 0;
  unsigned short systemUILanguage = 0;
  unsigned short userUILanguage = 0;
  int oemCodePage = 0;
  QOREnvironmentNLSInformation::sGetWindowsInformation(systemLocale, userLocale, threadLocale, ansiCodePage,
                                                       systemUILanguage, userUILanguage, oemCodePage);
}
