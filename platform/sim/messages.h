// System message texts and the message boxes a program showed.
#pragma once

namespace sim {

struct Messages {};

}  // namespace sim
