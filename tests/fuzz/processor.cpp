// The processor as the registry and the system describe it: the clock of the snapshot, the
// description with the count, and the processor check with buffers of any size.
#include <vector>

#include "QORDumpConfig.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  for (const char16_t* name : {u"~MHz", u"VendorIdentifier", u"Identifier", u"ProcessorNameString"})
    input.Value(machine, fuzz::kProcessorKey, name, 1100);
  if (input.Take()) {
    SYSTEM_INFO& info = machine.system().info;
    info.wProcessorArchitecture = input.Take() ? PROCESSOR_ARCHITECTURE_INTEL : input.Number<WORD>();
    info.wProcessorLevel = input.Number<WORD>();
    info.wProcessorRevision = input.Number<WORD>();
    info.dwNumberOfProcessors = input.Number<DWORD>();
  }
  // The buffers as large as the sizes say, or no buffer at all.
  const int descriptionSize = input.Number<int>(-2, 300);
  const int referenceSize = input.Number<int>(-2, 300);
  std::vector<char> description(descriptionSize > 0 ? descriptionSize : 0);
  std::vector<char> reference(referenceSize > 0 ? referenceSize : 0);

  QORDumpConfig config;
  config.GetClockSpeed();
  config.GetProcessorAndNb();
  config.IsProcessorOK(input.Take() ? nullptr : description.data(), descriptionSize,
                       input.Take() ? nullptr : reference.data(), referenceSize);
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
