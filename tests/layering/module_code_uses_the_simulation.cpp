// Code of the module reaching past the platform door into the simulated machine.
#include "platform/sim/machine.h"
