// The name a report goes by: the host's name as the system has it.
#pragma once

#include <string>

#include "QORDumpConfig.h"

namespace dumpconfig {

// The host name in UTF-8: the system's own (Unicode) name, as the inventory reads it. The module's
// 8-bit text turns every character beyond Latin-1 into "?", so that two machines named in another
// script would go by one name, and one's report would replace the other's in a shared folder.
// Where the system gives none, the module's text.
std::string HostName(QORDumpConfig& config);

}  // namespace dumpconfig
