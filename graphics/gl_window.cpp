#include "graphics/gl_window.h"

#include "core/module_instance.h"

namespace qor {

namespace {

// Module-wide and unguarded: the check runs on one thread at a time. The class is registered
// once per load of the module and unregistered when it unloads, so whether that was tried and
// whether it succeeded outlive any one check.
bool g_classHandled = false;     // registration was tried in this load
bool g_classRegistered = false;  // and succeeded
// A window procedure is reached by the class alone, with no context of the caller's, and the
// first WM_SIZE arrives while the window is being created: the check's glViewport reaches it here.
GLViewportEntry g_viewport = nullptr;

// Class names compare without case, so windows of "EDIT" created under the module's instance
// get this class; the system's edit control stays what everyone else creates.
constexpr WCHAR kClassName[] = QOR_W("EDIT");

LRESULT CALLBACK GLWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Before the rendering context exists this has no effect.
      if (g_viewport != nullptr) g_viewport(0, 0, LOWORD(lParam), HIWORD(lParam));
      PostMessageW(window, WM_PAINT, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    case WM_CHAR:
      if (wParam == 27) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool RegisterGLWindowClass() {
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = &GLWindowProc;
  windowClass.hInstance = ModuleInstance();
  windowClass.hIcon = LoadIconW(nullptr, IDI_WINLOGO);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  g_classRegistered = RegisterClassW(&windowClass) != 0;
  return g_classRegistered;
}

}  // namespace

GLWindow CreateGLWindow(const char* name, int x, int y, int width, int height, BYTE pixelType,
                        DWORD extraFlags) {
  if (!g_classHandled) {
    g_classHandled = true;
    if (!RegisterGLWindowClass()) return {};
  }
  GLWindow created;
  created.window.Reset(CreateWindowExA(0, "EDIT", name,
                                       WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, x, y, width,
                                       height, nullptr, nullptr, ModuleInstance(), nullptr));
  if (!created.window.IsValid()) return {};
  created.dc = GetScopedDC(created.window.Get());
  if (!created.dc.IsValid()) return {};

  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof(request);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | extraFlags;
  request.iPixelType = pixelType;
  request.cColorBits = 32;
  int format = ChoosePixelFormat(created.dc.Get(), &request);
  if (format == 0 || !SetPixelFormat(created.dc.Get(), format, &request)) return {};
  return created;
}

void UnregisterGLWindowClass() {
  if (g_classRegistered) UnregisterClassW(kClassName, ModuleInstance());
  g_classHandled = g_classRegistered = false;
}

GLViewportBinding::GLViewportBinding(GLViewportEntry viewport) { g_viewport = viewport; }
GLViewportBinding::~GLViewportBinding() { g_viewport = nullptr; }

}  // namespace qor
