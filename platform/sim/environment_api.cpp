// GetEnvironmentVariableW over the simulated environment block.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/system.h"

using sim::Call;
using sim::Machine;

DWORD WINAPI GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD chars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetEnvironmentVariableW, &error)) return 0;
  const std::u16string wanted = name == nullptr ? u"" : name;
  for (const std::u16string& entry : Machine::Current().system().environment) {
    const std::size_t equals = entry.find(u'=', 1);
    if (equals == std::u16string::npos || !sim::SameName(entry.substr(0, equals), wanted)) continue;
    const std::u16string value = entry.substr(equals + 1);
    // Documented: the length without the NUL when it fits, else the room needed with it.
    if (buffer == nullptr || chars < value.size() + 1) return static_cast<DWORD>(value.size() + 1);
    std::memcpy(buffer, value.c_str(), (value.size() + 1) * sizeof(WCHAR));
    return static_cast<DWORD>(value.size());
  }
  SetLastError(ERROR_ENVVAR_NOT_FOUND);
  return 0;
}
