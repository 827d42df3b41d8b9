// The program's C++ allocations, each thread from a heap of its own. A Windows heap serialises
// its callers, so threads that allocate much at once (a merge parsing reports on every core) wait
// for each other far longer than they work; with a heap each they never meet, but where a block
// made on one thread is freed on another. A block carries the heap it came from just before it.
// Only where the C++ runtime is linked into the program: a runtime DLL would allocate and free
// some of the same blocks with its own operators.
#include <new>

#include "platform/win32.h"

namespace {

// Keeps the 16-byte alignment HeapAlloc gives.
struct alignas(16) Owner {
  HANDLE heap;
};

// Made on a thread's first allocation, and kept with the process: blocks of it may outlive the
// thread.
thread_local HANDLE t_heap = nullptr;

HANDLE OwnHeap() {
  if (t_heap == nullptr) {
    t_heap = HeapCreate(0, 0, 0);
    if (t_heap == nullptr) t_heap = GetProcessHeap();
  }
  return t_heap;
}

void* Allocate(std::size_t size) noexcept {
  if (size > static_cast<std::size_t>(-1) - sizeof(Owner)) return nullptr;
  const HANDLE heap = OwnHeap();
  auto* owner = static_cast<Owner*>(HeapAlloc(heap, 0, size + sizeof(Owner)));
  if (owner == nullptr) return nullptr;
  owner->heap = heap;
  return owner + 1;
}

void* AllocateOrThrow(std::size_t size) {
  for (;;) {
    if (void* block = Allocate(size)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  Owner* owner = static_cast<Owner*>(block) - 1;
  HeapFree(owner->heap, 0, owner);
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
