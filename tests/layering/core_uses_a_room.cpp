// The helpers the rooms share reaching up into one of them.
#include "network/registry_text.h"
