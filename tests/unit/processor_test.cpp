// The processor description with its count, and the processor check against its reference.
#include <cstring>
#include <optional>
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"

namespace {

constexpr char kReference[] = "Intel Pentium II Family, GenuineIntel";

class ProcessorTest : public MachineTest {
 protected:
  void SetProcessor(WORD architecture, WORD level, WORD revision) {
    machine.system().info.wProcessorArchitecture = architecture;
    machine.system().info.wProcessorLevel = level;
    machine.system().info.wProcessorRevision = revision;
  }
  void SetValue(const char16_t* name, const sim::Bytes& data) {
    machine.registry().SetValue(HKEY_LOCAL_MACHINE, kProcessorKey, name, REG_SZ, data);
  }

  // Both buffers start as '#' and are checked to the last byte, past the size given too.
  struct Run {
    int verdict;
    std::string description;  // the whole 300-byte buffer
    std::string reference;    // the whole 64-byte buffer
  };
  Run Check(int descriptionSize = 256, int referenceSize = 64, bool withDescription = true,
            bool withReference = true) {
    Run run{0, std::string(300, '#'), std::string(64, '#')};
    {
      QORDumpConfig config;
      run.verdict = config.IsProcessorOK(withDescription ? &run.description[0] : nullptr, descriptionSize,
                                         withReference ? &run.reference[0] : nullptr, referenceSize);
    }
    ExpectNothingOpen();
    return run;
  }
  // The text, terminated and zero-filled up to size, then untouched.
  static std::string Filled(const std::string& text, std::size_t size, std::size_t buffer) {
    std::string expected = text.substr(0, size);
    expected.resize(size, '\0');
    expected.resize(buffer, '#');
    return expected;
  }
};

TEST_F(ProcessorTest, DescriptionsAndVerdictsByLevelAndVendor) {
  const std::u16string longText(2000, u'x');
  struct Case {
    const char* name;
    WORD level;
    WORD revision;
    std::optional<sim::Bytes> vendor;  // nullopt: no VendorIdentifier value
    std::optional<sim::Bytes> identifier;
    const char* description;
    QORProcessorCheck::Status verdict;
  } cases[] = {
      {"family",
       6,
       0x0F0B,
       sim::Utf16Bytes(u"GenuineIntel"),
       {},
       "Intel Pentium  Family Model 15  Stepping 11",
       QORProcessorCheck::Reference},
      {"pentium",
       5,
       0x0204,
       sim::Utf16Bytes(u"GenuineIntel"),
       {},
       "Intel Pentium Model 2  Stepping 4",
       QORProcessorCheck::NotReference},
      {"80486",
       4,
       0x0023,
       sim::Utf16Bytes(u"GenuineIntel"),
       {},
       "Intel 80486 Model -8  Stepping 35",
       QORProcessorCheck::NotReference},
      {"80386",
       3,
       0xFF43,
       sim::Utf16Bytes(u"GenuineIntel"),
       {},
       "Intel 80386 Model 4074  Stepping 65347",
       QORProcessorCheck::NotReference},
      {"low level",
       1,
       0xFFFF,
       sim::Utf16Bytes(u"GenuineIntel"),
       {},
       "Intel Pentium  Family Model 255  Stepping 255",
       QORProcessorCheck::Reference},
      {"unterminated vendor",
       6,
       0x0102,
       sim::Utf16Bytes(u"GenuineIntel", false),
       {},
       "Intel Pentium  Family Model 1  Stepping 2",
       QORProcessorCheck::Reference},
      {"odd-sized vendor",
       6,
       0x0102,
       sim::Bytes{'G', 0,   'e', 0,   'n', 0,   'u', 0,   'i', 0,   'n', 0,  'e',
                  0,   'I', 0,   'n', 0,   't', 0,   'e', 0,   'l', 0,   'X'},
       {},
       "Intel Pentium  Family Model 1  Stepping 2",
       QORProcessorCheck::Reference},
      {"no vendor",
       6,
       0x0102,
       std::nullopt,
       {},
       "Intel Pentium  Family Model 1  Stepping 2",
       QORProcessorCheck::VendorUnreadable},
      {"oversized vendor",
       6,
       0x0102,
       sim::Utf16Bytes(longText),
       {},
       "Intel Pentium  Family Model 1  Stepping 2",
       QORProcessorCheck::VendorUnreadable},
      {"other vendor", 6, 0x0102, sim::Utf16Bytes(u"AuthenticAMD"), sim::Utf16Bytes(u"AMD64 Family 25"),
       "AMD64 Family 25, AuthenticAMD", QORProcessorCheck::NotReference},
      {"trailing blank", 6, 0x0102, sim::Utf16Bytes(u"GenuineIntel "), sim::Utf16Bytes(u"x86"),
       "x86, GenuineIntel ", QORProcessorCheck::NotReference},
      {"longer vendor", 6, 0x0102, sim::Utf16Bytes(u"GenuineIntel2"), sim::Utf16Bytes(u"x86"),
       "x86, GenuineIntel2", QORProcessorCheck::NotReference},
      {"short vendor", 6, 0x0102, sim::Utf16Bytes(u"Genuine"), sim::Utf16Bytes(u"x86"), "x86, Genuine",
       QORProcessorCheck::NotReference},
      {"empty vendor", 6, 0x0102, sim::Bytes{}, sim::Utf16Bytes(u"x86"), "x86, ",
       QORProcessorCheck::NotReference},
      {"odd-sized unterminated identifier", 6, 0x0102, sim::Utf16Bytes(u"AuthenticAMD"),
       sim::Bytes{'x', 0, '8', 0, '6', 0, 'Z'}, "x86, AuthenticAMD", QORProcessorCheck::NotReference},
      {"no identifier", 6, 0x0102, sim::Utf16Bytes(u"AuthenticAMD"), std::nullopt, ", AuthenticAMD",
       QORProcessorCheck::NotReference},
      {"oversized identifier", 6, 0x0102, sim::Utf16Bytes(u"AuthenticAMD"), sim::Utf16Bytes(longText),
       ", AuthenticAMD", QORProcessorCheck::NotReference},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, kProcessorKey);
    SetProcessor(PROCESSOR_ARCHITECTURE_INTEL, c.level, c.revision);
    if (c.vendor) SetValue(u"VendorIdentifier", *c.vendor);
    if (c.identifier) SetValue(u"Identifier", *c.identifier);
    if (!c.vendor && !c.identifier) machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kProcessorKey);
    Run run = Check();
    EXPECT_EQ(run.verdict, c.verdict);
    EXPECT_STREQ(run.description.c_str(), c.description);
    EXPECT_EQ(run.reference, Filled(kReference, 64, 64));
  }
}

TEST_F(ProcessorTest, MissingProcessorKeyGivesMinusTwoWithTheLevelDescription) {
  SetProcessor(PROCESSOR_ARCHITECTURE_INTEL, 5, 0x0204);
  Run run = Check();
  EXPECT_EQ(run.verdict, QORProcessorCheck::VendorUnreadable);
  EXPECT_STREQ(run.description.c_str(), "Intel Pentium Model 2  Stepping 4");
  EXPECT_EQ(run.reference, Filled(kReference, 64, 64));
}

TEST_F(ProcessorTest, OtherArchitecturesWriteOnlyTheReference) {
  for (WORD architecture :
       {PROCESSOR_ARCHITECTURE_AMD64, PROCESSOR_ARCHITECTURE_ARM64, PROCESSOR_ARCHITECTURE_IA64}) {
    SetProcessor(architecture, 6, 0x0F0B);
    SetValue(u"VendorIdentifier", sim::Utf16Bytes(u"GenuineIntel"));
    SCOPED_TRACE(architecture);
    Run run = Check();
    EXPECT_EQ(run.verdict, QORProcessorCheck::NotReference);
    EXPECT_EQ(run.description, std::string(300, '#'));
    EXPECT_EQ(run.reference, Filled(kReference, 64, 64));
  }
}

TEST_F(ProcessorTest, BuffersAreFilledOnlyUpToTheirSizes) {
  SetProcessor(PROCESSOR_ARCHITECTURE_INTEL, 6, 0x0F0B);
  SetValue(u"VendorIdentifier", sim::Utf16Bytes(u"GenuineIntel"));
  const std::string level = "Intel Pentium  Family Model 15  Stepping 11";
  struct Case {
    int descriptionSize;
    int referenceSize;
  } cases[] = {{0, 0}, {5, 10}, {44, 37}, {43, 38}, {256, 64}, {-1, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sizes " << c.descriptionSize << ", " << c.referenceSize);
    Run run = Check(c.descriptionSize, c.referenceSize);
    std::size_t descriptionSize = c.descriptionSize > 0 ? static_cast<std::size_t>(c.descriptionSize) : 0;
    std::size_t referenceSize = c.referenceSize > 0 ? static_cast<std::size_t>(c.referenceSize) : 0;
    EXPECT_EQ(run.verdict, QORProcessorCheck::Reference);
    EXPECT_EQ(run.description, Filled(level, descriptionSize, 300));
    EXPECT_EQ(run.reference, Filled(kReference, referenceSize, 64));
  }
}

TEST_F(ProcessorTest, IdentifierReplacesTheDescriptionOnlyWhereItFits) {
  SetProcessor(PROCESSOR_ARCHITECTURE_INTEL, 6, 0x0F0B);
  SetValue(u"VendorIdentifier", sim::Utf16Bytes(u"AuthenticAMD"));
  SetValue(u"Identifier", sim::Utf16Bytes(u"AMD64 Family 25"));  // 15 characters
  const std::string level = "Intel Pentium  Family Model 15  Stepping 11";
  struct Case {
    int size;
    std::string expected;  // the first `size` bytes of the description buffer
  } cases[] = {
      {30, std::string("AMD64 Family 25, AuthenticAMD") + '\0'},
      {29, std::string("AMD64 Family 25") + '\0' + level.substr(16, 13)},
      {16, std::string("AMD64 Family 25") + '\0'},
      {15, level.substr(0, 15)},
      {0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Run run = Check(c.size);
    EXPECT_EQ(run.verdict, QORProcessorCheck::NotReference);
    EXPECT_EQ(run.description, c.expected + std::string(300 - c.expected.size(), '#'));
  }
}

TEST_F(ProcessorTest, NullBuffers) {
  SetProcessor(PROCESSOR_ARCHITECTURE_INTEL, 6, 0x0F0B);
  SetValue(u"VendorIdentifier", sim::Utf16Bytes(u"AuthenticAMD"));
  SetValue(u"Identifier", sim::Utf16Bytes(u"x86"));
  // Without a description buffer neither buffer is written; the verdict stays.
  Run noDescription = Check(256, 64, false, true);
  EXPECT_EQ(noDescription.verdict, QORProcessorCheck::NotReference);
  EXPECT_EQ(noDescription.reference, std::string(64, '#'));
  // Without a reference buffer the description is still written.
  Run noReference = Check(256, 64, true, false);
  EXPECT_EQ(noReference.verdict, QORProcessorCheck::NotReference);
  EXPECT_STREQ(noReference.description.c_str(), "x86, AuthenticAMD");
}

TEST_F(ProcessorTest, DescriptionAndCount) {
  const std::string longName(255, 'P');
  struct Case {
    const char* name;
    std::optional<std::u16string> processorName;
    DWORD count;
    std::string expected;
  } cases[] = {
      {"plain", u"Simulated CPU @ 3.00GHz", 4, "Simulated CPU @ 3.00GHz  ( x 4)"},
      {"trimmed by the library", u"  Simulated CPU  ", 16, "Simulated CPU  ( x 16)"},
      {"longest description", sim::Widen(longName), 128, longName + "  ( x 128)"},
      {"no name", std::nullopt, 8, "  ( x 8)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, kProcessorKey);
    if (c.processorName)
      machine.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"ProcessorNameString",
                                   *c.processorName);
    machine.system().info.dwNumberOfProcessors = c.count;
    {
      QORDumpConfig config;
      EXPECT_STREQ(config.GetProcessorAndNb().ConvertToChar(), c.expected.c_str());
    }
    ExpectNothingOpen();
  }
}

}  // namespace
