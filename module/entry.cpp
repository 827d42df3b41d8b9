// The module entry point and the marker function.
#include "QORDumpConfig.h"
#include "core/module_instance.h"
#include "graphics/gl_window.h"

#ifdef _WIN32
#define QOR_ENTRY_EXPORT
#else
// The test bench has no loader to call the entry point; tests call it as the loader would.
#define QOR_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

// Unloaded by FreeLibrary (a null reserved argument), the module takes its window class with it,
// so the class never outlives its window procedure. At process exit nothing needs giving back.
extern "C" QOR_ENTRY_EXPORT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    qor::SetModuleInstance(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    qor::UnregisterGLWindowClass();
  }
  return TRUE;
}

extern "C" int KORVANE_YRT2_INTERNAL_QORDumpConfig(void) { return 1; }
