// The processor description with the number of processors.
#include "QORDumpConfig.h"
#include "QORSystemInfo.h"
#include "machine/buffer_text.h"

// The result is built to its full length, so a long description never loses its count.
QORUnicodeString QORDumpConfig::GetProcessorAndNb() {
  int count = 128;
  char description[256] = {};  // stays empty when the library writes nothing
  QORGetProcessorsInfo(description, sizeof(description), &count);
  std::string text = qor::TextIn(description) + "  ( x " + std::to_string(count) + ")";
  return QORUnicodeString(text.c_str());
}
