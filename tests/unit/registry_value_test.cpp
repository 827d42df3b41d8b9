// Reading a registry value whole: one read when it fits the first buffer, another at the size
// the failed read reports when it does not.
#include "platform/registry_value.h"

#include <optional>

#include "machine_fixture.h"
#include "platform/scoped_reg_key.h"

namespace {

class RegistryValueTest : public MachineTest {};

TEST_F(RegistryValueTest, WholeReadAsksAgainOnlyWhenTheValueDidNotFit) {
  const sim::Bytes small = {1, 2, 3, 4, 5};
  const sim::Bytes large(5000, 7);
  struct Case {
    const char* name;
    const sim::Bytes& bytes;
    DWORD readError;  // of the first read; 0: none
    bool read;
    int calls;
  } cases[] = {
      {"read at once", small, 0, true, 1},
      {"longer than the first read: read again at its size", large, 0, true, 2},
      {"grew after a read: asked again", small, ERROR_MORE_DATA, true, 2},
      {"any other failure ends it", small, ERROR_ACCESS_DENIED, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.registry().SetValue(HKEY_LOCAL_MACHINE, u"Software\\QOR", u"v", REG_BINARY, c.bytes);
    qor::ScopedRegKey key;
    ASSERT_EQ(qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, u"Software\\QOR"), ERROR_SUCCESS);
    if (c.readError != 0) m.Fail(sim::Call::RegQueryValueExW, c.readError);
    std::optional<qor::RegistryData> data = qor::ReadWholeRegistryValue(key.Get(), u"v");
    EXPECT_EQ(m.Calls(sim::Call::RegQueryValueExW), c.calls);
    ASSERT_EQ(data.has_value(), c.read);
    if (!data) continue;
    EXPECT_EQ(data->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(data->bytes, c.bytes);
  }
}

}  // namespace
