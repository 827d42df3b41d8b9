/* The reference DLLs against their minimum versions, or their minimum dates; then the file
   section: each DLL's version and time. */
#include <stdio.h>

#include "floor.h"
#include "json_writer.h"

static const struct {
  const char* name;
  const char* minimumVersion;
  DWORD minimumMS, minimumLS;
  long long minimumDate;
} kReferences[] = {
    {"mfc42u.dll", "6.00.8267.0", 6u << 16, 8267u << 16, 873228520},
    {"msvcp60.dll", "6.00.8168.0", 6u << 16, 8168u << 16, 0},
    {"Msvcrt.dll", "6.00.8397.0", 6u << 16, 8397u << 16, 878591432},
    {"psapi.dll", "5.00.2134.1", 5u << 16, 2134u << 16 | 1, 0},
    {"Oleaut32.dll", "2.40.4522.0", 2u << 16 | 40, 4522u << 16, 0},
};
#define REFERENCE_COUNT (sizeof(kReferences) / sizeof(kReferences[0]))

/* No verdict: the status the check leaves unwritten. */
#define NO_VERDICT 1

/* The check's verdict on one DLL, and the version it found. */
static int Judge(int at, const FileFacts* file, char* found, size_t size) {
  if (file->hasResource) {
    if (!file->hasFixed) return NO_VERDICT;
    snprintf(found, size, "%i.%i.%i.%i", HIWORD(file->versionMS), LOWORD(file->versionMS),
             HIWORD(file->versionLS), LOWORD(file->versionLS));
    if (kReferences[at].minimumMS > file->versionMS) return -1;
    if (kReferences[at].minimumMS == file->versionMS && kReferences[at].minimumLS > file->versionLS)
      return -2;
    return 0;
  }
  if (!file->dated) return -3;
  /* The file time plus one day, against the minimum date. */
  return file->lastWrite + 86400 < kReferences[at].minimumDate ? -3 : NO_VERDICT;
}

void WriteRuntimeDlls(void) {
  FileFacts files[REFERENCE_COUNT];
  char found[REFERENCE_COUNT][32];
  JsonOpenObject("runtime_dlls");
  JsonInteger("reference_count", REFERENCE_COUNT);
  JsonOpenArray("dlls");
  for (size_t at = 0; at < REFERENCE_COUNT; ++at) {
    ReadFileFacts(kReferences[at].name, 0, &files[at]);
    found[at][0] = 0;
    const int status = Judge((int)at, &files[at], found[at], sizeof(found[at]));
    JsonOpenObject(NULL);
    JsonText("name", kReferences[at].name);
    JsonText("minimum_version", kReferences[at].minimumVersion);
    JsonMoment("minimum_date", 1, kReferences[at].minimumDate);
    JsonTextOrNull("found", found[at]);
    JsonMoment("found_date", !files[at].hasResource && files[at].dated, files[at].lastWrite);
    if (status == NO_VERDICT)
      JsonNull("status");
    else
      JsonInteger("status", status);
    JsonClose();
  }
  JsonClose();
  JsonClose();

  JsonOpenArray("file");
  for (size_t at = 0; at < REFERENCE_COUNT; ++at) {
    JsonOpenObject(NULL);
    JsonText("name", kReferences[at].name);
    JsonTextOrNull("version", found[at]);
    JsonMoment("date", files[at].dated, files[at].lastWrite);
    JsonClose();
  }
  JsonClose();
}
