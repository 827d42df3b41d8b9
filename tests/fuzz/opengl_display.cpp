// The display settings of the screen and the OpenGL driver's version text, as the snapshot and
// the OpenGL check read them.
#include <string>

#include "QORDumpConfig.h"
#include "fuzz_input.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {
// A driver's text is read up to its NUL or this many bytes; a shorter one without its NUL is
// made that long, as memory after it would be.
constexpr std::size_t kVersionTextBound = 256;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  for (auto& [index, value] : machine.display().caps)
    if (input.Take()) value = input.Number<int>();
  sim::OpenGL& gl = machine.opengl();
  if (input.Take()) {
    gl.version.reset();
  } else if (input.Take()) {
    gl.version = input.Text(400);
    gl.versionTerminated = !input.Take();
    if (!gl.versionTerminated && gl.version->size() < kVersionTextBound)
      gl.version->resize(kVersionTextBound, '9');
  }
  if (input.Take()) machine.modules().Find(u"opengl32")->exports.erase("glViewport");

  HINSTANCE instance = machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"));
  DllMain(instance, DLL_PROCESS_ATTACH, nullptr);
  {
    QORDumpConfig config;
    int versions[4] = {0, 0, 0, 0};
    config.CheckOpenGL(versions[0], versions[1], versions[2], versions[3]);
  }
  DllMain(instance, DLL_PROCESS_DETACH, nullptr);
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
