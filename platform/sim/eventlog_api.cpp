// RegisterEventSourceW, ReportEventW and DeregisterEventSource over the simulated Event Log.
#include "platform/sim/machine.h"
#include "platform/sim/text.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/eventlog.h"

using sim::Call;
using sim::Machine;

namespace {

// The documented limits of one event: the characters of each insert string and the raw bytes.
constexpr std::size_t kStringLimit = 31839;
constexpr DWORD kDataLimit = 261991;

BOOL Failure(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

// The local machine's log, whatever server is named; a source need not be registered in the
// registry to report.
HANDLE WINAPI RegisterEventSourceW(LPCWSTR, LPCWSTR sourceName) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegisterEventSourceW, &error)) return nullptr;
  if (sourceName == nullptr || *sourceName == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  Machine& machine = Machine::Current();
  HANDLE source = machine.NewHandle<HANDLE>();
  machine.eventLog().openSources()[source] = sourceName;
  machine.ledger().Open(sim::Resource::EventSource, source, sim::Narrow(sourceName));
  return source;
}

BOOL WINAPI ReportEventW(HANDLE eventLog, WORD type, WORD category, DWORD eventId, PSID, WORD strings,
                         DWORD dataSize, LPCWSTR* texts, LPVOID rawData) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::ReportEventW, &error)) return FALSE;
  sim::EventLog& log = Machine::Current().eventLog();
  auto source = log.openSources().find(eventLog);
  if (source == log.openSources().end()) return Failure(ERROR_INVALID_HANDLE);
  if ((strings > 0 && texts == nullptr) || (dataSize > 0 && rawData == nullptr) || dataSize > kDataLimit)
    return Failure(ERROR_INVALID_PARAMETER);
  sim::Event event{source->second, type, category, eventId, {}};
  for (WORD at = 0; at < strings; ++at) {
    if (texts[at] == nullptr) return Failure(ERROR_INVALID_PARAMETER);
    std::u16string text = texts[at];
    if (text.size() > kStringLimit) return Failure(ERROR_INVALID_PARAMETER);
    event.strings.push_back(std::move(text));
  }
  log.events().push_back(std::move(event));
  return TRUE;
}

BOOL WINAPI DeregisterEventSource(HANDLE eventLog) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::DeregisterEventSource, &error)) return FALSE;
  Machine& machine = Machine::Current();
  if (machine.eventLog().openSources().erase(eventLog) == 0) return Failure(ERROR_INVALID_HANDLE);
  machine.ledger().Close(sim::Resource::EventSource, eventLog);
  return TRUE;
}
