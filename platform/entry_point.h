// An entry point of a library loaded at run time, as the function pointer type it is called by.
#pragma once

#include "platform/win32.h"

namespace qor {

// Null when the library is not loaded (GetProcAddress is not asked then: with a null module it
// would search the program itself) or does not export the name.
template <typename Entry>
Entry EntryPoint(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace qor
