// The OpenGL check of the real DLL: with Xvfb and Mesa, without a display, and without opengl32.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "QORDumpConfig.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_library.h"
#include "platform/scoped_window.h"
#include "tests/common/unwritten.h"

namespace {

template <typename Entry>
Entry Take(HMODULE library, const char* name) {
  return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

struct Version {
  int Major = -1;
  int Minor = -1;
};

// What a plain WGL program reads: a window of its own class, a pixel format, a context and
// GL_VERSION. opengl32 is loaded at run time here too, so the test program also starts without it.
Version PlainWglVersion() {
  Version version;
  qor::ScopedLibrary gl(LoadLibraryW(L"opengl32.dll"));
  if (!gl.IsValid()) return version;
  auto createContext = Take<decltype(&wglCreateContext)>(gl.Get(), "wglCreateContext");
  auto makeCurrent = Take<decltype(&wglMakeCurrent)>(gl.Get(), "wglMakeCurrent");
  auto deleteContext = Take<decltype(&wglDeleteContext)>(gl.Get(), "wglDeleteContext");
  auto getString = Take<decltype(&glGetString)>(gl.Get(), "glGetString");
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"QORWinePlainWgl";
  RegisterClassW(&windowClass);
  {
    qor::ScopedWindow window(CreateWindowExW(0, L"QORWinePlainWgl", L"plain", WS_OVERLAPPEDWINDOW, 0, 0, 64,
                                             64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
    qor::ScopedGetDC dc = qor::GetScopedDC(window.Get());
    PIXELFORMATDESCRIPTOR request{};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    request.cColorBits = 32;
    int format = ChoosePixelFormat(dc.Get(), &request);
    if (format != 0 && SetPixelFormat(dc.Get(), format, &request)) {
      HGLRC context = createContext(dc.Get());
      if (context != nullptr && makeCurrent(dc.Get(), context)) {
        const char* text = reinterpret_cast<const char*>(getString(GL_VERSION));
        if (text != nullptr) std::sscanf(text, "%d.%d", &version.Major, &version.Minor);
        makeCurrent(nullptr, nullptr);
      }
      if (context != nullptr) deleteContext(context);
    }
  }
  UnregisterClassW(L"QORWinePlainWgl", GetModuleHandleW(nullptr));
  return version;
}

struct Outputs {
  int Result;
  int Values[4];
};

Outputs Check() {
  Outputs outputs{kUnwritten, {kUnwritten, kUnwritten, kUnwritten, kUnwritten}};
  QORDumpConfig config;
  outputs.Result =
      config.CheckOpenGL(outputs.Values[0], outputs.Values[1], outputs.Values[2], outputs.Values[3]);
  return outputs;
}

void ExpectUntouched(const Outputs& outputs) {
  for (int value : outputs.Values) EXPECT_EQ(value, kUnwritten);
}

TEST(WineOpenGL, ContextVersionIsWhatAPlainWglProgramReads) {
  Version expected = PlainWglVersion();
  ASSERT_GE(expected.Major, 1) << "no GL through a plain WGL program; is the display up?";
  for (int call = 1; call <= 2; ++call) {
    Outputs outputs = Check();
    EXPECT_EQ(outputs.Result, QOROpenGLCheck::Available) << "call " << call;
    EXPECT_EQ(outputs.Values[0], 1);
    EXPECT_EQ(outputs.Values[1], 0);
    EXPECT_EQ(outputs.Values[2], expected.Major) << "call " << call;
    EXPECT_EQ(outputs.Values[3], expected.Minor) << "call " << call;
    EXPECT_EQ(FindWindowA(nullptr, "QORCheckConfig"), nullptr) << "call " << call;
  }
}

TEST(WineOpenGL, ModuleClassIsItsOwnAndEditControlsStayEditControls) {
  ASSERT_EQ(Check().Result, QOROpenGLCheck::Available);
  WNDCLASSW moduleClass{};
  HMODULE module = GetModuleHandleW(L"QORDumpConfig.dll");
  ASSERT_TRUE(GetClassInfoW(module, L"EDIT", &moduleClass));
  EXPECT_EQ(moduleClass.style, static_cast<UINT>(CS_OWNDC));

  qor::ScopedWindow edit(CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW, 0, 0, 80, 20, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr));
  ASSERT_TRUE(edit.IsValid());
  EXPECT_NE(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit.Get(), GWLP_WNDPROC)), moduleClass.lpfnWndProc);
  EXPECT_TRUE(SendMessageW(edit.Get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed text")));
  wchar_t text[32] = {};
  EXPECT_EQ(SendMessageW(edit.Get(), WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text)), 10);
  EXPECT_STREQ(text, L"typed text");
  // Only an edit control knows its text limit.
  EXPECT_GT(SendMessageW(edit.Get(), EM_GETLIMITTEXT, 0, 0), 0);
}

// The style of the class "EDIT" means for an instance: the module's own, or the system's.
UINT EditClassStyle(HINSTANCE instance) {
  WNDCLASSW info{};
  return GetClassInfoW(instance, L"EDIT", &info) ? info.style : 0;
}

TEST(WineOpenGL, UnloadingTakesTheClassAwayAndTheNextLoadRegistersAgain) {
  // A copy of the DLL under another name is a module of its own, which FreeLibrary really unloads.
  wchar_t path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(GetModuleHandleW(L"QORDumpConfig.dll"), path, MAX_PATH), 0u);
  std::wstring copy = path;
  copy = copy.substr(0, copy.find_last_of(L'\\') + 1) + L"QORDumpConfigUnloaded.dll";
  ASSERT_TRUE(CopyFileW(path, copy.c_str(), FALSE));
  for (int load = 1; load <= 2; ++load) {
    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    // The members by their exported names; the object is the first argument.
    auto construct = Take<void (*)(void*)>(module, "_ZN13QORDumpConfigC1Ev");
    auto destroy = Take<void (*)(void*)>(module, "_ZN13QORDumpConfigD1Ev");
    auto check =
        Take<int (*)(void*, int&, int&, int&, int&)>(module, "_ZN13QORDumpConfig11CheckOpenGLERiS0_S0_S0_");
    ASSERT_TRUE(construct != nullptr && destroy != nullptr && check != nullptr);
    auto storage = std::make_unique<unsigned char[]>(sizeof(QORDumpConfig));
    void* object = storage.get();
    construct(object);
    int outputs[4] = {};
    EXPECT_EQ(check(object, outputs[0], outputs[1], outputs[2], outputs[3]), QOROpenGLCheck::Available)
        << "load " << load;
    destroy(object);
    EXPECT_EQ(EditClassStyle(module), static_cast<UINT>(CS_OWNDC)) << "load " << load;
    ASSERT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(copy.c_str()), nullptr) << "load " << load;
    EXPECT_NE(EditClassStyle(module), static_cast<UINT>(CS_OWNDC)) << "load " << load;
  }
  DeleteFileW(copy.c_str());
}

TEST(NoDisplayOpenGL, WithoutADisplayTheCheckFailsAndLeavesTheOutputs) {
  Outputs outputs = Check();
  EXPECT_EQ(outputs.Result, QOROpenGLCheck::NoContext);
  ExpectUntouched(outputs);
  EXPECT_EQ(FindWindowA(nullptr, "QORCheckConfig"), nullptr);
}

TEST(NoOpenGLCheck, WithoutOpenGL32TheModuleLoadsAndReportsMinusOne) {
  ASSERT_EQ(LoadLibraryW(L"opengl32.dll"), nullptr);
  Outputs outputs = Check();
  EXPECT_EQ(outputs.Result, QOROpenGLCheck::NoLibrary);
  ExpectUntouched(outputs);
  EXPECT_EQ(FindWindowA(nullptr, "QORCheckConfig"), nullptr);
}

}  // namespace
