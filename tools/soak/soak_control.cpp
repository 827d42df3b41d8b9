// The control of the soak: the same rounds with the window and GL calls the module makes (the
// screen's DC every round, the OpenGL check's window and context every 100th) and no module.
#include "floors.h"
#include "rounds.h"

int main(int argc, char** argv) {
  return soak::RunRounds(argc, argv, [](long round) {
    HDC screen = GetDC(nullptr);
    GetDeviceCaps(screen, HORZRES);
    ReleaseDC(nullptr, screen);
    if (round % 100 == 0) bench::FloorCheckOpenGL();
  });
}
