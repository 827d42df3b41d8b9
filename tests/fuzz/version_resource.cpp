// Version resources of the system directory's files, as any bytes or as damaged fields, and
// their file times: the DLL check, the file version probe and the display driver's version.
#include <string>

#include "QORDumpConfig.h"
#include "fuzz_input.h"

namespace {

constexpr const char16_t* kFiles[] = {u"mfc42u.dll", u"msvcp60.dll",  u"msvcrt.dll",
                                      u"psapi.dll",  u"oleaut32.dll", u"simvid.dll"};

sim::VersionResource Resource(fuzz::Input& input) {
  if (input.Take()) {
    sim::VersionResource raw;
    raw.image = input.Bytes(2000);
    return raw;
  }
  sim::VersionResource resource = sim::VersionResource::Make(
      input.Number<WORD>(), input.Number<WORD>(), input.Number<WORD>(), input.Number<WORD>(),
      input.Number<WORD>(), input.Number<WORD>(), sim::Widen(input.Text(100)), sim::Widen(input.Text(100)));
  if (input.Take()) resource.fixed.reset();
  if (input.Take()) resource.translations = input.Bytes(12);
  for (sim::VersionString& string : resource.stringTables[0].strings) {
    string.terminated = !input.Take();
    if (input.Take()) string.statedUnits = input.Number<WORD>();
  }
  resource.readable = !input.Take();
  return resource;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  for (const char16_t* name : kFiles) {
    if (!input.Take()) continue;
    sim::File file;
    file.lastWriteTime = input.Number<std::int64_t>();
    if (input.Take()) file.version = Resource(input);
    machine.files().Add(name, file);
  }
  std::string probed = input.Take() ? input.Text(300) : "simvid.dll";

  QORDumpConfig config;  // the display driver's version
  CheckDLLStatus records[5];
  CheckDLLStatus* pointers[5] = {&records[0], &records[1], &records[2], &records[3], &records[4]};
  config.CheckDLL(pointers);
  config.GetVersion(probed.data());
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
