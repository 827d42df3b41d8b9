// Registry values of the network cards' keys read as UTF-16 text, bounded by the bytes read.
#pragma once

#include "QORUnicodeString.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace qor {

// Reads a value of any type into a 1024-byte buffer and takes its text up to the first NUL or
// the end of the bytes read, whichever comes first; an odd last byte is no whole unit and is
// dropped. Registry text need not be terminated, so nothing past the byte count is looked at.
// False, with the text empty, when the read fails (a value longer than the buffer included).
bool ReadTextValue(HKEY key, const WCHAR* name, WideText& text);

// The text as a QORUnicodeString.
QORUnicodeString ToUnicodeString(const WideText& text);

}  // namespace qor
