/* bench_desktop READY RELEASE: holds a screen DC, which keeps Wine's desktop process running,
   from the moment it sets the event READY until the event RELEASE is set (both inherited
   handles, given by value). The benchmark times processes with the desktop held this way. */
#include <stdlib.h>

#include "platform/win32.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  HANDLE ready = (HANDLE)(ULONG_PTR)_strtoui64(argv[1], NULL, 10);
  HANDLE release = (HANDLE)(ULONG_PTR)_strtoui64(argv[2], NULL, 10);
  HDC screen = GetDC(NULL);
  SetEvent(ready);
  WaitForSingleObject(release, INFINITE);
  if (screen != NULL) ReleaseDC(NULL, screen);
  return screen != NULL ? 0 : 1;
}
