/* bench_floor: the facts of dumpconfig --json gathered with plain Win32 calls, in C, with no
   module and no C++ runtime: the least a process can do to report them. Each section writes
   itself into the JSON document. */
#pragma once

#include <stddef.h>

#include "platform/win32.h"

void WriteMemory(void);
void WriteProcessor(void);
void WriteSystem(void);
/* Display mode, video adapter and display driver. */
void WriteDisplay(void);
void WriteOpenGL(void);
/* The reference DLLs, and the file section of their findings. */
void WriteRuntimeDlls(void);
void WriteNetwork(void);
/* Inventory: drives, firmware, TPM. */
void WriteDrives(void);
void WriteFirmware(void);
void WriteTpm(void);
void WriteEnvironment(void);
/* The inventory's system families: the OS release, the processor's cores (inside the processor
   section), the monitors, the runtimes and a pending reboot. */
void WriteOsRelease(void);
void WriteCores(void);
void WriteMonitors(void);
void WriteRuntimes(void);
void WriteReboot(void);

/* The low byte of each UTF-16 unit of a text ending at its first NUL or after `units`, into a
   zero-terminated 8-bit buffer of `size` bytes (cut to fit); a unit above 0xFF becomes '?'. */
void Narrow(const WCHAR* text, size_t units, char* out, size_t size);

/* What the version probe and the DLL check find of one file of the system directory. */
typedef struct {
  int hasResource; /* the file reports version data */
  int read;        /* and it was read */
  char productVersion[256];
  char fileVersion[256];
  int hasFixed; /* the root block holds a fixed file version */
  DWORD versionMS, versionLS;
  int dated;           /* the file time is known */
  long long lastWrite; /* seconds since 1970 */
} FileFacts;

/* Fills `facts` (zeroed first) for the file of the 8-bit name: its version resource and its time;
   with `texts` zero the two version texts are not asked for. */
void ReadFileFacts(const char* name, int texts, FileFacts* facts);
