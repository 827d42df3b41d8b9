// The display mode and the video adapter probe of the real DLL under Wine. Wine rewrites
// HARDWARE\DEVICEMAP\VIDEO when a program with a display starts and has no ControlSet001, so the
// video machines are written here, after the display is up, with volatile keys under HARDWARE.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "tests/wine/system_file_wine.h"
#include "tests/wine/video_machine_wine.h"

namespace {

using namespace winetest;

// The low byte of every UTF-16 unit, those that are zero left out.
std::string LowBytes(const std::optional<Bytes>& data) {
  std::string text;
  if (!data || data->size() > 512) return text;
  for (std::size_t at = 0; at + 1 < data->size(); at += 2)
    if ((*data)[at] != 0) text.push_back(static_cast<char>((*data)[at]));
  return text;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t unit : text) narrow.push_back(static_cast<char>(unit & 0xFF));
  return narrow;
}

class WineVideo : public ::testing::Test {
 protected:
  // The display is up before the test writes its machine.
  void SetUp() override {
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    ReleaseDC(nullptr, screen);
  }
};

TEST_F(WineVideo, DisplayModeEqualsTheScreenDC) {
  const int indexes[] = {HORZRES, VERTRES, VREFRESH, PLANES, BITSPIXEL, NUMCOLORS, COLORRES};
  std::vector<int> expected;
  HDC screen = GetDC(nullptr);
  for (int index : indexes) expected.push_back(GetDeviceCaps(screen, index));
  ReleaseDC(nullptr, screen);
  QORDumpConfig config;
  EXPECT_EQ(std::vector<int>({config.GetHorizontalResolution(), config.GetVerticalResolution(),
                              config.GetRefreshRate(), config.GetPlanes(), config.GetBitPixels(),
                              config.GetNumColors(), config.GetColorRes()}),
            expected);
  EXPECT_GT(config.GetHorizontalResolution(), 0);
}

TEST_F(WineVideo, PlainPrefixHardwareTextsAreThePrefixValues) {
  std::optional<Bytes> device = ReadValue(kDeviceMap, kDevice);
  ASSERT_TRUE(device && device->size() > 36) << "no device map on this prefix";
  std::wstring adapterKey(reinterpret_cast<const wchar_t*>(device->data() + 36));
  QORDumpConfig config;
  EXPECT_EQ(config.GetHardwareAdapterString().ConvertToChar(),
            LowBytes(ReadValue(adapterKey, L"HardwareInformation.AdapterString")));
  EXPECT_EQ(config.GetHardwareBiosString().ConvertToChar(),
            LowBytes(ReadValue(adapterKey, L"HardwareInformation.BiosString")));
  EXPECT_EQ(config.GetHardwareChipType().ConvertToChar(),
            LowBytes(ReadValue(adapterKey, L"HardwareInformation.ChipType")));
  EXPECT_EQ(config.GetHardwareDacType().ConvertToChar(),
            LowBytes(ReadValue(adapterKey, L"HardwareInformation.DacType")));
  std::optional<Bytes> memory = ReadValue(adapterKey, L"HardwareInformation.MemorySize");
  int expectedMemory = 0;
  if (memory && memory->size() >= 4)
    expectedMemory = static_cast<int>(
        ((*memory)[0] | (*memory)[1] << 8 | (*memory)[2] << 16 | static_cast<DWORD>((*memory)[3]) << 24) >>
        20);
  EXPECT_EQ(config.GetHardwareMemorySize(), expectedMemory);
  // No ControlSet001, so no driver service key.
  EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "");
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "");
}

TEST_F(WineVideo, DerivedServiceKeyNamesAVersionedDriver) {
  const std::wstring device = WineDevicePath();
  ASSERT_GT(device.size(), 26u);
  winetest::ScopedSystemFile driver(L"qorsimdrv.dll", winetest::VersionedDll(L"driver"));
  ASSERT_TRUE(driver.IsPlaced());
  ScopedKey service(ServiceKeyOf(device));
  ASSERT_TRUE(ScopedKey::SetValue(ServiceKeyOf(device), L"ImagePath", REG_EXPAND_SZ,
                                  Utf16(L"System32\\qorsimdrv.dll")));
  QORDumpConfig config;
  EXPECT_EQ(config.GetHardwareAdapterString().ConvertToChar(),
            LowBytes(ReadValue(AdapterKeyOf(device), L"HardwareInformation.AdapterString")));
  EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "System32\\qorsimdrv.dll");
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "qorsimdrv.dll");
  EXPECT_STREQ(config.GetDriverProductVersion().ConvertToChar(), "QOR Sim Display 10.0");
  EXPECT_STREQ(config.GetDriverFileVersion().ConvertToChar(), "10.0.19041.1 (sim display)");
  EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "10.0.19041.1");
  EXPECT_STREQ(config.GetDriverDate().ConvertToChar(), "");
}

TEST_F(WineVideo, NvFallbackNamesADriverWithoutVersionResource) {
  const long long time = 1100000000;
  winetest::ScopedSystemFile driver(L"qornvdrv.dll", L"", time);
  ASSERT_TRUE(driver.IsPlaced());
  const std::wstring nv = L"System\\ControlSet001\\Services\\nv";
  ScopedKey controlSet(L"System\\ControlSet001");
  ASSERT_TRUE(ScopedKey::SetValue(nv, L"ImagePath", REG_EXPAND_SZ, Utf16(L"System32\\qornvdrv.dll")));
  QORDumpConfig config;
  std::time_t expected = time;
  EXPECT_STRNE(config.GetHardwareAdapterString().ConvertToChar(), "");
  EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "System32\\qornvdrv.dll");
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "qornvdrv.dll");
  EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "");
  EXPECT_EQ(config.GetDriverDate().ConvertToChar(), std::string(std::ctime(&expected)));
}

TEST_F(WineVideo, AdapterKeyThatDoesNotExistShowsTheSystemMessage) {
  const std::wstring device = WineDevicePath();
  ASSERT_GT(device.size(), 18u);
  ScopedKey adapter(AdapterKeyOf(device));
  adapter.Remove();
  wchar_t expected[512] = {};
  ASSERT_NE(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           ERROR_FILE_NOT_FOUND, 0, expected, 512, nullptr),
            0u);
  std::wstring caption, text;
  {
    MessageBoxCloser closer;
    {
      QORDumpConfig config;
      EXPECT_STREQ(config.GetHardwareAdapterString().ConvertToChar(), "");
      EXPECT_EQ(config.GetHardwareMemorySize(), 0);
      EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "");
    }
    ASSERT_TRUE(closer.Seen());
    caption = closer.caption;
    text = closer.text;
  }
  EXPECT_EQ(Narrow(text), "RegOpenKey2");
  EXPECT_EQ(Narrow(caption), Narrow(expected));
}

// Taking the device map away reduces Wine's display to a fallback mode for the rest of the
// process, so this machine has a Wine environment, and a process, of its own.
class NoDeviceMapVideo : public WineVideo {};

TEST_F(NoDeviceMapVideo, NothingIsReadAndNoMessageBoxIsShown) {
  ScopedKey deviceMap(kDeviceMap);
  deviceMap.Remove();
  MessageBoxCloser closer;
  {
    QORDumpConfig config;
    EXPECT_STREQ(config.GetHardwareAdapterString().ConvertToChar(), "");
    EXPECT_STREQ(config.GetHardwareBiosString().ConvertToChar(), "");
    EXPECT_STREQ(config.GetHardwareChipType().ConvertToChar(), "");
    EXPECT_STREQ(config.GetHardwareDacType().ConvertToChar(), "");
    EXPECT_EQ(config.GetHardwareMemorySize(), 0);
    EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "");
    EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "");
    EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "");
  }
  EXPECT_FALSE(closer.Seen());
}

}  // namespace
