#include "QORSysEnv.h"

#include <string>
#include <vector>

#include "platform/scoped.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {
// The block is given back however the listing ends, running out of memory included.
struct EnvironmentBlockTraits : qor::NullHandleTraits<WCHAR*> {
  static void Free(WCHAR* block) { FreeEnvironmentStringsW(block); }
};
using EnvironmentBlock = qor::Scoped<EnvironmentBlockTraits>;
}  // namespace

void QORSysEnv::List(QORUnicodeString& listing, Value kind) {
  std::u16string text;
  if (EnvironmentBlock block(GetEnvironmentStringsW()); block.IsValid()) {
    for (const char16_t* entry = qor::AsUtf16(block.Get()); *entry != 0;) {
      std::u16string line(entry);
      entry += line.size() + 1;
      std::size_t equals = line.find(u'=', 1);
      if (line[0] == u'=' || equals == std::u16string::npos) continue;
      if (kind == Names) line.resize(equals);
      if (kind == Values) line.erase(0, equals + 1);
      text += line;
      text += u'\n';
    }
  }
  std::vector<unsigned short> units(text.begin(), text.end());
  units.push_back(0);
  listing.BuildFromWChar(units.data());
}

QORSysEnvManager::QORSysEnvManager() : _Main(std::make_unique<QORSysEnv>()) {}

QORSysEnvManager::~QORSysEnvManager() = default;

QORSysEnv* QORSysEnvManager::GetMainEnv() { return _Main.get(); }
