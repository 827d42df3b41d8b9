// Network adapter devices and NetBIOS adapters.
#pragma once

namespace sim {

struct Network {};

}  // namespace sim
