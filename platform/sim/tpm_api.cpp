// Tbsi_GetDeviceInfo over the simulated TPM.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/tbs.h"

using sim::Call;
using sim::Machine;

extern "C" TBS_RESULT WINAPI Tbsi_GetDeviceInfo(std::uint32_t bytes, PVOID info) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::Tbsi_GetDeviceInfo, &error)) return error;
  if (info == nullptr || bytes < sizeof(TPM_DEVICE_INFO)) return TBS_E_BAD_PARAMETER;
  const sim::Tpm& tpm = Machine::Current().tpm();
  if (tpm.answer != TBS_SUCCESS) return tpm.answer;
  const TPM_DEVICE_INFO record{1, tpm.version, tpm.interfaceType, tpm.revision};
  std::memcpy(info, &record, sizeof record);
  return TBS_SUCCESS;
}
