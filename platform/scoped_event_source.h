// An event source of the Event Log, let go with DeregisterEventSource.
#pragma once

#include "platform/scoped.h"

namespace qor {

struct EventSourceTraits : NullHandleTraits<HANDLE> {
  static void Free(HANDLE source) { DeregisterEventSource(source); }
};
using ScopedEventSource = Scoped<EventSourceTraits>;

}  // namespace qor
