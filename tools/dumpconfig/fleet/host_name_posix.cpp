// On the test bench the simulated machine's name, which the module reports.
#include "tools/dumpconfig/fleet/host_name.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

std::string HostName(QORDumpConfig& config) { return Text(config.GetHostName()); }

}  // namespace dumpconfig
