// The host name, from the library's system-information record.
#include "QORDumpConfig.h"
#include "QORSystemInfo.h"
#include "machine/buffer_text.h"

QORUnicodeString QORDumpConfig::GetHostName() {
  // The record with room to spare; zeroed, so a library that writes nothing gives "".
  union {
    QORSystemInfo info;
    char bytes[800];
  } record{};
  QORGetSystemInfo(&record.info);
  return QORUnicodeString(qor::TextIn(record.bytes).c_str());
}
