/* OpenGL: opengl32 loaded at run time, a hidden window of a class of our own with an OpenGL
   pixel format, a rendering context made current and its version read, all taken down again. */
#include <stdio.h>
#include <stdlib.h>

#include "floor.h"
#include "json_writer.h"

typedef HGLRC(WINAPI* CreateContextEntry)(HDC);
typedef BOOL(WINAPI* MakeCurrentEntry)(HDC, HGLRC);
typedef BOOL(WINAPI* DeleteContextEntry)(HGLRC);
typedef const GLubyte*(WINAPI* GetStringEntry)(GLenum);
typedef void(WINAPI* ViewportEntry)(GLint, GLint, GLsizei, GLsizei);

static ViewportEntry g_viewport;

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PAINTSTRUCT paint;
  switch (message) {
    case WM_SIZE:
      g_viewport(0, 0, LOWORD(lParam), HIWORD(lParam));
      PostMessageW(window, WM_PAINT, 0, 0);
      return 0;
    case WM_PAINT:
      if (BeginPaint(window, &paint) != NULL) EndPaint(window, &paint);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

/* "MAJOR.MINOR..." read as the module reads it; -2 when it is not such a text. */
static int ReadVersion(const GLubyte* version, int* major, int* minor) {
  if (version == NULL) return -2;
  char* end;
  *major = (int)strtol((const char*)version, &end, 10);
  if (end == (const char*)version || *end != '.') return -2;
  const char* rest = end + 1;
  *minor = (int)strtol(rest, &end, 10);
  if (end == rest) return -2;
  return *major > 1 || (*major == 1 && *minor >= 0) ? 0 : 1;
}

/* The verdict; the version is written only for 0 and 1. */
static int Check(HMODULE gl, int* major, int* minor) {
  CreateContextEntry createContext = (CreateContextEntry)(void*)GetProcAddress(gl, "wglCreateContext");
  MakeCurrentEntry makeCurrent = (MakeCurrentEntry)(void*)GetProcAddress(gl, "wglMakeCurrent");
  DeleteContextEntry deleteContext = (DeleteContextEntry)(void*)GetProcAddress(gl, "wglDeleteContext");
  GetStringEntry getString = (GetStringEntry)(void*)GetProcAddress(gl, "glGetString");
  g_viewport = (ViewportEntry)(void*)GetProcAddress(gl, "glViewport");
  if (createContext == NULL || makeCurrent == NULL || deleteContext == NULL || getString == NULL ||
      g_viewport == NULL)
    return -1;

  HINSTANCE instance = GetModuleHandleW(NULL);
  WNDCLASSW windowClass = {0};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(NULL, IDI_WINLOGO);
  windowClass.hCursor = LoadCursorW(NULL, IDC_ARROW);
  windowClass.lpszClassName = L"QORFloorGL";
  if (RegisterClassW(&windowClass) == 0) return -2;
  HWND window = CreateWindowExA(0, "QORFloorGL", "QORCheckConfig",
                                WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL,
                                NULL, instance, NULL);
  if (window == NULL) return -2;
  int verdict = -2;
  HDC dc = GetDC(window);
  PIXELFORMATDESCRIPTOR request = {0};
  request.nSize = sizeof(request);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 32;
  int format = dc != NULL ? ChoosePixelFormat(dc, &request) : 0;
  HGLRC context = format != 0 && SetPixelFormat(dc, format, &request) ? createContext(dc) : NULL;
  if (context != NULL) {
    ShowWindow(window, SW_HIDE);
    if (makeCurrent(dc, context)) verdict = ReadVersion(getString(GL_VERSION), major, minor);
    deleteContext(context);
  }
  if (dc != NULL) ReleaseDC(window, dc);
  DestroyWindow(window);
  return verdict;
}

void WriteOpenGL(void) {
  int major = 0, minor = 0;
  HMODULE gl = LoadLibraryW(L"opengl32");
  int verdict = gl != NULL ? Check(gl, &major, &minor) : -1;
  if (gl != NULL) FreeLibrary(gl);

  JsonOpenObject("opengl");
  JsonInteger("check", verdict);
  /* The requirement holds whatever the check found; a negative number makes no version. */
  JsonText("required", "1.0");
  char found[32] = "";
  if ((verdict == 0 || verdict == 1) && major >= 0 && minor >= 0)
    snprintf(found, sizeof(found), "%d.%d", major, minor);
  JsonTextOrNull("found", found);
  JsonClose();
}
