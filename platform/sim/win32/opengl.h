// OpenGL and its Windows binding.
#pragma once

#include "platform/sim/win32/types.h"
