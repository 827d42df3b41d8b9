// System message texts and the message boxes a program showed.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sim/win32/types.h"

namespace sim {

struct MessageBox {
  std::u16string text;
  std::u16string caption;
  UINT style = 0;
};

struct Messages {
  Messages();
  // The system's message text per error code, as FormatMessageW finds it; some carry inserts.
  std::map<DWORD, std::u16string> systemTexts;
  // Every message box shown, in order; each is answered with IDOK at once.
  std::vector<MessageBox> boxes;
  // FormatMessageW calls that would have read insert arguments that were never passed.
  int insertsWithoutArguments = 0;
};

}  // namespace sim
