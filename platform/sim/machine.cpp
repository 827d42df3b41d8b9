#include "platform/sim/machine.h"

#include <atomic>

#include "platform/sim/win32/errors.h"

namespace sim {

namespace {
// Atomic, as any thread of a program may ask for the machine. The program's machine is shown here
// by its base's constructor, before the rest of it is made: a program makes its first call of the
// system before it starts threads that call it (a merge's workers never do).
std::atomic<Machine*> g_current = nullptr;
Machine& (*g_make_program_machine)() = nullptr;
thread_local int t_answering = 0;
}  // namespace

Machine::Machine() : _Previous(g_current.load()) { g_current = this; }

Machine::~Machine() { g_current = _Previous; }

Machine& Machine::Current() {
  if (Machine* current = g_current.load()) return *current;
  if (g_make_program_machine != nullptr) return g_make_program_machine();
  // Deliberately never destroyed: it must outlive every static that calls into it.
  static Machine* fallback = new Machine();
  return *fallback;
}

void Machine::SetProgramMachine(Machine& (*make)()) { g_make_program_machine = make; }

void Machine::Fail(Call call, DWORD error, int nth) { _Failures[call] = Failure{error, nth, false}; }

void Machine::FailAlways(Call call, DWORD error) { _Failures[call] = Failure{error, 0, true}; }

int Machine::CallsMade() const {
  int total = 0;
  for (int count : _Calls) total += count;
  return total;
}

void Machine::FailNthCall(int nth) {
  _CallCountdown = nth;
  _HitCall.reset();
}

bool Machine::Failing(Call call, DWORD* error) {
  ++_Calls[static_cast<int>(call)];
  if (_CallCountdown > 0 && --_CallCountdown == 0) {
    _HitCall = call;
    *error = FailureOf(call);
    return true;
  }
  auto found = _Failures.find(call);
  if (found == _Failures.end()) return false;
  Failure& failure = found->second;
  if (!failure.always && (failure.countdown <= 0 || --failure.countdown != 0)) return false;
  *error = failure.error;
  if (!failure.always) _Failures.erase(found);
  return true;
}

bool Machine::AllocationFails() {
  ++_Allocations;
  return _AllocationCountdown > 0 && --_AllocationCountdown == 0;
}

bool Injected(Call call, DWORD* error) {
  if (!Machine::Current().Failing(call, error)) return false;
  SetLastError(*error);
  return true;
}

Answering::Answering() { ++t_answering; }

Answering::~Answering() { --t_answering; }

bool ProgramAllocationFails() {
  Machine* current = g_current.load();
  return current != nullptr && t_answering == 0 && current->AllocationFails();
}

}  // namespace sim
