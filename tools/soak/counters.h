// The counters of this process that Wine really fills, read alike by the soak of the module and
// by its control, and printed as one line for scripts/soak.
#pragma once

#include <cstdio>

namespace soak {

struct Counters {
  long long systemHandles = -1;        // this process's entries of the system handle table; -1 unreadable
  unsigned long long freshHandle = 0;  // the value a handle opened now receives
  unsigned long long pagefileBytes = 0;  // moves in steps of some 100 KiB under Wine
  unsigned long long heapBytes = 0;      // in use in the process heaps, summed by walking them
  unsigned long long privateBytes = 0;  // a stub under Wine 8 (0)
  long threadWindows = 0;               // top-level windows of this thread
  long gdiObjects = 0;                  // found by GetObjectType over the handle range
  unsigned long guiGdi = 0;             // GetGuiResources, a stub under Wine 8 (0)
  unsigned long guiUser = 0;
};

Counters Read();

// "counters round=N handles=... fresh=... pagefile=... heap=... private=... windows=... gdi=...
// gui_gdi=... gui_user=..."
void Print(std::FILE* out, long round, const Counters& counters);

}  // namespace soak
