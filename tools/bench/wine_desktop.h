// Wine's desktop process (explorer.exe /desktop): started by the first screen DC when none
// runs, and ended by Wine about a second after its last user. The bench times processes with it
// held running and with it gone.
#pragma once

#include <string>

#include "platform/scoped_handle.h"

namespace bench {

// While it lives, a process of the bench (bench_desktop.exe from `folder`) holds a screen DC.
class DesktopHolder {
 public:
  explicit DesktopHolder(const std::wstring& folder);
  ~DesktopHolder();
  DesktopHolder(const DesktopHolder&) = delete;
  DesktopHolder& operator=(const DesktopHolder&) = delete;

  // The holder has its DC.
  bool IsHolding() const { return _Holding; }

 private:
  qor::ScopedHandle _Ready;
  qor::ScopedHandle _Release;
  qor::ScopedHandle _Process;
  bool _Holding = false;
};

// Waits until no desktop process runs; false when one still ran after ten seconds.
bool WaitForDesktopToEnd();

}  // namespace bench
