// The language of the remediation texts: the user's default locale, or --lang.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

// The fleet manager's language of a Windows locale (LCID): "de_DE" for 0x0407; for a known
// language of another country the language alone ("de" for de-AT, 0x0C07); empty when unknown.
std::string LanguageOfLocale(int lcid);
// The language of the user's default locale, asked of the system.
std::string UserLanguage();
// A code as --lang takes it ("de_DE", "de-DE", "de"), written as the rules write it ("de_DE");
// none when it is not such a code or its language is none the fleet manager knows.
std::optional<std::string> NormalLanguage(std::string_view code);
// The languages the fleet manager knows, as the rules write them ("de_DE").
const std::vector<std::string>& KnownLanguages();

}  // namespace dumpconfig
