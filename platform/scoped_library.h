// A library loaded with LoadLibraryW, given back with FreeLibrary: ScopedLibrary(LoadLibraryW(name)).
#pragma once

#include "platform/scoped.h"

namespace qor {

struct LibraryTraits : NullHandleTraits<HMODULE> {
  static void Free(HMODULE module) { FreeLibrary(module); }
};
using ScopedLibrary = Scoped<LibraryTraits>;

}  // namespace qor
