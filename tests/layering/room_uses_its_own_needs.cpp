// A room includes the class header, core, QX0BASE and the platform.
#include "QORDumpConfig.h"
#include "QORSystemInfo.h"
#include "core/system_file.h"
#include "platform/win32.h"
