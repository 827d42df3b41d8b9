#include <windows.h>

#include "tools/dumpconfig/fleet/host_name.h"
#include "tools/dumpconfig/gather/module_text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

std::string HostName(QORDumpConfig& config) {
  wchar_t name[MAX_COMPUTERNAME_LENGTH * 4 + 1] = {};
  DWORD units = sizeof(name) / sizeof(name[0]);
  if (GetComputerNameExW(ComputerNameDnsHostname, name, &units) && units > 0)
    return Utf16ToUtf8(std::u16string(name, name + units));
  return Text(config.GetHostName());
}

}  // namespace dumpconfig
