// The simulated registry keeps the access a key was opened with, as Windows does: the walk of
// the network cards relies on it to prove which rights each key needs.
#include "machine_fixture.h"

namespace {

class SimRegistryAccessTest : public MachineTest {};

TEST_F(SimRegistryAccessTest, CallsNeedTheRightTheyUse) {
  machine.registry().SetString(HKEY_LOCAL_MACHINE, u"Parent\\Child", u"Value", u"text");
  WCHAR name[MAX_PATH];
  BYTE data[64];
  DWORD size = sizeof(data);

  HKEY enumerateOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Parent", 0, KEY_ENUMERATE_SUB_KEYS, &enumerateOnly),
            ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyW(enumerateOnly, 0, name, MAX_PATH), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(enumerateOnly, u"Value", nullptr, nullptr, data, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(enumerateOnly);

  HKEY queryOnly = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Parent\\Child", 0, KEY_QUERY_VALUE, &queryOnly),
            ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyW(queryOnly, 0, name, MAX_PATH), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueExW(queryOnly, u"Value", nullptr, nullptr, data, &size), ERROR_SUCCESS);
  RegCloseKey(queryOnly);

  // RegOpenKeyW's default access allows both.
  HKEY byDefault = nullptr;
  ASSERT_EQ(RegOpenKeyW(HKEY_LOCAL_MACHINE, u"Parent\\Child", &byDefault), ERROR_SUCCESS);
  size = sizeof(data);
  EXPECT_EQ(RegQueryValueExW(byDefault, u"Value", nullptr, nullptr, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyW(byDefault, 0, name, MAX_PATH), ERROR_NO_MORE_ITEMS);
  RegCloseKey(byDefault);
  ExpectNothingOpen();
}

}  // namespace
