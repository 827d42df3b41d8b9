// QORRegistry: reads values of one registry key as 8-bit text.
#pragma once

#include "QX0BASEExport.h"

struct HKEY__;
typedef struct HKEY__* HKEY;

class QX0BASE_API QORRegistry {
 public:
  // Opens root\subkey for reading; a key that cannot be opened makes every read fail.
  QORRegistry(HKEY root, const char* subkey);
  ~QORRegistry();
  QORRegistry(const QORRegistry&) = delete;
  QORRegistry& operator=(const QORRegistry&) = delete;

  // Copies the value, zero-terminated, into buffer (size bytes) and returns non-zero; returns 0
  // and leaves buffer untouched when the value is missing, is not text or a number, or does
  // not fit with its terminator. Text is taken up to its first NUL within the stored bytes;
  // REG_DWORD values read as decimal text.
  long GetValueEx(const char* name, char* buffer, long size);

 private:
  HKEY _Key = nullptr;
};
