/* The reference DLLs against their minimum versions, or their minimum dates. */
#include <stdio.h>

#include "floor.h"
#include "json_writer.h"

static const struct {
  const char* name;
  const char* minimumVersion;
  DWORD minimumMS, minimumLS;
  const char* minimumDate;
  long long minimumSeconds;
} kReferences[] = {
    {"mfc42u.dll", "6.00.8267.0", 6u << 16, 8267u << 16, "873228520", 873228520},
    {"msvcp60.dll", "6.00.8168.0", 6u << 16, 8168u << 16, "0", 0},
    {"Msvcrt.dll", "6.00.8397.0", 6u << 16, 8397u << 16, "878591432", 878591432},
    {"psapi.dll", "5.00.2134.1", 5u << 16, 2134u << 16 | 1, "0", 0},
    {"Oleaut32.dll", "2.40.4522.0", 2u << 16 | 40, 4522u << 16, "0", 0},
};

void WriteRuntimeDlls(void) {
  const int count = sizeof(kReferences) / sizeof(kReferences[0]);
  JsonOpenObject("runtime_dlls");
  JsonInteger("reference_count", count);
  JsonOpenArray("dlls");
  for (int at = 0; at < count; ++at) {
    FileFacts file;
    ReadFileFacts(kReferences[at].name, 0, &file);
    char found[32] = "";
    int status = 1; /* none written */
    if (file.hasResource) {
      if (file.hasFixed) {
        status = kReferences[at].minimumMS > file.versionMS ? -1
                 : kReferences[at].minimumMS == file.versionMS && kReferences[at].minimumLS > file.versionLS
                     ? -2
                     : 0;
        snprintf(found, sizeof(found), "%i.%i.%i.%i", HIWORD(file.versionMS), LOWORD(file.versionMS),
                 HIWORD(file.versionLS), LOWORD(file.versionLS));
      }
    } else if (!file.dated) {
      status = -3;
    } else {
      /* The file time plus one day, against the minimum date. */
      long long seconds = file.lastWrite + 86400;
      if (seconds < kReferences[at].minimumSeconds) status = -3;
      snprintf(found, sizeof(found), "%lld", seconds);
    }
    JsonOpenObject(NULL);
    JsonText("name", kReferences[at].name);
    JsonText("minimum_version", kReferences[at].minimumVersion);
    JsonText("minimum_date", kReferences[at].minimumDate);
    JsonText("found", found);
    if (status == 1)
      JsonNull("status");
    else
      JsonInteger("status", status);
    JsonClose();
  }
  JsonClose();
  JsonClose();
}
