#include "report.h"

namespace dumpconfig {

std::string OneLine(const QORUnicodeString& text) {
  std::string line = text.ConvertToChar();
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

}  // namespace dumpconfig
