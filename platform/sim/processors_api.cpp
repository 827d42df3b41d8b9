// GetLogicalProcessorInformationEx and GetLogicalProcessorInformation over the simulated cores:
// asked with too little room they report the size needed, as Windows does.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/system.h"

using sim::Call;
using sim::Machine;

namespace {
BOOL Answer(const sim::Bytes& list, BYTE* buffer, PDWORD bytes) {
  if (bytes == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD room = *bytes;
  *bytes = static_cast<DWORD>(list.size());
  if (room < list.size() || (buffer == nullptr && !list.empty())) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (!list.empty()) std::memcpy(buffer, list.data(), list.size());
  return TRUE;
}
}  // namespace

BOOL WINAPI GetLogicalProcessorInformationEx(LOGICAL_PROCESSOR_RELATIONSHIP relationship,
                                             PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX buffer, PDWORD bytes) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetLogicalProcessorInformationEx, &error)) return FALSE;
  // Only the core relation is modelled.
  if (relationship != RelationProcessorCore) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Answer(Machine::Current().processors().Records(), reinterpret_cast<BYTE*>(buffer), bytes);
}

BOOL WINAPI GetLogicalProcessorInformation(PSYSTEM_LOGICAL_PROCESSOR_INFORMATION buffer, PDWORD bytes) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetLogicalProcessorInformation, &error)) return FALSE;
  return Answer(Machine::Current().processors().Masks(), reinterpret_cast<BYTE*>(buffer), bytes);
}
