// Every monitor with its place, mode and DPI; the DPI from the monitor, else the system, else
// the screen, each looked up where it may be missing.
#include <functional>

#include "inventory/monitors/monitors.h"
#include "inventory_facts.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

using inventory_test::Shown;

// One line per monitor: "device primary left,top widthxheight refresh dpi scale".
std::vector<std::string> Read() {
  const inventory::Read<std::vector<inventory::Monitor>> monitors = inventory::ReadMonitors();
  if (!monitors.HasValue()) return {"missing: " + inventory::FailureText(monitors.failure)};
  std::vector<std::string> lines;
  for (const inventory::Monitor& monitor : *monitors) {
    std::string place = "missing: " + inventory::FailureText(monitor.place.failure);
    if (monitor.place.HasValue())
      place = sim::Narrow(monitor.place->device) + (monitor.place->primary ? " primary " : " ") +
              std::to_string(monitor.place->left) + "," + std::to_string(monitor.place->top) + " " +
              std::to_string(monitor.place->width) + "x" + std::to_string(monitor.place->height);
    lines.push_back(place + " | " + Shown(monitor.refreshHz) + " | " + Shown(monitor.dpi) + " | " +
                    Shown(monitor.scalePercent));
  }
  return lines;
}

void TwoMonitors(sim::Machine& m) {
  m.monitors().list = {{u"\\\\.\\DISPLAY1", RECT{0, 0, 1920, 1080}, true, 60, true, 144},
                       {u"\\\\.\\DISPLAY2", RECT{1920, 0, 4480, 1440}, false, 144, true, 120}};
  m.monitors().systemDpi = 168;  // unlike either monitor's, so that a fallback shows
}

class MonitorsTest : public MachineTest {};

TEST_F(MonitorsTest, EachMonitorWithItsPlaceModeAndDpi) {
  const std::string first = "\\\\.\\DISPLAY1 primary 0,0 1920x1080";
  const std::string second = "\\\\.\\DISPLAY2 1920,0 2560x1440";
  struct Case {
    const char* name;
    std::function<void(sim::Machine&)> change;
    std::vector<std::string> expected;
  } cases[] = {
      {"each monitor its own DPI",
       [](sim::Machine&) {},
       {first + " | 60 | 144 | 150", second + " | 144 | 120 | 125"}},
      {"no shcore: the system's DPI",
       [](sim::Machine& m) { m.modules().Remove(u"shcore"); },
       {first + " | 60 | 168 | 175", second + " | 144 | 168 | 175"}},
      {"neither: the screen's",
       [](sim::Machine& m) {
         m.modules().Remove(u"shcore");
         m.modules().Find(u"user32")->exports.clear();
         m.display().caps[LOGPIXELSX] = 96;
       },
       {first + " | 60 | 96 | 100", second + " | 144 | 96 | 100"}},
      {"no DPI anywhere",
       [](sim::Machine& m) {
         m.modules().Remove(u"shcore");
         m.modules().Remove(u"user32");
       },
       {first + " | 60 | missing: the screen reports no DPI | missing: the screen reports no DPI",
        second + " | 144 | missing: the screen reports no DPI | missing: the screen reports no DPI"}},
      {"Windows 10 1607, which knows the first per-monitor awareness alone",
       [](sim::Machine& m) { m.monitors().knowsV2 = false; },
       {first + " | 60 | 144 | 150", second + " | 144 | 120 | 125"}},
      {"no thread awareness to ask for: an unaware thread is shown 96 DPI",
       [](sim::Machine& m) { m.modules().Find(u"user32")->exports.erase("SetThreadDpiAwarenessContext"); },
       {first + " | 60 | 96 | 100", second + " | 144 | 96 | 100"}},
      {"the hardware's default rate",
       [](sim::Machine& m) {
         m.monitors().list[0].refreshHz = 0;
         m.monitors().list[1].refreshHz = 1;
       },
       {first + " | missing: the hardware's default rate | 144 | 150",
        second + " | missing: the hardware's default rate | 120 | 125"}},
      {"a monitor without a mode",
       [](sim::Machine& m) { m.monitors().list[1].hasMode = false; },
       {first + " | 60 | 144 | 150",
        second + " | missing: EnumDisplaySettingsW failed (error 87) | 120 | 125"}},
      {"a device name that fills its field, unterminated",
       [](sim::Machine& m) {
         m.monitors().list = {{std::u16string(40, u'D'), RECT{0, 0, 800, 600}, true, 60, false, 96}};
       },
       {std::string(32, 'D') +
        " primary 0,0 800x600 | missing: EnumDisplaySettingsW failed (error 87) | 96 | 100"}},
      {"a rectangle inside out",
       [](sim::Machine& m) {
         m.monitors().list = {{u"\\\\.\\DISPLAY1", RECT{100, 100, 0, 0}, false, 60, true, 96}};
       },
       {"\\\\.\\DISPLAY1 100,100 0x0 | 60 | 96 | 100"}},
      {"no monitor", [](sim::Machine& m) { m.monitors().list.clear(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    TwoMonitors(m);
    c.change(m);
    EXPECT_EQ(Read(), c.expected);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(MonitorsTest, TheThreadsAwarenessComesBack) {
  TwoMonitors(machine);
  machine.monitors().threadAwareness = DPI_AWARENESS_CONTEXT_SYSTEM_AWARE;
  Read();
  EXPECT_EQ(machine.monitors().threadAwareness, DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
  EXPECT_EQ(machine.Calls(sim::Call::SetThreadDpiAwarenessContext), 2);
}

TEST_F(MonitorsTest, TheSystemsDpiIsAskedOnceForAllMonitors) {
  TwoMonitors(machine);
  machine.modules().Remove(u"shcore");
  Read();
  EXPECT_EQ(machine.Calls(sim::Call::GetDpiForSystem), 1);
}

TEST_F(MonitorsTest, RunningOutOfMemoryWhileListingIsThrownAfterTheSystemReturned) {
  TwoMonitors(machine);
  machine.FailNthAllocation(1);
  EXPECT_THROW(inventory::ReadMonitors(), std::bad_alloc);
  ExpectNothingOpen();
}

TEST_F(MonitorsTest, EveryCallFailingInTurn) {
  std::vector<std::string> whole;
  {
    sim::Machine m;
    TwoMonitors(m);
    whole = Read();
  }
  SweepEveryCall(TwoMonitors, [&](sim::Machine& m) {
    const std::vector<std::string> got = Read();
    const std::optional<sim::Call> hit = m.HitCall();
    // A release changes nothing, nor does a refused awareness, which the first form stands in for
    // (or, given back, the thread keeps).
    if (!hit || hit == sim::Call::FreeLibrary || hit == sim::Call::SetThreadDpiAwarenessContext) {
      EXPECT_EQ(got, whole);
    } else if (hit == sim::Call::EnumDisplayMonitors) {
      EXPECT_EQ(got, std::vector<std::string>{"missing: EnumDisplayMonitors failed (error 87)"});
    } else {
      // The monitor's own DPI gives way to the system's; anything else is missing, never changed.
      ASSERT_EQ(got.size(), whole.size());
      EXPECT_NE(got, whole);
    }
  });
}

}  // namespace
