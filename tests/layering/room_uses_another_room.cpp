// One room of the module (here, as if it were network/) reaching into another.
#include "graphics/gl_window.h"
