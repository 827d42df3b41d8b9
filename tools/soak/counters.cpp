#include "counters.h"

#include <algorithm>
#include <vector>

// psapi.h needs the platform's types before it.
// clang-format off
#include "platform/win32.h"
#include <psapi.h>
// clang-format on

namespace soak {

namespace {

// NtQuerySystemInformation's SystemHandleInformation, declared here from its documented layout.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct HandleEntry {
  USHORT UniqueProcessId;
  USHORT CreatorBackTraceIndex;
  UCHAR ObjectTypeIndex;
  UCHAR HandleAttributes;
  USHORT HandleValue;
  PVOID Object;
  ULONG GrantedAccess;
};

struct HandleTable {
  ULONG NumberOfHandles;
  HandleEntry Handles[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

long long SystemHandles() {
  static const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  static std::vector<BYTE> buffer(1 << 20);
  for (;;) {
    ULONG needed = 0;
    LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(std::max<std::size_t>(buffer.size() * 2, needed));
      continue;
    }
    if (status != 0) return -1;
    const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
    const USHORT self = static_cast<USHORT>(GetCurrentProcessId());
    long long count = 0;
    for (ULONG at = 0; at < table->NumberOfHandles; ++at)
      if (table->Handles[at].UniqueProcessId == self) ++count;
    return count;
  }
}

unsigned long long FreshHandle() {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  auto value = reinterpret_cast<unsigned long long>(event);
  CloseHandle(event);
  return value;
}

// Every block in use in every heap of the process: what the C runtime's allocations, the
// module's working blocks and the system's own bookkeeping hold, to the byte, where the page
// file moves in steps.
unsigned long long HeapBytes() {
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 8);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  unsigned long long bytes = 0;
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap)) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry))
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += entry.cbData;
    HeapUnlock(heap);
  }
  return bytes;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<long*>(count);
  return TRUE;
}

// Under Wine a GDI handle's low 16 bits index its table and GetObjectType accepts the index.
long GdiObjects() {
  long count = 0;
  for (ULONG_PTR index = 1; index <= 0xFFFF; ++index)
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  return count;
}

}  // namespace

Counters Read() {
  Counters counters;
  counters.systemHandles = SystemHandles();
  counters.freshHandle = FreshHandle();
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                           sizeof(memory))) {
    counters.pagefileBytes = memory.PagefileUsage;
    counters.privateBytes = memory.PrivateUsage;
  }
  counters.heapBytes = HeapBytes();
  EnumThreadWindows(GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&counters.threadWindows));
  counters.gdiObjects = GdiObjects();
  counters.guiGdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  counters.guiUser = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  return counters;
}

void Print(std::FILE* out, long round, const Counters& counters) {
  std::fprintf(out,
               "counters round=%ld handles=%lld fresh=%llu pagefile=%llu heap=%llu private=%llu windows=%ld "
               "gdi=%ld gui_gdi=%lu gui_user=%lu\n",
               round, counters.systemHandles, counters.freshHandle, counters.pagefileBytes, counters.heapBytes,
               counters.privateBytes, counters.threadWindows, counters.gdiObjects, counters.guiGdi,
               counters.guiUser);
  std::fflush(out);
}

}  // namespace soak
