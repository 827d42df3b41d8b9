// NetBIOS answers as the adapter enumeration's fallback reads them: the LANA list and each
// adapter's status record, as raw bytes or as fields, with any return codes.
#include "QORDumpConfig.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  machine.RemoveNetworkCards();  // no address from the registry: the fallback runs
  sim::Network& network = machine.network();
  network.enumCode = input.Take() ? input.Number<UCHAR>() : NRC_GOODRET;
  for (int lanas = input.Number<int>(0, 8); lanas > 0; --lanas) {
    sim::Lana lana;
    lana.number = input.Number<UCHAR>();
    lana.resetCode = input.Take() ? input.Number<UCHAR>() : NRC_GOODRET;
    lana.statusCode = input.Take() ? input.Number<UCHAR>() : NRC_GOODRET;
    lana.adapterType = input.Number<UCHAR>();
    for (UCHAR& byte : lana.address) byte = input.Number<UCHAR>();
    if (input.Take()) lana.statusAnswer = input.Bytes(80);
    network.lanas.push_back(lana);
  }
  if (input.Take()) network.enumAnswer = input.Bytes(300);

  QORDumpConfig config;
  int status = 0;
  QORRawCollint unused(0);
  QORListValQORUnicodeString addresses, descriptions;
  config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
