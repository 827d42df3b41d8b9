// The one owner of every platform resource the code opens: a key, a DC, a window, a context, a
// handle, a library, a block. What differs between them lives in a traits type:
//
//   struct Traits {
//     using Handle = ...;                   // what is held
//     static Handle Invalid();              // what "nothing held" is
//     static bool IsValid(Handle handle);   // whether a handle is something to free
//     void Free(Handle handle);             // gives it back (may use the traits' own state)
//   };
//
// The traits may carry state that the release needs (the window a DC was taken for, the entry
// point that deletes a context); they travel with the handle when it moves. Most handles are
// invalid when null: their traits start from NullHandleTraits.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

template <typename H>
struct NullHandleTraits {
  using Handle = H;
  static Handle Invalid() { return nullptr; }
  static bool IsValid(Handle handle) { return handle != nullptr; }
};

template <class Traits>
class Scoped {
 public:
  using Handle = typename Traits::Handle;

  Scoped() : _Handle(Traits::Invalid()) {}
  // Takes ownership of `handle` (an invalid one holds nothing).
  explicit Scoped(Handle handle, Traits traits = Traits()) : _Traits(std::move(traits)), _Handle(handle) {}
  ~Scoped() { Reset(); }

  Scoped(Scoped&& other) noexcept : _Traits(other._Traits), _Handle(other.Take()) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) {
      Reset(other.Take());
      _Traits = other._Traits;
    }
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

  Handle Get() const { return _Handle; }
  bool IsValid() const { return Traits::IsValid(_Handle); }

  // Frees what is held, then holds `handle` (the handle already held is kept as it is). The free
  // keeps the last error, so a scope's clean-up never overwrites the error of the call that made
  // it give up.
  void Reset(Handle handle = Traits::Invalid()) {
    if (handle == _Handle) return;
    if (Traits::IsValid(_Handle)) {
      DWORD error = GetLastError();
      _Traits.Free(_Handle);
      SetLastError(error);
    }
    _Handle = handle;
  }

  // Lets go of the handle without freeing it; the caller owns it from now on.
  [[nodiscard]] Handle Take() { return std::exchange(_Handle, Traits::Invalid()); }

  // For a call that hands a new handle out through a pointer: frees what is held and gives the
  // call the place to write to. Should the call leave anything but a handle there when it fails,
  // drop that with Take().
  Handle* Out() {
    Reset();
    return &_Handle;
  }

 private:
  Traits _Traits;
  Handle _Handle;
};

}  // namespace qor
