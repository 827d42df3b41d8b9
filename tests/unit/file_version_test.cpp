// GetVersion: version texts and fixed file version of a system file, or its file time.
#include <ctime>
#include <functional>
#include <new>
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"

namespace {

class FileVersionTest : public MachineTest {};

constexpr std::int64_t kFileTime = 873228520;

std::string Ctime(std::int64_t seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  return std::ctime(&time);
}

sim::File Versioned(sim::VersionResource resource) {
  sim::File file;
  file.lastWriteTime = kFileTime;
  file.version = std::move(resource);
  return file;
}

sim::File Unversioned(std::int64_t time = kFileTime) {
  sim::File file;
  file.lastWriteTime = time;
  return file;
}

// A setup placing a.dll at 6.0.1.0 with the texts "p" and "f", first changed by `edit`.
std::function<void(sim::Machine&)> EditedA(std::function<void(sim::VersionResource&)> edit) {
  return [edit](sim::Machine& m) {
    auto resource = sim::VersionResource::Make(6, 0, 1, 0, 0x0409, 0x04B0, u"p", u"f");
    edit(resource);
    m.files().Add(u"a.dll", Versioned(resource));
  };
}

// a.dll's resource as a raw image of its first `bytes` bytes (all of them for 0), whose root
// block states `stated` bytes.
std::function<void(sim::Machine&)> DamagedA(std::size_t bytes, WORD stated) {
  return EditedA([=](sim::VersionResource& resource) {
    sim::Bytes image = sim::Serialize(resource);
    if (bytes != 0) image.resize(bytes);
    image[0] = static_cast<BYTE>(stated);
    image[1] = static_cast<BYTE>(stated >> 8);
    resource.image = image;
  });
}

struct Findings {
  std::string product, file, fixed, date;
};

Findings Probe(const char* name) {
  QORDumpConfig config;
  std::string copy = name;
  EXPECT_EQ(config.GetVersion(copy.data()), 0);
  return {config.GetProductVersion().ConvertToChar(), config.GetFileVersion().ConvertToChar(),
          config.GetFile().ConvertToChar(), config.GetDate().ConvertToChar()};
}

TEST_F(FileVersionTest, FindingsByWhatTheFileHolds) {
  const std::string longText(100, '7');
  struct Case {
    const char* name;
    std::function<void(sim::Machine&)> setup;
    const char* fileName;
    Findings expected;
  } cases[] = {
      {"version resource",
       [](sim::Machine& m) {
         m.files().Add(u"mfc42u.dll",
                       Versioned(sim::VersionResource::Make(6, 0, 8267, 0, 0x0409, 0x04B0, u"6.00.8267.0",
                                                            u"6.00.8267.0 (retail)")));
       },
       "mfc42u.dll",
       {"6.00.8267.0", "6.00.8267.0 (retail)", "6.0.8267.0", ""}},
      {"first translation picks the table; others are not read",
       [](sim::Machine& m) {
         auto resource = sim::VersionResource::Make(1, 2, 3, 4, 0x0407, 0x04E4, u"de", u"de");
         resource.AddTranslation(0x0409, 0x04B0);
         resource.SetString(u"040904B0", u"ProductVersion", u"en");
         m.files().Add(u"lang.dll", Versioned(resource));
       },
       "lang.dll",
       {"de", "de", "1.2.3.4", ""}},
      {"halves above 32767 print unsigned",
       [](sim::Machine& m) {
         m.files().Add(u"big.dll", Versioned(sim::VersionResource::Make(65535, 1, 40000, 65535)));
       },
       "big.dll",
       {"", "", "65535.1.40000.65535", ""}},
      {"no translation array",
       EditedA([](sim::VersionResource& resource) { resource.translations.clear(); }),
       "a.dll",
       {"", "", "6.0.1.0", ""}},
      {"translation array shorter than one entry",
       EditedA([](sim::VersionResource& resource) { resource.translations.resize(2); }),
       "a.dll",
       {"", "", "6.0.1.0", ""}},
      {"one text missing does not stop the other",
       EditedA([](sim::VersionResource& resource) {
         resource.stringTables[0].strings.erase(resource.stringTables[0].strings.begin());
       }),
       "a.dll",
       {"", "f", "6.0.1.0", ""}},
      {"no fixed file information",
       EditedA([](sim::VersionResource& resource) { resource.fixed.reset(); }),
       "a.dll",
       {"p", "f", "", ""}},
      {"texts unterminated, empty, and longer than 80 bytes are kept whole",
       [&](sim::Machine& m) {
         auto resource = sim::VersionResource::Make(6, 0, 1, 0);
         resource.SetString(u"040904B0", u"ProductVersion", u"6.1 unterminated", false);
         resource.SetString(u"040904B0", u"FileVersion", sim::Widen(longText));
         m.files().Add(u"a.dll", Versioned(resource));
       },
       "a.dll",
       {"6.1 unterminated", longText, "6.0.1.0", ""}},
      {"a text ends at its first NUL",
       [](sim::Machine& m) {
         auto resource = sim::VersionResource::Make(6, 0, 1, 0);
         resource.SetString(u"040904B0", u"ProductVersion", std::u16string(u"6.1\0junk", 8));
         resource.SetString(u"040904B0", u"FileVersion", u"");
         m.files().Add(u"a.dll", Versioned(resource));
       },
       "a.dll",
       {"6.1", "", "6.0.1.0", ""}},
      {"a text whose stated length runs past the block is cut to the block",
       EditedA([](sim::VersionResource& resource) {
         resource.FindString(u"040904B0", u"FileVersion")->statedUnits = 0xFFFF;
       }),
       "a.dll",
       {"p", "f", "6.0.1.0", ""}},
      // Cut after the root's key and two bytes of its value, which states 52 bytes.
      {"fixed file information running past the block", DamagedA(42, 42), "a.dll", {"", "", "", ""}},
      // The value then starts past the block's end, where the resource still holds it.
      {"a root block stated to end within the padding before its value",
       DamagedA(0, 39),
       "a.dll",
       {"", "", "6.0.1.0", ""}},
      {"version data reported but unreadable",
       EditedA([](sim::VersionResource& resource) { resource.readable = false; }),
       "a.dll",
       {"", "", "", ""}},
      {"no version resource",
       [](sim::Machine& m) { m.files().Add(u"plain.dll", Unversioned()); },
       "plain.dll",
       {"", "", "", Ctime(kFileTime)}},
      {"missing file", [](sim::Machine&) {}, "missing.dll", {"", "", "", ""}},
      {"subfolder of the system directory",
       [](sim::Machine& m) {
         m.files().Add(u"C:\\windows\\system32\\drivers\\sim.sys",
                       Versioned(sim::VersionResource::Make(2, 0, 0, 1)));
       },
       "drivers\\sim.sys",
       {"", "", "2.0.0.1", ""}},
      {"file name with a space and a byte above 0x7F",
       [](sim::Machine& m) {
         m.files().Add(u"my caf\u00e9.dll", Versioned(sim::VersionResource::Make(3, 1, 0, 0)));
       },
       "my caf\xe9.dll",
       {"", "", "3.1.0.0", ""}},
      {"system directory with a space and a character above U+007F",
       [](sim::Machine& m) {
         m.files().systemDirectory = u"D:\\Win Dows\\syst\u00e8m32";
         m.files().Add(u"a.dll", Versioned(sim::VersionResource::Make(4, 0, 0, 0)));
         m.files().Add(u"plain.dll", Unversioned());
       },
       "a.dll",
       {"", "", "4.0.0.0", ""}},
      {"system directory too long for its buffer",
       [](sim::Machine& m) {
         m.files().systemDirectory = u"C:\\" + std::u16string(300, u'd');
         m.files().Add(u"plain.dll", Unversioned());
       },
       "plain.dll",
       {"", "", "", ""}},
      {"no system directory",
       [](sim::Machine& m) {
         m.files().Add(u"a.dll", Versioned(sim::VersionResource::Make(4, 0, 0, 0)));
         m.files().systemDirectory.reset();
       },
       "a.dll",
       {"", "", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    c.setup(m);
    Findings found = Probe(c.fileName);
    EXPECT_EQ(found.product, c.expected.product);
    EXPECT_EQ(found.file, c.expected.file);
    EXPECT_EQ(found.fixed, c.expected.fixed);
    EXPECT_EQ(found.date, c.expected.date);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(FileVersionTest, UnreadDataIsNeverQueried) {
  auto resource = sim::VersionResource::Make(6, 0, 1, 0, 0x0409, 0x04B0, u"p", u"f");
  resource.readable = false;
  machine.files().Add(u"a.dll", Versioned(resource));
  Probe("a.dll");
  EXPECT_EQ(machine.Calls(sim::Call::VerQueryValueW) + machine.Calls(sim::Call::VerQueryValueA), 0);
  EXPECT_EQ(machine.ledger().OpenedTotal(sim::Resource::Block), 1u);  // the block, given back
  ExpectNothingOpen();
}

TEST_F(FileVersionTest, PathLongerThan255CountsAsMissing) {
  // "C:\windows\system32\" is 20 characters: 235 more fit, 236 do not.
  for (std::size_t nameLength : {235u, 236u}) {
    sim::Machine m;
    std::string name(nameLength - 4, 'n');
    name += ".dll";
    m.files().Add(sim::Widen(name), Unversioned());
    Findings found = Probe(name.c_str());
    EXPECT_EQ(found.date.empty(), nameLength == 236u) << nameLength;
    EXPECT_EQ(m.Calls(sim::Call::GetFileVersionInfoSizeW), nameLength == 235u ? 1 : 0) << nameLength;
  }
}

TEST_F(FileVersionTest, EachCallReplacesTheFindingsOfTheLast) {
  machine.files().Add(u"a.dll",
                      Versioned(sim::VersionResource::Make(6, 0, 1, 0, 0x0409, 0x04B0, u"p", u"f")));
  machine.files().Add(u"plain.dll", Unversioned());
  QORDumpConfig config;
  char versioned[] = "a.dll";
  char plain[] = "plain.dll";
  char missing[] = "missing.dll";
  config.GetVersion(versioned);
  EXPECT_STREQ(config.GetFile().ConvertToChar(), "6.0.1.0");
  config.GetVersion(plain);
  EXPECT_STREQ(config.GetProductVersion().ConvertToChar(), "");
  EXPECT_STREQ(config.GetFileVersion().ConvertToChar(), "");
  EXPECT_STREQ(config.GetFile().ConvertToChar(), "");
  EXPECT_EQ(config.GetDate().ConvertToChar(), Ctime(kFileTime));
  config.GetVersion(missing);
  EXPECT_STREQ(config.GetDate().ConvertToChar(), "");
  ExpectNothingOpen();
}

TEST_F(FileVersionTest, OutOfMemoryLeavesNothingTaken) {
  machine.files().Add(u"a.dll", Versioned(sim::VersionResource::Make(6, 0, 1, 0)));
  machine.files().Add(u"plain.dll", Unversioned());
  QORDumpConfig config;
  for (const char* name : {"a.dll", "plain.dll"}) {
    std::string copy = name;
    machine.Fail(sim::Call::LocalAlloc, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_THROW(config.GetVersion(copy.data()), std::bad_alloc) << name;
    ExpectNothingOpen();
  }
}

}  // namespace
