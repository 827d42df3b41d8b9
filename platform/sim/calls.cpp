#include "platform/sim/calls.h"

namespace sim {

const char* CallName(Call call) {
  static const char* const kNames[] = {
#define QOR_SIM_CALL_NAME(name) #name,
      QOR_SIM_CALLS(QOR_SIM_CALL_NAME)
#undef QOR_SIM_CALL_NAME
  };
  int index = static_cast<int>(call);
  return index >= 0 && index < static_cast<int>(Call::Count) ? kNames[index] : "?";
}

}  // namespace sim
