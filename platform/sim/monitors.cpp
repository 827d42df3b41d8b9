#include "platform/sim/monitors.h"

#include <cstdint>

namespace sim {

namespace {
constexpr std::uintptr_t kFirstHandle = 0x5A000;  // apart from the machine's other handles
constexpr std::uintptr_t kHandleStep = 0x10;
}  // namespace

Monitors::Monitors() : list{{u"\\\\.\\DISPLAY1", RECT{0, 0, 1920, 1080}, true, 60, true, 96}} {}

HMONITOR Monitors::Handle(std::size_t index) {
  return reinterpret_cast<HMONITOR>(kFirstHandle + kHandleStep * index);
}

int Monitors::Index(HMONITOR monitor) const {
  const auto value = reinterpret_cast<std::uintptr_t>(monitor);
  if (value < kFirstHandle || (value - kFirstHandle) % kHandleStep != 0) return -1;
  const std::uintptr_t index = (value - kFirstHandle) / kHandleStep;
  return index < list.size() ? static_cast<int>(index) : -1;
}

}  // namespace sim
