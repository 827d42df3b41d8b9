// The tool, linked with the simulated workstation on the test bench, reaching into the machine.
#include "platform/sim/machine.h"
