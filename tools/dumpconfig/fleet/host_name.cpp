#include "tools/dumpconfig/fleet/host_name.h"

#include "inventory/os_release/os_release.h"
#include "tools/dumpconfig/gather/module_text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

std::string HostName(QORDumpConfig& config) {
  const inventory::Read<std::u16string> name = inventory::ReadHostName();
  if (name.HasValue()) return Utf16ToUtf8(*name);
  return Text(config.GetHostName());
}

}  // namespace dumpconfig
