// The OpenGL check over the simulated machine: versions, failures at every step, what is
// released and in which order, and the module's window class.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "tests/common/unwritten.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

// Each test loads the module as the loader would and unloads it with FreeLibrary at the end.
class OpenGLTest : public MachineTest {
 protected:
  HINSTANCE moduleInstance = machine.modules().Handle(machine.modules().Add(u"QORDumpConfig"));

  void SetUp() override { DllMain(moduleInstance, DLL_PROCESS_ATTACH, nullptr); }
  void TearDown() override {
    DllMain(moduleInstance, DLL_PROCESS_DETACH, nullptr);
    ExpectNothingOpen();
  }

  struct Run {
    int result;
    std::vector<int> outputs;
  };
  Run Check(QORDumpConfig& config) {
    Run run{kUnwritten, {kUnwritten, kUnwritten, kUnwritten, kUnwritten}};
    run.result = config.CheckOpenGL(run.outputs[0], run.outputs[1], run.outputs[2], run.outputs[3]);
    return run;
  }

  // What a call may leave: the module's window class, nothing else.
  void ExpectOnlyTheClassHeld(const std::string& what) {
    const sim::Ledger& ledger = machine.ledger();
    EXPECT_EQ(ledger.OpenCount(), ledger.OpenCount(sim::Resource::WindowClass)) << what << "\n"
                                                                                << ledger.Describe();
    EXPECT_TRUE(machine.windowing().windows.empty()) << what;
    EXPECT_EQ(machine.opengl().current, nullptr) << what;
  }

  // The class registered under the module's instance, not the system's of the same name.
  const sim::WindowClass* ModuleClass() {
    return machine.windowing().FindClass(u"edit", moduleInstance, false);
  }
};

const std::vector<int> kOutputsUnwritten = {kUnwritten, kUnwritten, kUnwritten, kUnwritten};

TEST_F(OpenGLTest, VersionTextsAndVerdicts) {
  struct Case {
    std::optional<std::string> version;
    QOROpenGLCheck::Status result;
    std::vector<int> outputs;
  } cases[] = {
      {"1.1.0", QOROpenGLCheck::Available, {1, 0, 1, 1}},
      {"4.6.0 Vendor 535.129", QOROpenGLCheck::Available, {1, 0, 4, 6}},
      {"1.0", QOROpenGLCheck::Available, {1, 0, 1, 0}},
      {"0.9", QOROpenGLCheck::Older, {1, 0, 0, 9}},
      {"1.-1", QOROpenGLCheck::Older, {1, 0, 1, -1}},
      {" 3.3 (Core Profile)", QOROpenGLCheck::Available, {1, 0, 3, 3}},
      {std::nullopt, QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"OpenGL ES 3.2", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"4", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"4.", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"4 .6", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"4.x", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"99999999999.0", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {"1.99999999999", QOROpenGLCheck::NoContext, kOutputsUnwritten},
      {std::string(100000, '9'), QOROpenGLCheck::NoContext, kOutputsUnwritten},
  };
  QORDumpConfig config;
  for (const auto& c : cases) {
    const std::string name = c.version ? c.version->substr(0, 20) : "null";
    SCOPED_TRACE(name);
    machine.opengl().version = c.version;
    Run run = Check(config);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.outputs, c.outputs);
    ExpectOnlyTheClassHeld(name);
  }
}

// A driver's text without its NUL is read no further than 256 bytes: each answer here is exactly
// that long, so a read past the bound runs off its buffer.
TEST_F(OpenGLTest, UnterminatedVersionTextIsReadWithinItsBound) {
  struct Case {
    const char* name;
    std::string version;
    QOROpenGLCheck::Status result;
    std::vector<int> outputs;
  } cases[] = {
      {"version, then vendor text to the bound",
       "4.5" + std::string(253, 'x'),
       QOROpenGLCheck::Available,
       {1, 0, 4, 5}},
      {"minor digits to the bound", "4." + std::string(254, '5'), QOROpenGLCheck::NoContext,
       kOutputsUnwritten},
      {"blanks to the bound", std::string(256, ' '), QOROpenGLCheck::NoContext, kOutputsUnwritten},
  };
  QORDumpConfig config;
  machine.opengl().versionTerminated = false;
  for (const auto& c : cases) {
    machine.opengl().version = c.version;
    Run run = Check(config);
    EXPECT_EQ(run.result, c.result) << c.name;
    EXPECT_EQ(run.outputs, c.outputs) << c.name;
    ExpectOnlyTheClassHeld(c.name);
  }
}

TEST_F(OpenGLTest, HiddenWindowWithAnOpenGLPixelFormat) {
  QORDumpConfig config;
  std::size_t releasedBefore = machine.ledger().Released().size();
  const int dcsBefore = machine.Calls(sim::Call::GetDC);
  ASSERT_EQ(Check(config).result, QOROpenGLCheck::Available);

  PIXELFORMATDESCRIPTOR expected{};
  expected.nSize = 40;
  expected.nVersion = 1;
  expected.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
  expected.iPixelType = PFD_TYPE_RGBA;
  expected.cColorBits = 32;
  ASSERT_TRUE(machine.opengl().lastRequest.has_value());
  EXPECT_EQ(std::memcmp(&*machine.opengl().lastRequest, &expected, sizeof(expected)), 0);

  // The window: 100 x 100 at 0, 0, never shown; its size reached the viewport before any
  // context existed, and its WM_PAINT was posted to the thread's queue.
  ASSERT_EQ(machine.opengl().viewports.size(), 1u);
  const sim::Viewport& viewport = machine.opengl().viewports[0];
  EXPECT_EQ((std::vector<int>{viewport.x, viewport.y, viewport.width, viewport.height}),
            (std::vector<int>{0, 0, 100, 100}));
  EXPECT_FALSE(viewport.withContext);
  ASSERT_EQ(machine.windowing().posted.size(), 1u);
  EXPECT_EQ(machine.windowing().posted[0].message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(machine.windowing().posted[0].wParam, 0u);
  EXPECT_EQ(machine.windowing().posted[0].lParam, 0);
  EXPECT_EQ(machine.Calls(sim::Call::ShowWindow), 1);

  // The window's DC is taken once, for the pixel format and the context; at the end the context
  // (still current), the DC, the window and last the library.
  EXPECT_EQ(machine.Calls(sim::Call::GetDC) - dcsBefore, 1);
  std::vector<std::string> released(machine.ledger().Released().begin() + static_cast<long>(releasedBefore),
                                    machine.ledger().Released().end());
  EXPECT_EQ(released,
            (std::vector<std::string>{"GL context 'QORCheckConfig'", "device context 'QORCheckConfig'",
                                      "window 'QORCheckConfig'", "library 'opengl32'"}));
  ExpectOnlyTheClassHeld("success");
}

TEST_F(OpenGLTest, WindowIsCreatedAsTheModuleAsksAndNeverShown) {
  QORDumpConfig config;
  ASSERT_EQ(Check(config).result, QOROpenGLCheck::Available);
  ASSERT_EQ(machine.windowing().destroyed.size(), 1u);
  const sim::Window& window = machine.windowing().destroyed[0];
  EXPECT_EQ(window.name, "QORCheckConfig");
  EXPECT_EQ(window.style, 0x06CF0000u);
  EXPECT_EQ((std::vector<int>{window.x, window.y, window.width, window.height}),
            (std::vector<int>{0, 0, 100, 100}));
  EXPECT_EQ(window.instance, moduleInstance);
  EXPECT_EQ(window.classAtom, machine.windowing().FindClassAtom(u"EDIT", moduleInstance, false));
  EXPECT_FALSE(window.everVisible);
  EXPECT_EQ(window.pixelFormat, 1);
}

TEST_F(OpenGLTest, EveryFailingStepReleasesWhatItTook) {
  struct Case {
    const char* name;
    sim::Call call;
    int nth;
    QOROpenGLCheck::Status result;
  } cases[] = {
      {"LoadLibraryW", sim::Call::LoadLibraryW, 1, QOROpenGLCheck::NoLibrary},
      {"GetProcAddress", sim::Call::GetProcAddress, 3, QOROpenGLCheck::NoLibrary},
      {"CreateWindowExA", sim::Call::CreateWindowExA, 1, QOROpenGLCheck::NoContext},
      {"GetDC", sim::Call::GetDC, 1, QOROpenGLCheck::NoContext},
      {"ChoosePixelFormat", sim::Call::ChoosePixelFormat, 1, QOROpenGLCheck::NoContext},
      {"SetPixelFormat", sim::Call::SetPixelFormat, 1, QOROpenGLCheck::NoContext},
      {"wglCreateContext", sim::Call::wglCreateContext, 1, QOROpenGLCheck::NoContext},
      {"wglMakeCurrent", sim::Call::wglMakeCurrent, 1, QOROpenGLCheck::NoContext},
      {"glGetString", sim::Call::glGetString, 1, QOROpenGLCheck::NoContext},
      {"ShowWindow", sim::Call::ShowWindow, 1, QOROpenGLCheck::Available},
  };
  QORDumpConfig config;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.Fail(c.call, ERROR_GEN_FAILURE, c.nth);
    Run run = Check(config);
    EXPECT_EQ(run.result, c.result);
    EXPECT_EQ(run.outputs,
              c.result == QOROpenGLCheck::Available ? (std::vector<int>{1, 0, 4, 6}) : kOutputsUnwritten);
    ExpectOnlyTheClassHeld(c.name);
  }
}

TEST_F(OpenGLTest, MachineWithoutOpenGL) {
  QORDumpConfig config;
  for (bool missingEntry : {false, true}) {
    sim::Machine m;
    QORDumpConfig onThisMachine;
    if (missingEntry) {
      m.modules().Find(u"opengl32")->exports.erase("glGetString");
    } else {
      m.modules().Find(u"opengl32")->loadable = false;
    }
    SCOPED_TRACE(missingEntry ? "an entry point missing" : "no library");
    Run run = Check(onThisMachine);
    EXPECT_EQ(run.result, QOROpenGLCheck::NoLibrary);
    EXPECT_EQ(run.outputs, kOutputsUnwritten);
    EXPECT_EQ(m.Calls(sim::Call::RegisterClassW) + m.Calls(sim::Call::CreateWindowExA), 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(OpenGLTest, ClassIsRegisteredOncePerLoadUnderTheModulesInstance) {
  QORDumpConfig config;
  EXPECT_EQ(Check(config).result, QOROpenGLCheck::Available);
  EXPECT_EQ(Check(config).result, QOROpenGLCheck::Available);
  EXPECT_EQ(machine.Calls(sim::Call::RegisterClassW), 1);
  EXPECT_EQ(machine.Calls(sim::Call::CreateWindowExA), 2);
  const sim::WindowClass* windowClass = ModuleClass();
  ASSERT_NE(windowClass, nullptr);
  EXPECT_EQ(windowClass->instance, moduleInstance);
  EXPECT_EQ(windowClass->style, static_cast<UINT>(CS_OWNDC));
  EXPECT_EQ(windowClass->icon, LoadIconW(nullptr, IDI_WINLOGO));
  EXPECT_EQ(windowClass->cursor, LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(windowClass->background, nullptr);

  // Unloading takes the class away; the next load registers it again.
  DllMain(moduleInstance, DLL_PROCESS_DETACH, nullptr);
  EXPECT_EQ(ModuleClass(), nullptr);
  EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe();
  DllMain(moduleInstance, DLL_PROCESS_ATTACH, nullptr);
  EXPECT_EQ(Check(config).result, QOROpenGLCheck::Available);
  EXPECT_EQ(machine.Calls(sim::Call::RegisterClassW), 2);
  // At process exit the detach gives nothing back.
  int exiting = 1;
  DllMain(moduleInstance, DLL_PROCESS_DETACH, &exiting);
  EXPECT_NE(ModuleClass(), nullptr);
}

TEST_F(OpenGLTest, FailedRegistrationIsNotTriedAgain) {
  QORDumpConfig config;
  machine.Fail(sim::Call::RegisterClassW, ERROR_NOT_ENOUGH_MEMORY);
  Run first = Check(config);
  EXPECT_EQ(first.result, QOROpenGLCheck::NoContext);
  EXPECT_EQ(first.outputs, kOutputsUnwritten);
  EXPECT_EQ(machine.Calls(sim::Call::CreateWindowExA), 0);
  ExpectOnlyTheClassHeld("registration failed");
  // The window then is the system's edit control, and the check goes on with it.
  EXPECT_EQ(Check(config).result, QOROpenGLCheck::Available);
  EXPECT_EQ(machine.Calls(sim::Call::RegisterClassW), 1);
  EXPECT_EQ(machine.Calls(sim::Call::CreateWindowExA), 1);
  ExpectOnlyTheClassHeld("second call");
}

TEST_F(OpenGLTest, EditControlsOfTheApplicationStayEditControls) {
  QORDumpConfig config;
  ASSERT_EQ(Check(config).result, QOROpenGLCheck::Available);
  HINSTANCE application = GetModuleHandleW(nullptr);
  ASSERT_NE(application, nullptr);
  HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, application, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(machine.windowing().Find(edit)->procedure, &sim::EditControlProcedure);
  EXPECT_EQ(SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"typed")), TRUE);
  WCHAR text[16] = {};
  EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"typed");
  DestroyWindow(edit);
}

TEST_F(OpenGLTest, WindowProcedureMessages) {
  QORDumpConfig config;
  ASSERT_EQ(Check(config).result, QOROpenGLCheck::Available);
  HWND window =
      CreateWindowExA(0, "EDIT", "probe", 0, 0, 0, 20, 30, nullptr, nullptr, moduleInstance, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(machine.windowing().Find(window)->procedure, &sim::EditControlProcedure);
  // Outside a check no GL is loaded, so sizing only posts the paint.
  EXPECT_EQ(machine.opengl().viewports.size(), 1u);
  EXPECT_EQ(machine.windowing().posted.back().window, window);

  std::size_t released = machine.ledger().Released().size();
  EXPECT_EQ(SendMessageW(window, WM_PAINT, 0, 0), 0);
  ASSERT_EQ(machine.ledger().Released().size(), released + 1);
  EXPECT_EQ(machine.ledger().Released().back(), "device context 'paint'");

  EXPECT_EQ(SendMessageW(window, WM_CHAR, 'a', 0), 0);
  EXPECT_FALSE(machine.windowing().quitCode.has_value());
  EXPECT_EQ(SendMessageW(window, WM_CHAR, 27, 0), 0);
  EXPECT_EQ(machine.windowing().quitCode, 0);
  machine.windowing().quitCode.reset();
  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(machine.windowing().quitCode, 0);
  EXPECT_TRUE(IsWindow(window));  // closing only asks the caller's loop to quit
  EXPECT_EQ(SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")), TRUE);  // the default
  DestroyWindow(window);
}

}  // namespace
