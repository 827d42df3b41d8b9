// The run's event under Wine: the message table of dumpconfig.exe read back by each event ID with
// its inserts, as the Event Log's viewers format it, and the writer's calls succeed (Wine keeps no
// events; scripts/test reads them from the eventlog debug channel and checks the source the MSI
// registers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tools/dumpconfig/eventlog/event_log.h"

namespace {

using dumpconfig::RunEvent;

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

// The message of `id` in the module's table with its inserts, as FormatMessageW gives it.
std::wstring Message(HMODULE module, DWORD id, const std::vector<std::wstring>& inserts) {
  std::vector<DWORD_PTR> arguments;
  for (const std::wstring& insert : inserts) arguments.push_back(reinterpret_cast<DWORD_PTR>(insert.c_str()));
  wchar_t text[1024];
  const DWORD units = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, module, id,
                                     MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, 1024,
                                     reinterpret_cast<va_list*>(arguments.data()));
  return units == 0 ? L"error " + std::to_wstring(GetLastError()) : std::wstring(text, units);
}

TEST(WineEventLog, TheMessageTableOfDumpconfigHoldsEveryEvent) {
  std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer> exe(
      LoadLibraryExW(L"dumpconfig.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  ASSERT_NE(exe, nullptr) << GetLastError();
  struct Case {
    RunEvent event;
    std::vector<std::wstring> inserts;
    const wchar_t* message;
  } cases[] = {
      {RunEvent::Passed,
       {L"Judged: the check memory."},
       L"dumpconfig: every check and rule that decides this run passed.\r\nJudged: the check memory.\r\n"},
      {RunEvent::Failed,
       {L"2", L"check memory failed\r\nrequirement os.build GreaterEquals 19045 failed: found 7601"},
       L"dumpconfig: 2 of the checks and rules that decide this run failed:\r\ncheck memory failed\r\n"
       L"requirement os.build GreaterEquals 19045 failed: found 7601\r\n"},
      {RunEvent::NotReported,
       {L"cannot write \"X:\\r.txt\": the path is not found"},
       L"dumpconfig could not report: cannot write \"X:\\r.txt\": the path is not found\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(dumpconfig::EventId(c.event));
    EXPECT_EQ(Message(exe.get(), dumpconfig::EventId(c.event), c.inserts), c.message);
  }
}

TEST(WineEventLog, EveryKindIsWritten) {
  for (RunEvent event : {RunEvent::Passed, RunEvent::Failed, RunEvent::NotReported}) {
    SCOPED_TRACE(dumpconfig::EventId(event));
    EXPECT_EQ(dumpconfig::WriteRunEvent(event, {"1", "requirement memory.physical_bytes failed"}), "");
  }
}

}  // namespace
