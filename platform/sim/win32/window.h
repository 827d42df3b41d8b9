// Windows, window classes and messages.
#pragma once

#include "platform/sim/win32/types.h"
