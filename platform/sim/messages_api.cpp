// FormatMessageW, wsprintfW and MessageBoxW of the simulated machine.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/messages.h"

using sim::Call;
using sim::Machine;

namespace {

bool HasInserts(const std::u16string& text) {
  for (std::size_t at = 0; at + 1 < text.size(); ++at)
    if (text[at] == u'%' && text[at + 1] >= u'1' && text[at + 1] <= u'9') return true;
  return false;
}

}  // namespace

// Only system messages are served. With FORMAT_MESSAGE_IGNORE_INSERTS the text comes back as
// stored; without it a text with inserts needs arguments, and a call without any is counted
// and fails rather than read what was never passed.
DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPWSTR buffer, DWORD size,
                            va_list* arguments) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::FormatMessageW, &error)) return 0;
  sim::Messages& messages = Machine::Current().messages();
  auto found = messages.systemTexts.find(messageId);
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || found == messages.systemTexts.end()) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const std::u16string& text = found->second;
  if ((flags & FORMAT_MESSAGE_IGNORE_INSERTS) == 0 && HasInserts(text)) {
    if (arguments == nullptr) ++messages.insertsWithoutArguments;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (buffer == nullptr || size < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(text.size());
}

// The conversions %d, %i, %u, %x, %X, %c, %s (UTF-16) and %%, without flags or widths.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  sim::Answering answering;
  constexpr std::size_t kLimit = 1024;
  std::u16string out;
  va_list arguments;
  va_start(arguments, format);
  for (const WCHAR* at = format; *at != 0; ++at) {
    if (*at != u'%' || at[1] == 0) {
      out.push_back(*at);
      continue;
    }
    char number[32] = "";
    switch (*++at) {
      case u'd':
      case u'i':
        std::snprintf(number, sizeof(number), "%d", va_arg(arguments, int));
        break;
      case u'u':
        std::snprintf(number, sizeof(number), "%u", va_arg(arguments, unsigned));
        break;
      case u'x':
        std::snprintf(number, sizeof(number), "%x", va_arg(arguments, unsigned));
        break;
      case u'X':
        std::snprintf(number, sizeof(number), "%X", va_arg(arguments, unsigned));
        break;
      case u'c':
        out.push_back(static_cast<char16_t>(va_arg(arguments, int)));
        break;
      case u's': {
        const WCHAR* text = va_arg(arguments, const WCHAR*);
        out += text == nullptr ? u"(null)" : text;
        break;
      }
      default:
        out.push_back(*at);
        break;
    }
    out += sim::Widen(number);
  }
  va_end(arguments);
  if (out.size() > kLimit - 1) out.resize(kLimit - 1);
  std::memcpy(buffer, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
  return static_cast<int>(out.size());
}

// Recorded instead of shown, and answered as if the user pressed OK.
int WINAPI MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT style) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::MessageBoxW, &error)) return 0;
  Machine::Current().messages().boxes.push_back(
      sim::MessageBox{text == nullptr ? u"" : text, caption == nullptr ? u"Error" : caption, style});
  return IDOK;
}
