// The calls of CheckOpenGL: opengl32 loaded, a hidden window of a class of our own with an
// OpenGL pixel format, a rendering context made current, the version read, all taken down.
#include "floors.h"
#include "platform/entry_point.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_gl_context.h"
#include "platform/scoped_library.h"
#include "platform/scoped_window.h"

namespace bench {

namespace {

constexpr WCHAR kClassName[] = QOR_W("QORBenchGL");
decltype(&::glViewport) g_viewport = nullptr;
// Taken once, as the module keeps the instance handle it was given.
HINSTANCE g_instance = nullptr;

// Answers the messages of window creation, sizing and destruction as the module's class does.
LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      g_viewport(0, 0, LOWORD(lParam), HIWORD(lParam));
      PostMessageW(window, WM_PAINT, 0, 0);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint) != nullptr) EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Once per process, as the module registers its class.
bool RegisterFloorClass() {
  static const bool registered = [] {
    g_instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = &FloorWindowProc;
    windowClass.hInstance = g_instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_WINLOGO);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    return RegisterClassW(&windowClass) != 0;
  }();
  return registered;
}

}  // namespace

void FloorCheckOpenGL() {
  qor::ScopedLibrary gl(LoadLibraryW(QOR_W("opengl32")));
  if (!gl.IsValid()) return;
  auto createContext = qor::EntryPoint<decltype(&::wglCreateContext)>(gl.Get(), "wglCreateContext");
  auto makeCurrent = qor::EntryPoint<decltype(&::wglMakeCurrent)>(gl.Get(), "wglMakeCurrent");
  auto deleteContext = qor::EntryPoint<decltype(&::wglDeleteContext)>(gl.Get(), "wglDeleteContext");
  auto getString = qor::EntryPoint<decltype(&::glGetString)>(gl.Get(), "glGetString");
  g_viewport = qor::EntryPoint<decltype(&::glViewport)>(gl.Get(), "glViewport");
  if (!RegisterFloorClass()) return;

  qor::ScopedWindow window(CreateWindowExA(0, "QORBenchGL", "QORCheckConfig",
                                           WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                           100, nullptr, nullptr, g_instance, nullptr));
  if (!window.IsValid()) return;
  qor::ScopedGetDC dc = qor::GetScopedDC(window.Get());
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof(request);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 32;
  int format = ChoosePixelFormat(dc.Get(), &request);
  if (format == 0 || !SetPixelFormat(dc.Get(), format, &request)) return;
  qor::ScopedGLContext context(createContext(dc.Get()), qor::GLContextTraits{deleteContext});
  if (!context.IsValid()) return;
  ShowWindow(window.Get(), SW_HIDE);
  makeCurrent(dc.Get(), context.Get());
  getString(GL_VERSION);
}

}  // namespace bench
