#include "QORSysEnv.h"

#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/win32.h"

void QORSysEnv::List(QORUnicodeString& listing, Value kind) {
  std::u16string text;
  if (WCHAR* block = GetEnvironmentStringsW()) {
    for (const char16_t* entry = qor::AsUtf16(block); *entry != 0;) {
      std::u16string line(entry);
      entry += line.size() + 1;
      std::size_t equals = line.find(u'=', 1);
      if (line[0] == u'=' || equals == std::u16string::npos) continue;
      if (kind == Names) line.resize(equals);
      if (kind == Values) line.erase(0, equals + 1);
      text += line;
      text += u'\n';
    }
    FreeEnvironmentStringsW(block);
  }
  std::vector<unsigned short> units(text.begin(), text.end());
  units.push_back(0);
  listing.BuildFromWChar(units.data());
}

QORSysEnvManager::QORSysEnvManager() : _Main(std::make_unique<QORSysEnv>()) {}

QORSysEnvManager::~QORSysEnvManager() = default;

QORSysEnv* QORSysEnvManager::GetMainEnv() { return _Main.get(); }
