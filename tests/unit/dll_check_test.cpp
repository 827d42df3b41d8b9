// CheckDLL: the reference DLLs of the system directory against their minimum versions and dates.
#include <array>
#include <memory>
#include <new>
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "tests/common/dll_records.h"

namespace {

class DllCheckTest : public MachineTest {
 protected:
  static void AddVersioned(sim::Machine& m, const char16_t* name, WORD a, WORD b, WORD c, WORD d) {
    sim::File file;
    file.version = sim::VersionResource::Make(a, b, c, d);
    m.files().Add(name, file);
  }
  static void AddDated(sim::Machine& m, const char16_t* name, std::int64_t time) {
    sim::File file;
    file.lastWriteTime = time;
    m.files().Add(name, file);
  }
};

std::string Text(const QORUnicodeString& text) { return text.ConvertToChar(); }

TEST_F(DllCheckTest, FileVersionAgainstTheMinimum) {
  struct Case {
    WORD version[4];
    QORDLLCheck::Status status;
    const char* found;
  } cases[] = {
      {{6, 0, 8267, 0}, QORDLLCheck::Meets, "6.0.8267.0"},
      {{6, 0, 8266, 0}, QORDLLCheck::BuildTooOld, "6.0.8266.0"},
      {{6, 0, 8267, 1}, QORDLLCheck::Meets, "6.0.8267.1"},
      {{5, 0, 9999, 0}, QORDLLCheck::MajorOrMinorTooOld, "5.0.9999.0"},
      {{0, 0, 0, 0}, QORDLLCheck::MajorOrMinorTooOld, "0.0.0.0"},
      {{6, 1, 0, 0}, QORDLLCheck::Meets, "6.1.0.0"},
      {{6, 0, 40000, 0}, QORDLLCheck::Meets, "6.0.40000.0"},
      {{40000, 0, 0, 0}, QORDLLCheck::Meets, "40000.0.0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    sim::Machine m;
    AddVersioned(m, u"mfc42u.dll", c.version[0], c.version[1], c.version[2], c.version[3]);
    Records r;
    QORDumpConfig config;
    config.CheckDLL(r.pointers.data());
    EXPECT_EQ(r.records[0]._Status, c.status);
    EXPECT_EQ(Text(r.records[0]._FoundVersion), c.found);
    EXPECT_EQ(Text(r.records[0]._DLLName), "mfc42u.dll");
    EXPECT_EQ(Text(r.records[0]._MinVersion), "6.00.8267.0");
    EXPECT_EQ(Text(r.records[0]._MinDate), "873228520");
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(DllCheckTest, EveryEntryOfTheListIsReported) {
  AddVersioned(machine, u"mfc42u.dll", 6, 0, 8267, 0);
  AddVersioned(machine, u"MSVCP60.DLL", 6, 0, 8168, 0);    // found without regard to case
  AddDated(machine, u"msvcrt.dll", 878591432 - 86400);     // exactly the minimum date
  AddVersioned(machine, u"oleaut32.dll", 2, 40, 4522, 0);  // psapi.dll is missing
  Records r;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  const struct {
    const char* name;
    const char* minVersion;
    const char* minDate;
    int status;
    const char* foundVersion;
    const char* foundDate;
  } expected[] = {
      {"mfc42u.dll", "6.00.8267.0", "873228520", QORDLLCheck::Meets, "6.0.8267.0", ""},
      {"msvcp60.dll", "6.00.8168.0", "0", QORDLLCheck::Meets, "6.0.8168.0", ""},
      {"Msvcrt.dll", "6.00.8397.0", "878591432", kUnwritten, "", "878591432"},
      {"psapi.dll", "5.00.2134.1", "0", QORDLLCheck::MissingOrTooEarly, "", ""},
      {"Oleaut32.dll", "2.40.4522.0", "0", QORDLLCheck::Meets, "2.40.4522.0", ""},
  };
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(Text(r.records[i]._DLLName), expected[i].name);
    EXPECT_EQ(Text(r.records[i]._MinVersion), expected[i].minVersion);
    EXPECT_EQ(Text(r.records[i]._MinDate), expected[i].minDate);
    EXPECT_EQ(r.records[i]._Status, expected[i].status);
    EXPECT_EQ(Text(r.records[i]._FoundVersion), expected[i].foundVersion);
    EXPECT_EQ(Text(r.records[i]._FoundDate), expected[i].foundDate);
  }
  ExpectNothingOpen();
}

TEST_F(DllCheckTest, FileTimeAgainstTheMinimumDate) {
  struct Case {
    const char16_t* dll;
    std::int64_t time;
    int status;
    const char* foundDate;
  } cases[] = {
      {u"msvcrt.dll", 878591432 - 86400, kUnwritten, "878591432"},
      {u"msvcrt.dll", 878591432 - 86401, QORDLLCheck::MissingOrTooEarly, "878591431"},
      {u"msvcp60.dll", -86400, kUnwritten, "0"},  // a minimum date of 0
      {u"msvcp60.dll", -86401, QORDLLCheck::MissingOrTooEarly, "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    sim::Machine m;
    AddDated(m, c.dll, c.time);
    Records r;
    QORDumpConfig config;
    config.CheckDLL(r.pointers.data());
    std::size_t index = std::u16string(c.dll) == u"msvcrt.dll" ? 2 : 1;
    EXPECT_EQ(r.records[index]._Status, c.status);
    EXPECT_EQ(Text(r.records[index]._FoundDate), c.foundDate);
    EXPECT_EQ(Text(r.records[index]._FoundVersion), "");
  }
}

TEST_F(DllCheckTest, DataWithoutFixedInfoOrUnreadableLeavesTheListTextsOnly) {
  auto noFixed = sim::VersionResource::Make(6, 0, 8267, 0);
  noFixed.fixed.reset();
  auto unreadable = sim::VersionResource::Make(6, 0, 8267, 0);
  unreadable.readable = false;
  for (const auto& resource : {noFixed, unreadable}) {
    sim::Machine m;
    sim::File file;
    file.version = resource;
    m.files().Add(u"mfc42u.dll", file);
    Records r;
    QORDumpConfig config;
    config.CheckDLL(r.pointers.data());
    EXPECT_EQ(r.records[0]._Status, kUnwritten);
    EXPECT_EQ(Text(r.records[0]._DLLName), "mfc42u.dll");
    EXPECT_EQ(Text(r.records[0]._FoundVersion), "");
    EXPECT_EQ(Text(r.records[0]._FoundDate), "");
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(DllCheckTest, NullRecordStillConsumesItsEntry) {
  AddVersioned(machine, u"msvcp60.dll", 6, 0, 8168, 0);
  Records r;
  r.pointers[0] = nullptr;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  EXPECT_EQ(Text(r.records[0]._DLLName), "");
  EXPECT_EQ(r.records[0]._Status, kUnwritten);
  EXPECT_EQ(Text(r.records[1]._DLLName), "msvcp60.dll");
  EXPECT_EQ(r.records[1]._Status, QORDLLCheck::Meets);
  EXPECT_EQ(Text(r.records[3]._DLLName), "psapi.dll");

  std::array<CheckDLLStatus*, 5> none{};
  QORDumpConfig other;
  other.CheckDLL(none.data());
  ExpectNothingOpen();
}

TEST_F(DllCheckTest, SecondCallWritesNothing) {
  AddVersioned(machine, u"mfc42u.dll", 6, 0, 8267, 0);
  QORDumpConfig config;
  Records first;
  config.CheckDLL(first.pointers.data());
  Records second;
  config.CheckDLL(second.pointers.data());
  for (const auto& record : second.records) {
    EXPECT_EQ(record._Status, kUnwritten);
    EXPECT_EQ(Text(record._DLLName), "");
    EXPECT_EQ(Text(record._FoundDate), "");
  }
  EXPECT_EQ(config.GetNbDLL(), 5);
}

TEST_F(DllCheckTest, SystemDirectoryWithSpacesAndLatinLetters) {
  machine.files().systemDirectory = u"C:\\Program Files\\Syst\u00e8me";
  AddVersioned(machine, u"mfc42u.dll", 6, 0, 8267, 0);
  AddDated(machine, u"msvcrt.dll", 900000000);
  Records r;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  EXPECT_EQ(r.records[0]._Status, QORDLLCheck::Meets);
  EXPECT_EQ(Text(r.records[0]._FoundVersion), "6.0.8267.0");
  EXPECT_EQ(Text(r.records[2]._FoundDate), "900086400");
}

TEST_F(DllCheckTest, NoSystemDirectoryMakesEveryDllMissing) {
  AddVersioned(machine, u"mfc42u.dll", 6, 0, 8267, 0);
  machine.files().systemDirectory.reset();
  Records r;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  for (const auto& record : r.records) {
    SCOPED_TRACE(Text(record._DLLName));
    EXPECT_EQ(record._Status, QORDLLCheck::MissingOrTooEarly);
    EXPECT_EQ(Text(record._FoundDate), "");
  }
  EXPECT_EQ(machine.Calls(sim::Call::GetFileVersionInfoSizeW), 0);
}

TEST_F(DllCheckTest, OutOfMemoryLeavesNothingTaken) {
  AddVersioned(machine, u"mfc42u.dll", 6, 0, 8267, 0);
  for (int nth : {1, 2}) {  // the version block of mfc42u.dll, the record of msvcp60.dll
    QORDumpConfig config;
    Records r;
    machine.Fail(sim::Call::LocalAlloc, ERROR_NOT_ENOUGH_MEMORY, nth);
    EXPECT_THROW(config.CheckDLL(r.pointers.data()), std::bad_alloc) << nth;
    ExpectNothingOpen();
  }
}

}  // namespace

namespace {

// Each object reads a list of its own: a copy holds the entries its source had not yet read.
TEST_F(DllCheckTest, CopiesReadTheirOwnLists) {
  const auto names = [](Records& r) {
    std::string all;
    for (const auto& record : r.records) all += Text(record._DLLName) + " ";
    return all;
  };
  const std::string fullList = "mfc42u.dll msvcp60.dll Msvcrt.dll psapi.dll Oleaut32.dll ";

  QORDumpConfig source;
  QORDumpConfig early(source);
  Records fromSource;
  source.CheckDLL(fromSource.pointers.data());
  EXPECT_EQ(names(fromSource), fullList);

  QORDumpConfig late(source);
  QORDumpConfig assigned;
  assigned = source;
  Records fromEarly, fromLate, fromAssigned;
  early.CheckDLL(fromEarly.pointers.data());
  late.CheckDLL(fromLate.pointers.data());
  assigned.CheckDLL(fromAssigned.pointers.data());
  EXPECT_EQ(names(fromEarly), fullList);
  EXPECT_EQ(names(fromLate), "     ");  // the source's list was used up when it was copied
  EXPECT_EQ(names(fromAssigned), "     ");
  EXPECT_EQ(fromLate.records[0]._Status, kUnwritten);
  EXPECT_EQ(late.GetNbDLL(), 5);
  ExpectNothingOpen();
}

}  // namespace
