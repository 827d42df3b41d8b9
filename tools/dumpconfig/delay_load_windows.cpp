// The module and the window system's DLLs are loaded at the first call of one of their functions
// (cmake/delay_load.cmake): a merge or a diff never loads them. They are looked for in the
// program's folder and the system's alone, never in the current folder or on the PATH, where
// anyone might have put a DLL of the name. One that cannot be loaded, or that lacks a function
// (a module of another version beside the program), is told in one line, and the program ends
// with 2 as for a file it cannot read, before anything of the report is written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/dumpconfig/fleet/files.h"

// <delayimp.h> uses the Windows types without including them.
// clang-format off
#include "platform/win32.h"
#include <delayimp.h>
// clang-format on

namespace {

[[noreturn]] void Refuse(const std::string& what, DWORD error) {
  std::fprintf(stderr, "dumpconfig: %s: %s\n", what.c_str(), dumpconfig::SystemReason(error).c_str());
  std::fflush(stderr);
  // Not exit(): no static is destroyed in the middle of the call that needed the DLL.
  std::_Exit(2);
}

// Loads each DLL before the helper would, from the two folders.
FARPROC WINAPI Load(unsigned notice, PDelayLoadInfo load) {
  if (notice != dliNotePreLoadLibrary) return nullptr;
  HMODULE module = LoadLibraryExA(load->szDll, nullptr,
                                  LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) Refuse(std::string(load->szDll) + " cannot be loaded", GetLastError());
  return reinterpret_cast<FARPROC>(module);
}

// A DLL loaded that lacks a function the program calls.
FARPROC WINAPI CannotLoad(unsigned notice, PDelayLoadInfo load) {
  if (notice != dliFailGetProc) return nullptr;
  const std::string dll = load->szDll;
  if (load->dlp.fImportByName) Refuse(dll + " has no function " + load->dlp.szProcName, load->dwLastError);
  Refuse(dll + " has no function of ordinal " + std::to_string(load->dlp.dwOrdinal), load->dwLastError);
}

}  // namespace

// Declared by <delayimp.h> with C linkage; the helper calls the first before it loads a DLL,
// the second where it cannot find a function, before it raises its exception.
PfnDliHook __pfnDliNotifyHook2 = Load;
PfnDliHook __pfnDliFailureHook2 = CannotLoad;
