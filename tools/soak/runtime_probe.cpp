// The control DLL of the load-and-free rounds: one std::stringstream and no module code, so
// whatever it leaves behind is the C++ runtime's.
#include <sstream>

extern "C" __declspec(dllexport) int RuntimeProbe() {
  std::stringstream text;
  text << 42;
  int value = 0;
  text >> value;
  return value;
}
