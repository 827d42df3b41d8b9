// The display mode and the video adapter probe of the real DLL under Wine. Wine rewrites
// HARDWARE\DEVICEMAP\VIDEO when a program with a display starts and has no ControlSet001, so the
// video machines are written here, after the display is up, with volatile keys under HARDWARE.
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "QORDumpConfig.h"
#include "tests/wine/system_file_wine.h"

namespace {

const wchar_t* const kDeviceMap = L"HARDWARE\\DEVICEMAP\\VIDEO";
const wchar_t* const kDevice = L"\\Device\\Video0";

using Bytes = std::vector<BYTE>;

std::optional<Bytes> ReadValue(const std::wstring& key, const wchar_t* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD size = 0;
  std::optional<Bytes> value;
  if (RegQueryValueExW(handle, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    Bytes data(size);
    if (RegQueryValueExW(handle, name, nullptr, nullptr, data.data(), &size) == ERROR_SUCCESS) {
      data.resize(size);
      value = data;
    }
  }
  RegCloseKey(handle);
  return value;
}

// The low byte of every UTF-16 unit, those that are zero left out.
std::string LowBytes(const std::optional<Bytes>& data) {
  std::string text;
  if (!data || data->size() > 512) return text;
  for (std::size_t at = 0; at + 1 < data->size(); at += 2)
    if ((*data)[at] != 0) text.push_back(static_cast<char>((*data)[at]));
  return text;
}

Bytes Utf16(const std::wstring& text) {
  const BYTE* start = reinterpret_cast<const BYTE*>(text.c_str());
  return Bytes(start, start + (text.size() + 1) * sizeof(wchar_t));
}

// A registry key taken away or written for the life of the object, then put back as it was:
// its values are saved, and keys under HARDWARE and the video keys are volatile, as Wine's are.
class ScopedKey {
 public:
  explicit ScopedKey(std::wstring path) : _Path(std::move(path)) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, _Path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    _Existed = true;
    for (DWORD index = 0;; ++index) {
      wchar_t name[512];
      DWORD nameChars = 512;
      BYTE data[4096];
      DWORD type = 0;
      DWORD size = sizeof(data);
      if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
      _Values.push_back({name, type, Bytes(data, data + size)});
    }
    RegCloseKey(key);
  }
  ~ScopedKey() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, _Path.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, _Path.c_str());
    if (!_Existed) return;
    for (const auto& value : _Values) SetValue(_Path, value.name.c_str(), value.type, value.data);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  void Remove() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, _Path.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, _Path.c_str());
  }

  static bool SetValue(const std::wstring& path, const wchar_t* name, DWORD type, const Bytes& data) {
    bool isVolatile =
        path.compare(0, 9, L"HARDWARE\\") == 0 || path.find(L"\\Control\\Video\\") != std::wstring::npos;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                        isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
      return false;
    LSTATUS status = RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
  }

 private:
  struct Value {
    std::wstring name;
    DWORD type;
    Bytes data;
  };
  std::wstring _Path;
  bool _Existed = false;
  std::vector<Value> _Values;
};

// The kernel path that Wine writes as "\Device\Video0" at every query of the display mode.
std::wstring WineDevicePath() {
  HDC screen = GetDC(nullptr);
  GetDeviceCaps(screen, HORZRES);
  ReleaseDC(nullptr, screen);
  std::optional<Bytes> device = ReadValue(kDeviceMap, kDevice);
  if (!device || device->size() < 2) return L"";
  return std::wstring(reinterpret_cast<const wchar_t*>(device->data()));
}

// The keys the probe derives from a device path: the adapter key without the 18-character
// kernel prefix, the service key without the last 7 characters as well.
std::wstring AdapterKeyOf(const std::wstring& device) { return device.substr(18); }
std::wstring ServiceKeyOf(const std::wstring& device) { return device.substr(18, device.size() - 25); }

// Closes the message box the probe shows, after reading its caption and text.
class MessageBoxCloser {
 public:
  MessageBoxCloser() : _Thread([this] { Run(); }) {}
  ~MessageBoxCloser() {
    _Stop = true;
    _Thread.join();
  }
  std::wstring caption, text;
  std::atomic<bool> seen{false};

 private:
  void Run() {
    for (int attempt = 0; attempt < 400 && !_Stop; ++attempt) {
      HWND box = FindWindowW(L"#32770", nullptr);
      DWORD process = 0;
      if (box != nullptr && GetWindowThreadProcessId(box, &process) && process == GetCurrentProcessId()) {
        wchar_t buffer[1024] = {};
        GetWindowTextW(box, buffer, 1024);
        caption = buffer;
        EnumChildWindows(box, &MessageBoxCloser::TakeText, reinterpret_cast<LPARAM>(this));
        seen = true;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(25);
    }
  }
  static BOOL CALLBACK TakeText(HWND child, LPARAM self) {
    wchar_t name[32] = {};
    wchar_t buffer[1024] = {};
    GetClassNameW(child, name, 32);
    GetWindowTextW(child, buffer, 1024);
    if (std::wstring(name) == L"Static" && buffer[0] != 0)
      reinterpret_cast<MessageBoxCloser*>(self)->text = buffer;
    return TRUE;
  }
  std::atomic<bool> _Stop{false};
  std::thread _Thread;
};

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
    ASSERT_TRUE(closer.seen);
    caption = closer.caption;
    text = closer.text;
  }
  EXPECT_EQ(Narrow(text), "RegOpenKey2");
  EXPECT_EQ(Narrow(caption), Narrow(expected));
}

// Last of the program: once the device map has been taken away, Wine rebuilds its video keys at
// every later query of the display mode in this process, so no video machine would hold.
TEST_F(WineVideo, NoDeviceMapLeavesEverythingEmpty) {
  ScopedKey deviceMap(kDeviceMap);
  deviceMap.Remove();
  MessageBoxCloser closer;
  {
    QORDumpConfig config;
    EXPECT_STREQ(config.GetHardwareAdapterString().ConvertToChar(), "");
    EXPECT_STREQ(config.GetHardwareChipType().ConvertToChar(), "");
    EXPECT_EQ(config.GetHardwareMemorySize(), 0);
    EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "");
    EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "");
  }
  EXPECT_FALSE(closer.seen);
}

}  // namespace
