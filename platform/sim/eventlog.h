// The events a program reported to the simulated machine's Event Log, and its open sources.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sim/win32/types.h"

namespace sim {

struct Event {
  std::u16string source;  // the name the source was registered under
  WORD type = 0;          // EVENTLOG_*_TYPE
  WORD category = 0;
  DWORD id = 0;
  std::vector<std::u16string> strings;  // the insert strings, in order
};

class EventLog {
 public:
  // Every event reported, in order.
  std::vector<Event>& events() { return _Events; }
  // The sources registered and not yet let go, by handle, with their names.
  std::map<HANDLE, std::u16string>& openSources() { return _OpenSources; }

 private:
  std::vector<Event> _Events;
  std::map<HANDLE, std::u16string> _OpenSources;
};

}  // namespace sim
