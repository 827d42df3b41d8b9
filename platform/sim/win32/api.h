// Declarations of the Win32 surface that the code uses, written for the Linux test bench and
// answered by the simulated machine (platform/sim). Names, values and signatures are the
// documented ones; only what the code calls is declared.
#pragma once

#include "platform/sim/win32/dxgi.h"  // the GPUs family
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/eventlog.h"
#include "platform/sim/win32/files.h"
#include "platform/sim/win32/gdi.h"
#include "platform/sim/win32/messages.h"
#include "platform/sim/win32/monitors.h"
#include "platform/sim/win32/network.h"
#include "platform/sim/win32/opengl.h"
#include "platform/sim/win32/registry.h"
#include "platform/sim/win32/system.h"
#include "platform/sim/win32/types.h"
#include "platform/sim/win32/window.h"
// Inventory: drives, firmware, TPM.
#include "platform/sim/win32/firmware.h"
#include "platform/sim/win32/storage.h"
#include "platform/sim/win32/tbs.h"
