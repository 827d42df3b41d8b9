#include "tools/dumpconfig/rules/language.h"

#include <algorithm>
#include <cctype>

#include "QOREnvironmentNLSInformation.h"

namespace dumpconfig {

namespace {
// The locales of the languages the fleet manager knows.
constexpr struct {
  int lcid;
  const char* language;
} kLocales[] = {
    {0x0405, "cs_CZ"}, {0x0406, "da_DK"}, {0x0407, "de_DE"}, {0x0408, "el_GR"}, {0x0409, "en_US"},
    {0x0C0A, "es_ES"}, {0x040B, "fi_FI"}, {0x040C, "fr_FR"}, {0x040E, "hu_HU"}, {0x0410, "it_IT"},
    {0x0411, "ja_JP"}, {0x0412, "ko_KR"}, {0x0414, "nb_NO"}, {0x0413, "nl_NL"}, {0x0415, "pl_PL"},
    {0x0416, "pt_BR"}, {0x0418, "ro_RO"}, {0x0419, "ru_RU"}, {0x041D, "sv_SE"}, {0x041F, "tr_TR"},
    {0x0804, "zh_CN"}, {0x0404, "zh_TW"},
};
// The primary language of a locale: its low ten bits.
constexpr int kPrimaryLanguage = 0x3FF;
}  // namespace

std::string LanguageOfLocale(int lcid) {
  for (const auto& locale : kLocales)
    if (locale.lcid == lcid) return locale.language;
  for (const auto& locale : kLocales)
    if ((locale.lcid & kPrimaryLanguage) == (lcid & kPrimaryLanguage)) return std::string(locale.language, 2);
  return "";
}

std::string UserLanguage() {
  int systemLocale = 0, userLocale = 0, threadLocale = 0, ansiCodePage = 0, oemCodePage = 0;
  unsigned short systemUILanguage = 0, userUILanguage = 0;
  QOREnvironmentNLSInformation::sGetWindowsInformation(systemLocale, userLocale, threadLocale, ansiCodePage,
                                                       systemUILanguage, userUILanguage, oemCodePage);
  return LanguageOfLocale(userLocale);
}

std::optional<std::string> NormalLanguage(std::string_view code) {
  const std::size_t separator = code.find_first_of("_-");
  const std::string_view language = code.substr(0, separator);
  const std::string_view country = separator == std::string_view::npos ? "" : code.substr(separator + 1);
  auto letters = [](std::string_view text, std::size_t size) {
    if (text.size() != size) return false;
    for (char c : text)
      if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    return true;
  };
  if (!letters(language, 2) || (separator != std::string_view::npos && !letters(country, 2)))
    return std::nullopt;
  std::string normal;
  for (char c : language) normal.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (std::none_of(std::begin(kLocales), std::end(kLocales),
                   [&](const auto& locale) { return std::string_view(locale.language, 2) == normal; }))
    return std::nullopt;
  if (!country.empty()) normal.push_back('_');
  for (char c : country) normal.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return normal;
}

const std::vector<std::string>& KnownLanguages() {
  static const std::vector<std::string> languages = [] {
    std::vector<std::string> names;
    for (const auto& locale : kLocales) names.push_back(locale.language);
    return names;
  }();
  return languages;
}

}  // namespace dumpconfig
