// Each environment of the Wine suite is what its test suite prefix promises, so a test placed
// under a prefix really runs without a display, without OpenGL or without NetBIOS.
#include <gtest/gtest.h>

#include "platform/scoped_library.h"
#include "tests/wine/wine_support.h"

namespace {

bool HasDisplayVariable() {
  wchar_t value[256];
  return GetEnvironmentVariableW(L"DISPLAY", value, 256) != 0;
}

bool OpenGLLoads() { return qor::ScopedLibrary(LoadLibraryW(L"opengl32.dll")).IsValid(); }
bool NetapiLoads() { return qor::ScopedLibrary(LoadLibraryW(L"netapi32.dll")).IsValid(); }

TEST(WineEnvironment, HasTheDisplayOpenGLAndNetapi) {
  EXPECT_TRUE(HasDisplayVariable());
  EXPECT_TRUE(OpenGLLoads()) << "error " << GetLastError();
  EXPECT_TRUE(NetapiLoads()) << "error " << GetLastError();
}

TEST(NoDisplayEnvironment, HasNoDisplay) {
  EXPECT_FALSE(HasDisplayVariable());
  // Without an X display the window station's desktop cannot create windows.
  HWND window = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  EXPECT_EQ(window, nullptr);
  if (window != nullptr) DestroyWindow(window);
}

// Not found, as on a machine without OpenGL, rather than found and failing to start.
TEST(NoOpenGLEnvironment, OpenGLIsNotFound) {
  EXPECT_TRUE(HasDisplayVariable());
  EXPECT_EQ(winetest::LastErrorAfter([] { EXPECT_FALSE(OpenGLLoads()); }), DWORD{ERROR_MOD_NOT_FOUND});
}

TEST(NoNetapiEnvironment, NetapiDoesNotLoad) {
  EXPECT_FALSE(NetapiLoads());
  EXPECT_TRUE(OpenGLLoads());
}

}  // namespace
