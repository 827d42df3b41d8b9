// Window classes, windows and the messages they receive.
#pragma once

namespace sim {

struct Windowing {};

}  // namespace sim
