// Reading a registry value whole: its size, then the read, asked again when it grew in between.
#include "platform/registry_value.h"

#include <optional>

#include "machine_fixture.h"
#include "platform/scoped_reg_key.h"

namespace {

class RegistryValueTest : public MachineTest {};

TEST_F(RegistryValueTest, WholeReadAsksAgainOnlyWhenTheValueGrew) {
  const sim::Bytes bytes = {1, 2, 3, 4, 5};
  struct Case {
    const char* name;
    DWORD readError;  // of the first read, after the first size query; 0: none
    bool read;
    int calls;
  } cases[] = {
      {"read at once", 0, true, 2},
      {"grew between size and read: asked again", ERROR_MORE_DATA, true, 4},
      {"any other failure ends it", ERROR_ACCESS_DENIED, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.registry().SetValue(HKEY_LOCAL_MACHINE, u"Software\\QOR", u"v", REG_BINARY, bytes);
    qor::ScopedRegKey key;
    ASSERT_EQ(qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, u"Software\\QOR"), ERROR_SUCCESS);
    if (c.readError != 0) m.Fail(sim::Call::RegQueryValueExW, c.readError, 2);
    std::optional<qor::RegistryData> data = qor::ReadWholeRegistryValue(key.Get(), u"v");
    EXPECT_EQ(m.Calls(sim::Call::RegQueryValueExW), c.calls);
    ASSERT_EQ(data.has_value(), c.read);
    if (!data) continue;
    EXPECT_EQ(data->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(data->bytes, bytes);
  }
}

}  // namespace
