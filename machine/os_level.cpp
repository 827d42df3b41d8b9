// The operating-system level text of the library.
#include "QORDumpConfig.h"
#include "QORSystemInfo.h"
#include "machine/buffer_text.h"

QORUnicodeString QORDumpConfig::GetOsLevel() {
  char level[256] = {};  // zeroed, so a library that writes nothing gives ""
  QORGetOSLevel(level, sizeof(level));
  return QORUnicodeString(qor::TextIn(level).c_str());
}
