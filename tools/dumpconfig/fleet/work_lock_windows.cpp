// The lock and condition of the work on many threads, on Windows.
#include <windows.h>

#include "tools/dumpconfig/fleet/work_lock.h"

namespace dumpconfig {

struct WorkLock::System {
  SRWLOCK lock = SRWLOCK_INIT;
};

WorkLock::WorkLock() : _System(std::make_unique<System>()) {}
WorkLock::~WorkLock() = default;
void WorkLock::lock() { AcquireSRWLockExclusive(&_System->lock); }
void WorkLock::unlock() { ReleaseSRWLockExclusive(&_System->lock); }

struct WorkCondition::System {
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

WorkCondition::WorkCondition() : _System(std::make_unique<System>()) {}
WorkCondition::~WorkCondition() = default;
void WorkCondition::Wait(WorkLock& lock) {
  SleepConditionVariableSRW(&_System->condition, &lock._System->lock, INFINITE, 0);
}
void WorkCondition::WakeOne() { WakeConditionVariable(&_System->condition); }
void WorkCondition::WakeAll() { WakeAllConditionVariable(&_System->condition); }

}  // namespace dumpconfig
