#include "inventory/processor/processor.h"
#include "inventory/registry/registry_read.h"

namespace inventory {

Read<std::u16string> ReadProcessorVendor() {
  Read<qor::ScopedRegKey> key =
      OpenKeyForReading(HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"));
  if (!key.HasValue()) return key.failure;
  return ReadText(key->Get(), QOR_W("VendorIdentifier"));
}

}  // namespace inventory
