// A zero-filled working block taken with LocalAlloc, given back with LocalFree.
#pragma once

#include <new>

#include "platform/scoped.h"

namespace qor {

struct LocalBlockTraits : NullHandleTraits<HLOCAL> {
  static void Free(HLOCAL block) { LocalFree(block); }
};
using ScopedLocalBlock = Scoped<LocalBlockTraits>;

// LocalAlloc(LPTR, bytes). Running out of memory surfaces as std::bad_alloc, as it would from new.
inline ScopedLocalBlock AllocateLocalBlock(SIZE_T bytes) {
  ScopedLocalBlock block(LocalAlloc(LPTR, bytes));
  if (!block.IsValid()) throw std::bad_alloc();
  return block;
}

// The block's bytes as T. LPTR makes a fixed block, whose handle is its address.
template <typename T>
T* BlockAs(const ScopedLocalBlock& block) {
  return static_cast<T*>(block.Get());
}

}  // namespace qor
