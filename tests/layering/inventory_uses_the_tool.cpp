// A family of the inventory, which sees the platform and the common results, reaching up into the
// report tool that reads it.
#include "tools/dumpconfig/facts/model.h"
