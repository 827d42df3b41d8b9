/* bench_floor [--skip opengl]: the facts of dumpconfig --json, in its sections and with its
   keys, gathered by plain Win32 calls; the benchmark checks its output against dumpconfig's and
   times the two side by side. With --skip opengl the OpenGL check is left out (opengl32 is
   never loaded), as dumpconfig leaves it out with the same option. */
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

int main(int argc, char** argv) {
  int openGL = 1;
  if (argc == 3 && strcmp(argv[1], "--skip") == 0 && strcmp(argv[2], "opengl") == 0) {
    openGL = 0;
  } else if (argc != 1) {
    fputs("usage: bench_floor [--skip opengl]\n", stderr);
    return 2;
  }
  /* The document goes out in a few large writes, as dumpconfig's does. */
  setvbuf(stdout, NULL, _IOFBF, 1 << 16);
  JsonOpenObject(NULL);
  /* In the order dumpconfig asks: the snapshot's stages first (memory, the screen, the processor,
     the video adapter and its driver), then the report's inquiries and checks. Under Wine the
     first screen DC may start the desktop process, which then runs beside what follows. */
  WriteMemory();
  WriteDisplay();
  WriteProcessor();
  WriteSystem();
  WriteOsRelease();
  WriteMonitors();
  if (openGL) WriteOpenGL();
  WriteRuntimeDlls();
  WriteRuntimes();
  WriteReboot();
  WriteNetwork();
  WriteDrives();
  WriteFirmware();
  WriteTpm();
  WriteEnvironment();
  JsonClose();
  return 0;
}
