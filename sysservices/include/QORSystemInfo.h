// The machine-information functions of QX0BASE. Each returns 0 on success and -1 on failure.
#pragma once

#include "QX0BASEExport.h"

// What QORGetSystemInfo writes: 792 bytes, the host name first.
struct QORSystemInfo {
  char HostName[256];     // DNS host name, as `hostname` prints it
  char DomainName[256];   // DNS domain, empty when none
  char NetBIOSName[256];  // NetBIOS computer name
  int ProcessorArchitecture;
  int ProcessorCount;  // logical processors
  int ProcessorLevel;
  int ProcessorRevision;
  int PageSize;
  int Reserved;
};
static_assert(sizeof(QORSystemInfo) == 792, "QORSystemInfo is a 792-byte record");

// What QORGetFileInfo writes: six 8-byte slots, times in seconds since 1970 UTC.
struct QORFileInfo {
  long long Size;
  long long Attributes;
  long long CreationTime;
  long long LastAccessTime;
  long long LastWriteTime;  // the fifth slot
  long long Reserved;
};
static_assert(sizeof(QORFileInfo) == 48, "QORFileInfo is a 48-byte record");
// The bit of QORFileInfo::Attributes that marks a directory (the system's own value).
constexpr long long QORFileAttributeDirectory = 0x10;

// Names of the machine and its processor. Texts are zero-terminated and cut to fit.
QX0BASE_API int QORGetSystemInfo(QORSystemInfo* info);
// Describes a file by its 8-bit path (each byte one UTF-16 code unit); -1 when it cannot.
QX0BASE_API int QORGetFileInfo(const char* path, QORFileInfo* info);
// The system directory as the system names it (no final "\" but for a root), in 8-bit text
// (Latin-1: each character one UTF-16 unit); -1, with an empty text, when it cannot be
// obtained, holds a character above U+00FF or does not fit `size` with its terminator.
QX0BASE_API int QORGetSystemDirectory(char* text, int size);
// "Windows NT <major>.<minor> Build <build>", then " <service pack>" when there is one; the
// true version (RtlGetVersion), not the one GetVersionExW may report to the process.
QX0BASE_API int QORGetOSLevel(char* text, int size);
// The first processor's name (ProcessorNameString, blanks trimmed; empty when unknown) and the
// number of logical processors; `count` is only written.
QX0BASE_API int QORGetProcessorsInfo(char* description, int size, int* count);
// Totals and free amounts of GlobalMemoryStatusEx, in bytes: ullTotalPhys, ullTotalVirtual,
// ullTotalPageFile, ullAvailPhys, ullAvailVirtual, ullAvailPageFile, and the memory load in
// percent. Null outputs are skipped; nothing is written when the status cannot be read.
QX0BASE_API int QORGetMemoryInfo(long long* physical, long long* virtualMemory, long long* paging,
                                 long long* availablePhysical, long long* availableVirtual,
                                 long long* availablePaging, int* load);
