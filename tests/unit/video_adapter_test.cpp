// The display mode and the video adapter probe of the snapshot.
#include <ctime>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "machine_fixture.h"

namespace {

constexpr const char16_t* kDeviceMap = u"HARDWARE\\DEVICEMAP\\VIDEO";
constexpr const char16_t* kDevice = u"\\Device\\Video0";
// The kernel path of the adapter key: its service key with "Device0" after it.
constexpr const char16_t* kDevicePath =
    u"\\Registry\\Machine\\System\\ControlSet001\\Services\\simvid\\Device0";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
constexpr const char16_t* kServiceKey = u"System\\ControlSet001\\Services\\simvid";
constexpr const char16_t* kNvKey = u"System\\ControlSet001\\Services\\nv";
// A device path whose derived service key does not exist, as on machines with a class key.
constexpr const char16_t* kClassDevicePath = u"\\Registry\\Machine\\System\\Video\\{5B45201D}\\0000";
constexpr const char16_t* kClassAdapterKey = u"System\\Video\\{5B45201D}\\0000";

class VideoAdapterTest : public MachineTest {
 protected:
  // A whole video machine: device map, adapter key with its hardware texts, driver service key
  // whose image path names a versioned driver file.
  static void AddAdapter(sim::Machine& m, const char16_t* devicePath = kDevicePath,
                         const char16_t* kAdapterKey = ::kAdapterKey) {
    sim::Registry& r = m.registry();
    r.SetString(HKEY_LOCAL_MACHINE, kDeviceMap, kDevice, devicePath);
    r.SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.AdapterString", REG_BINARY,
               sim::Utf16Bytes(u"Sim Graphics 9000"));
    r.SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.BiosString", REG_BINARY,
               sim::Utf16Bytes(u"BIOS 1.0"));
    r.SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.ChipType", REG_BINARY,
               sim::Utf16Bytes(u"SIM9K"));
    r.SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.DacType", REG_BINARY,
               sim::Utf16Bytes(u"Internal"));
    r.SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.MemorySize", REG_BINARY,
               sim::DwordBytes(268435456));
    r.SetString(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath", u"System32\\drivers\\simvid.dll");
    sim::File driver;
    driver.version =
        sim::VersionResource::Make(10, 0, 19041, 1, 0x0409, 0x04B0, u"10.0 product", u"10.0 file");
    m.files().Add(u"C:\\windows\\system32\\drivers\\simvid.dll", driver);
  }

  static void ExpectNoAdapter(QORDumpConfig& config, const char* name) {
    for (QORUnicodeString text : {config.GetHardwareAdapterString(), config.GetHardwareBiosString(),
                                  config.GetHardwareChipType(), config.GetHardwareDacType(),
                                  config.GetDriverImagePath(), config.GetDriverDLL(), config.GetDriverFile()})
      EXPECT_STREQ(text.ConvertToChar(), "") << name;
    EXPECT_EQ(config.GetHardwareMemorySize(), 0) << name;
  }
};

TEST_F(VideoAdapterTest, DisplayModeFromTheScreenDC) {
  QORDumpConfig config;
  EXPECT_EQ(config.GetHorizontalResolution(), 1920);
  EXPECT_EQ(config.GetVerticalResolution(), 1080);
  EXPECT_EQ(config.GetRefreshRate(), 60);
  EXPECT_EQ(config.GetPlanes(), 1);
  EXPECT_EQ(config.GetBitPixels(), 32);
  EXPECT_EQ(config.GetNumColors(), -1);
  EXPECT_EQ(config.GetColorRes(), 24);

  sim::Machine noScreen;
  noScreen.Fail(sim::Call::GetDC, ERROR_INVALID_HANDLE);
  QORDumpConfig blind;
  EXPECT_EQ(blind.GetHorizontalResolution(), 0);
  EXPECT_EQ(blind.GetColorRes(), 0);
  EXPECT_EQ(noScreen.ledger().OpenCount(), 0u);
}

TEST_F(VideoAdapterTest, WholeProbeFillsHardwareAndDriverFields) {
  AddAdapter(machine);
  machine.registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", 3000);
  {
    QORDumpConfig config;
    // The three working blocks, then the keys in the order service, adapter, device map, then
    // the processor key and the screen.
    std::vector<std::string> released = machine.ledger().Released();
    ASSERT_GE(released.size(), 8u);
    released.erase(released.begin(), released.end() - 8);
    EXPECT_EQ(
        released,
        (std::vector<std::string>{
            "memory block 'local block'", "memory block 'local block'", "memory block 'local block'",
            "registry key 'System\\ControlSet001\\Services\\simvid\\'",
            "registry key 'System\\ControlSet001\\Services\\simvid\\Device0'",
            "registry key 'HARDWARE\\DEVICEMAP\\VIDEO'",
            "registry key 'HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0'", "device context 'screen'"}));
    EXPECT_STREQ(config.GetHardwareAdapterString().ConvertToChar(), "Sim Graphics 9000");
    EXPECT_STREQ(config.GetHardwareBiosString().ConvertToChar(), "BIOS 1.0");
    EXPECT_STREQ(config.GetHardwareChipType().ConvertToChar(), "SIM9K");
    EXPECT_STREQ(config.GetHardwareDacType().ConvertToChar(), "Internal");
    EXPECT_EQ(config.GetHardwareMemorySize(), 256);
    EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "System32\\drivers\\simvid.dll");
    EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "drivers\\simvid.dll");
    EXPECT_STREQ(config.GetDriverProductVersion().ConvertToChar(), "10.0 product");
    EXPECT_STREQ(config.GetDriverFileVersion().ConvertToChar(), "10.0 file");
    EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "10.0.19041.1");
    EXPECT_STREQ(config.GetDriverDate().ConvertToChar(), "");
    EXPECT_TRUE(machine.messages().boxes.empty());

    // A later probe of another file leaves the driver fields as they were.
    sim::File other;
    other.lastWriteTime = 1000000000;
    machine.files().Add(u"other.dll", other);
    char name[] = "other.dll";
    config.GetVersion(name);
    EXPECT_STRNE(config.GetDate().ConvertToChar(), "");
    EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "drivers\\simvid.dll");
    EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "10.0.19041.1");
    EXPECT_STREQ(config.GetDriverDate().ConvertToChar(), "");
  }
  ExpectNothingOpen();
}

TEST_F(VideoAdapterTest, EachWayOutLeavesItsFieldsAndReleasesAll) {
  struct Case {
    const char* name;
    std::function<void(sim::Machine&)> change;
    bool hardwareRead;
    const char* imagePath;
  } cases[] = {
      {"no device map", [](sim::Machine& m) { m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kDeviceMap); },
       false, ""},
      {"no first device",
       [](sim::Machine& m) { m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kDeviceMap, kDevice); }, false, ""},
      {"device read fails",
       [](sim::Machine& m) { m.Fail(sim::Call::RegQueryValueExW, ERROR_ACCESS_DENIED, 2); }, false, ""},
      {"device path shorter than the kernel prefix",
       [](sim::Machine& m) {
         m.registry().SetValue(HKEY_LOCAL_MACHINE, kDeviceMap, kDevice, REG_SZ,
                               sim::Utf16Bytes(u"\\Registry\\Mach"));
       },
       false, ""},
      {"odd byte count: the service path ends in half a unit and does not open",
       [](sim::Machine& m) {
         sim::Bytes value = sim::Utf16Bytes(kDevicePath);
         value.push_back('x');
         m.registry().SetValue(HKEY_LOCAL_MACHINE, kDeviceMap, kDevice, REG_SZ, value);
       },
       true, ""},
      {"empty device value",
       [](sim::Machine& m) { m.registry().SetValue(HKEY_LOCAL_MACHINE, kDeviceMap, kDevice, REG_SZ, {}); },
       false, ""},
      {"no derived service key nor nv fallback",
       [](sim::Machine& m) { AddAdapter(m, kClassDevicePath, kClassAdapterKey); }, true, ""},
      {"image path missing",
       [](sim::Machine& m) { m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath"); }, true,
       ""},
      {"image path longer than 512 bytes",
       [](sim::Machine& m) {
         m.registry().SetString(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath", std::u16string(256, u'a'));
       },
       true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    AddAdapter(m);
    c.change(m);
    {
      QORDumpConfig config;
      EXPECT_EQ(!config.GetHardwareAdapterString().ConvertToChar()[0], !c.hardwareRead);
      EXPECT_EQ(config.GetHardwareMemorySize(), c.hardwareRead ? 256 : 0);
      EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), c.imagePath);
      EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "");
      EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "");
      EXPECT_TRUE(m.messages().boxes.empty());
    }
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(VideoAdapterTest, AdapterKeyThatDoesNotOpenIsReportedInAMessageBox) {
  struct Case {
    const char* name;
    DWORD error;  // 0: the key is simply missing
    const char16_t* caption;
  } cases[] = {
      {"missing key", 0, u"The system cannot find the file specified.\r\n"},
      {"code without system text", 1234, u"Err : 1234"},
      {"system text with an insert, kept as it is", 193, u"%1 is not a valid Win32 application.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    AddAdapter(m);
    if (c.error == 0)
      m.registry().RemoveKey(HKEY_LOCAL_MACHINE, kAdapterKey);
    else
      m.Fail(sim::Call::RegOpenKeyExW, c.error, 3);  // processor key, device map, adapter key
    {
      QORDumpConfig config;
      ExpectNoAdapter(config, c.name);
    }
    ASSERT_EQ(m.messages().boxes.size(), 1u);
    EXPECT_EQ(m.messages().boxes[0].text, u"RegOpenKey2");
    EXPECT_EQ(m.messages().boxes[0].caption, c.caption);
    EXPECT_EQ(m.messages().boxes[0].style, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(m.messages().insertsWithoutArguments, 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(VideoAdapterTest, HardwareTextsTakeTheLowByteOfEachUnit) {
  struct Case {
    const char* name;
    sim::Bytes data;
    const char* expected;
  } cases[] = {
      {"terminated", sim::Utf16Bytes(u"Chip"), "Chip"},
      {"unterminated", sim::Utf16Bytes(u"Chip", false), "Chip"},
      {"odd last byte ignored", {'C', 0, 'h', 0, 'x'}, "Ch"},
      {"above U+00FF gives its low byte", sim::Utf16Bytes(u"A\u0141B"), "AAB"},
      {"low byte zero contributes nothing", sim::Utf16Bytes(u"A\u0100B"), "AB"},
      {"units after a NUL still count", sim::Utf16Bytes(std::u16string(u"A\0B", 3)), "AB"},
      {"empty", {}, ""},
      {"exactly 512 bytes", sim::Utf16Bytes(std::u16string(256, u'x'), false), nullptr},
      {"longer than 512 bytes", sim::Utf16Bytes(std::u16string(256, u'x')), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    AddAdapter(m);
    m.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.ChipType", REG_BINARY,
                          c.data);
    QORDumpConfig config;
    std::string expected = c.expected != nullptr ? c.expected : std::string(256, 'x');
    EXPECT_EQ(config.GetHardwareChipType().ConvertToChar(), expected);
    EXPECT_STREQ(config.GetHardwareDacType().ConvertToChar(), "Internal");
  }
}

TEST_F(VideoAdapterTest, MemorySizeInWholeMebibytes) {
  struct Case {
    sim::Bytes data;
    int expected;
  } cases[] = {
      {sim::DwordBytes(268435456), 256},
      {sim::DwordBytes(268435455), 255},
      {sim::DwordBytes(0xFFFFFFFF), 4095},
      {{0, 0, 0, 1, 0xFF, 0xFF}, 16},
      {{0, 0, 0x10}, 0},
      {{}, 0},
  };
  for (const auto& c : cases) {
    sim::Machine m;
    AddAdapter(m);
    m.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.MemorySize", REG_BINARY,
                          c.data);
    QORDumpConfig config;
    EXPECT_EQ(config.GetHardwareMemorySize(), c.expected) << c.data.size();
  }
  sim::Machine m;
  AddAdapter(m);
  m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.MemorySize");
  QORDumpConfig config;
  EXPECT_EQ(config.GetHardwareMemorySize(), 0);
}

TEST_F(VideoAdapterTest, NvServiceKeyStandsInForADerivedKeyThatDoesNotOpen) {
  AddAdapter(machine, kClassDevicePath, kClassAdapterKey);
  machine.registry().SetString(HKEY_LOCAL_MACHINE, kNvKey, u"ImagePath", u"\\SystemRoot\\nvdisp.dll");
  sim::File driver;
  driver.lastWriteTime = 1000000000;
  machine.files().Add(u"nvdisp.dll", driver);
  QORDumpConfig config;
  EXPECT_STREQ(config.GetHardwareChipType().ConvertToChar(), "SIM9K");
  EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "\\SystemRoot\\nvdisp.dll");
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "SystemRoot\\nvdisp.dll");
  EXPECT_STREQ(config.GetDriverFile().ConvertToChar(), "");
  EXPECT_STREQ(config.GetDriverDate().ConvertToChar(), "");  // SystemRoot\nvdisp.dll is not there

  machine.files().Add(u"C:\\windows\\system32\\SystemRoot\\nvdisp.dll", driver);
  QORDumpConfig found;
  std::time_t time = 1000000000;
  EXPECT_STREQ(found.GetDriverDate().ConvertToChar(), std::ctime(&time));
  ExpectNothingOpen();
}

TEST_F(VideoAdapterTest, KeyPathsAreCutFromTheDevicePath) {
  // 60 characters and a NUL (N = 122): the adapter key is characters 19 to 60, the service key
  // characters 19 to 53.
  const std::u16string device = u"\\Registry\\Machine\\System\\ControlSet001\\Services\\abcdefghijkl";
  ASSERT_EQ(device.size(), 60u);
  const std::u16string adapter = device.substr(18);
  const std::u16string service = device.substr(18, 35);
  AddAdapter(machine, device.c_str(), adapter.c_str());
  machine.registry().SetString(HKEY_LOCAL_MACHINE, service, u"ImagePath", u"A\\B\\C.dll");
  QORDumpConfig config;
  EXPECT_STREQ(config.GetHardwareChipType().ConvertToChar(), "SIM9K");
  EXPECT_STREQ(config.GetDriverImagePath().ConvertToChar(), "A\\B\\C.dll");
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "B\\C.dll");
  ExpectNothingOpen();
}

TEST_F(VideoAdapterTest, ServicePathTooLongForItsBufferFallsBackToNv) {
  // A derived service path of 260 units does not fit 520 bytes with its terminator.
  const std::u16string adapter = u"S\\" + std::u16string(257, u'k') + u"\\Device0";
  const std::u16string device = u"\\Registry\\Machine\\" + adapter;
  AddAdapter(machine, device.c_str(), adapter.c_str());
  machine.registry().SetString(HKEY_LOCAL_MACHINE, adapter.substr(0, 260), u"ImagePath", u"x\\derived.dll");
  machine.registry().SetString(HKEY_LOCAL_MACHINE, kNvKey, u"ImagePath", u"x\\nv.dll");
  QORDumpConfig config;
  EXPECT_STREQ(config.GetDriverDLL().ConvertToChar(), "nv.dll");

  // One unit shorter fits and is opened.
  const std::u16string shorter = u"S\\" + std::u16string(256, u'k') + u"\\Device0";
  sim::Machine m;
  AddAdapter(m, (u"\\Registry\\Machine\\" + shorter).c_str(), shorter.c_str());
  m.registry().SetString(HKEY_LOCAL_MACHINE, shorter.substr(0, 259), u"ImagePath", u"x\\derived.dll");
  QORDumpConfig fits;
  EXPECT_STREQ(fits.GetDriverDLL().ConvertToChar(), "derived.dll");
  EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
}

TEST_F(VideoAdapterTest, DriverFileNameFromTheNarrowedImagePath) {
  const std::string longName = std::string(140, 'd');
  struct Case {
    const char* name;
    std::u16string imagePath;
    std::string driverDLL;
  } cases[] = {
      {"A\\B\\C gives B\\C", u"A\\B\\C", "B\\C"},
      {"no backslash: the whole path", u"simvid.dll", "simvid.dll"},
      {"first 130 characters only", u"x\\" + sim::Widen(longName), std::string(128, 'd')},
      {"narrowing stops at a zero low byte", u"x\\ab\u0100cd", "ab"},
      {"leading backslash", u"\\SystemRoot\\a.dll", "SystemRoot\\a.dll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    AddAdapter(m);
    m.registry().SetString(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath", c.imagePath);
    QORDumpConfig config;
    EXPECT_EQ(config.GetDriverDLL().ConvertToChar(), c.driverDLL);
    EXPECT_EQ(config.GetDriverImagePath().GetLengthInChar() > 0, true);
  }
  sim::Machine m;
  AddAdapter(m);
  m.registry().SetString(HKEY_LOCAL_MACHINE, kServiceKey, u"ImagePath", u"x\\" + sim::Widen(longName));
  QORDumpConfig config;
  EXPECT_EQ(config.GetDriverImagePath().ConvertToChar(), "x\\" + longName);
}

TEST_F(VideoAdapterTest, OutOfMemoryForTheWorkingBlocksLeavesNothingTaken) {
  for (int nth = 1; nth <= 3; ++nth) {
    sim::Machine m;
    AddAdapter(m);
    m.Fail(sim::Call::LocalAlloc, ERROR_NOT_ENOUGH_MEMORY, nth);
    EXPECT_THROW(QORDumpConfig(), std::bad_alloc) << nth;
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << nth << "\n" << m.ledger().Describe();
  }
}

}  // namespace
