// The TPM as the TPM base services report it: whether there is one, and its version.
#pragma once

#include <string>

#include "inventory/common/read.h"

namespace inventory {

struct Tpm {
  bool present = false;
  Read<std::string> version;  // "1.2" or "2.0"; missing when there is none
};

// Through Tbsi_GetDeviceInfo of tbs.dll, loaded at run time; missing when the services cannot
// be asked.
Read<Tpm> ReadTpm();

}  // namespace inventory
