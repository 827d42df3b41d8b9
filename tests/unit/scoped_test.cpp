// The one holder of platform resources: what it frees, when, and what it lets go, over the
// simulated machine's ledger.
#include <string>
#include <utility>
#include <vector>

#include "machine_fixture.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_reg_key.h"
#include "platform/scoped_window.h"

namespace {

constexpr const char16_t* kKeyA = u"Software\\QOR\\A";
constexpr const char16_t* kKeyB = u"Software\\QOR\\B";

class ScopedTest : public MachineTest {
 protected:
  void SetUp() override {
    machine.registry().SetDword(HKEY_LOCAL_MACHINE, kKeyA, u"v", 1);
    machine.registry().SetDword(HKEY_LOCAL_MACHINE, kKeyB, u"v", 2);
  }

  static qor::ScopedRegKey Open(const char16_t* path) {
    qor::ScopedRegKey key;
    EXPECT_EQ(qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, path), ERROR_SUCCESS);
    return key;
  }

  std::vector<std::string> Released() { return machine.ledger().Released(); }
};

TEST_F(ScopedTest, ResetFreesWhatIsHeldThenHoldsTheNewOneAndKeepsTheLastError) {
  qor::ScopedRegKey key = Open(kKeyA);
  qor::ScopedRegKey other = Open(kKeyB);
  HKEY b = other.Get();
  // The close fails and sets its own error; the caller's error is what the code reads after.
  machine.Fail(sim::Call::RegCloseKey, ERROR_ACCESS_DENIED);
  SetLastError(ERROR_FILE_NOT_FOUND);
  key.Reset(other.Take());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(machine.Calls(sim::Call::RegCloseKey), 1);
  EXPECT_EQ(key.Get(), b);
  EXPECT_FALSE(other.IsValid());

  key.Reset(key.Get());  // the handle already held stays held
  EXPECT_TRUE(machine.ledger().IsOpen(sim::Resource::RegistryKey, b));
  key.Reset();
  EXPECT_FALSE(machine.ledger().IsOpen(sim::Resource::RegistryKey, b));
  EXPECT_FALSE(key.IsValid());
}

TEST_F(ScopedTest, TakeLetsGoAndFreesNothing) {
  HKEY taken = nullptr;
  {
    qor::ScopedRegKey key = Open(kKeyA);
    taken = key.Take();
    EXPECT_FALSE(key.IsValid());
  }
  EXPECT_TRUE(machine.ledger().IsOpen(sim::Resource::RegistryKey, taken));
  EXPECT_EQ(machine.Calls(sim::Call::RegCloseKey), 0);
  RegCloseKey(taken);
  ExpectNothingOpen();
}

TEST_F(ScopedTest, MovesFreeEachHandleExactlyOnce) {
  {
    qor::ScopedRegKey a = Open(kKeyA);
    qor::ScopedRegKey moved(std::move(a));
    qor::ScopedRegKey b = Open(kKeyB);
    b = std::move(moved);  // B is closed here, A travels on
    EXPECT_EQ(Released(), std::vector<std::string>{"registry key 'Software\\QOR\\B'"});
  }
  EXPECT_EQ(Released(),
            (std::vector<std::string>{"registry key 'Software\\QOR\\B'", "registry key 'Software\\QOR\\A'"}));
  EXPECT_EQ(machine.Calls(sim::Call::RegCloseKey), 2);
  ExpectNothingOpen();
}

// ReleaseDC gives a DC back only with the window it was taken for, so a DC whose window did not
// travel with it would stay held.
TEST_F(ScopedTest, StatefulTraitsTravelWithTheHandle) {
  qor::ScopedWindow window(
      CreateWindowExA(0, "EDIT", "w", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(window.IsValid());
  {
    qor::ScopedGetDC screen = qor::GetScopedDC(nullptr);
    qor::ScopedGetDC dc = qor::GetScopedDC(window.Get());
    screen = std::move(dc);
    EXPECT_EQ(Released(), std::vector<std::string>{"device context 'screen'"});
  }
  EXPECT_EQ(Released(), (std::vector<std::string>{"device context 'screen'", "device context 'w'"}));
  window.Reset();
  ExpectNothingOpen();
}

TEST_F(ScopedTest, OpeningThatFailsHoldsNothing) {
  qor::ScopedRegKey key = Open(kKeyA);
  EXPECT_EQ(qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, u"Software\\QOR\\missing"),
            static_cast<LSTATUS>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(key.IsValid());
  EXPECT_EQ(Released(), std::vector<std::string>{"registry key 'Software\\QOR\\A'"});  // closed first
  machine.Fail(sim::Call::RegOpenKeyW, ERROR_ACCESS_DENIED);
  EXPECT_EQ(qor::OpenRegKeyWithDefaultAccess(key, HKEY_LOCAL_MACHINE, kKeyB),
            static_cast<LSTATUS>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(key.IsValid());
  ExpectNothingOpen();
}

}  // namespace
