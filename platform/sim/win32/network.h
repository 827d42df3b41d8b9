// Network adapter devices and NetBIOS.
#pragma once

#include "platform/sim/win32/types.h"
