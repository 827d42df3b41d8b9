// The TPM base services (tbs.dll), which the code loads at run time.
#pragma once

#include "platform/sim/win32/types.h"

using TBS_RESULT = std::uint32_t;
#define TBS_SUCCESS 0u
#define TBS_E_INTERNAL_ERROR 0x80284001u
#define TBS_E_BAD_PARAMETER 0x80284002u
#define TBS_E_TPM_NOT_FOUND 0x8028400Fu

#define TPM_VERSION_UNKNOWN 0
#define TPM_VERSION_12 1
#define TPM_VERSION_20 2

struct TPM_DEVICE_INFO {
  std::uint32_t structVersion;
  std::uint32_t tpmVersion;
  std::uint32_t tpmInterfaceType;
  std::uint32_t tpmImpRevision;
};

extern "C" TBS_RESULT WINAPI Tbsi_GetDeviceInfo(std::uint32_t bytes, PVOID info);
