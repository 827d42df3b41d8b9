// A COM interface reference, given back with Release: ScopedCom<IDXGIFactory1>. A call that hands
// a reference out through void** writes it through OutAs().
#pragma once

#include "platform/scoped.h"

namespace qor {

template <class Interface>
struct ComTraits : NullHandleTraits<Interface*> {
  static void Free(Interface* reference) { reference->Release(); }
};

template <class Interface>
class ScopedCom : public Scoped<ComTraits<Interface>> {
 public:
  using Scoped<ComTraits<Interface>>::Scoped;

  Interface* operator->() const { return this->Get(); }
  // For the calls that take the interface's id and a void**: frees what is held first.
  void** OutAs() { return reinterpret_cast<void**>(this->Out()); }
};

}  // namespace qor
