// Whether the machine waits for a restart, and which of the system's standard signals say so.
#pragma once

#include <cstdint>

#include "inventory/common/read.h"

namespace inventory {

struct PendingReboot {
  Read<bool> componentServicing;    // component servicing left its RebootPending key
  Read<bool> updateAgent;           // the update agent left its RebootRequired key
  Read<bool> fileRenames;           // files wait to be renamed or deleted at the next start
  Read<std::uint32_t> renameCount;  // how many renames wait (each is a pair of names)
  // True when any signal says so; false when every signal was read and none does.
  Read<bool> pending;
};

PendingReboot ReadPendingReboot();

}  // namespace inventory
