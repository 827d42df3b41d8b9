// The simulated machine's TPM as the TPM base services report it. tbs.dll itself is a library
// of Modules, not loadable until a test or the workstation makes it so.
#pragma once

#include "platform/sim/win32/tbs.h"

namespace sim {

struct Tpm {
  // What Tbsi_GetDeviceInfo returns; on TBS_SUCCESS it fills the record from the fields below.
  TBS_RESULT answer = TBS_E_TPM_NOT_FOUND;
  std::uint32_t version = TPM_VERSION_20;
  std::uint32_t interfaceType = 3;  // TPM_IFTYPE_HW
  std::uint32_t revision = 0;
};

}  // namespace sim
