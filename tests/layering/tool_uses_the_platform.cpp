// The tool reaching past the module's public header into the platform.
#include "platform/win32.h"
