// The instance handle the module's entry point received: the module's own, not the process's.
#pragma once

#include "platform/win32.h"

namespace qor {

HINSTANCE ModuleInstance();
// For the entry point, when the module is loaded.
void SetModuleInstance(HINSTANCE instance);

}  // namespace qor
