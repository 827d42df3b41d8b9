// QORGetSystemDirectory: the system directory as 8-bit text.
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/text.h"
#include "platform/win32.h"

int QORGetSystemDirectory(char* text, int size) {
  if (text == nullptr || size <= 0) return -1;
  qx0base::CopyText("", text, size);
  WCHAR directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return -1;
  std::u16string wide(qor::AsUtf16(directory), length);
  // A unit above 0xFF has no 8-bit form: Narrow would put '?' in its place, naming another path.
  for (char16_t unit : wide)
    if (unit > 0xFF) return -1;
  if (wide.size() >= static_cast<std::size_t>(size)) return -1;
  qx0base::CopyText(qor::Narrow(wide), text, size);
  return 0;
}
