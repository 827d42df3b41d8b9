// The SMBIOS table of any bytes: parsed as the firmware family parses the system's answer, in a
// buffer of exactly their size, and read through the simulated machine's firmware table call.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_input.h"
#include "inventory/firmware/firmware.h"

namespace {

// A string read from the table is a run of its bytes up to a NUL, never one that holds a NUL.
void ExpectNoNul(const inventory::Read<std::string>& fact) {
  if (!fact.HasValue() || std::memchr(fact->data(), 0, fact->size()) == nullptr) return;
  std::fprintf(stderr, "a string with a NUL in it\n");
  std::abort();
}

void Check(const inventory::Smbios& facts) {
  for (const auto* fact : {&facts.version, &facts.manufacturer, &facts.product, &facts.systemVersion,
                           &facts.serialNumber, &facts.sku, &facts.biosVendor, &facts.biosVersion,
                           &facts.biosReleaseDate})
    ExpectNoNul(*fact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> exact(data, data + size);
  Check(inventory::ParseSmbios(exact.data(), exact.size()));

  sim::Machine machine;
  machine.firmware().smbios = exact;
  Check(inventory::ReadFirmware().smbios);
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
