// The lock and condition of the work on many threads, where the C++ library's are the system's.
#include <condition_variable>

#include "tools/dumpconfig/fleet/work_lock.h"

namespace dumpconfig {

struct WorkLock::System {
  std::mutex mutex;
};

WorkLock::WorkLock() : _System(std::make_unique<System>()) {}
WorkLock::~WorkLock() = default;
void WorkLock::lock() { _System->mutex.lock(); }
void WorkLock::unlock() { _System->mutex.unlock(); }

struct WorkCondition::System {
  std::condition_variable condition;
};

WorkCondition::WorkCondition() : _System(std::make_unique<System>()) {}
WorkCondition::~WorkCondition() = default;
void WorkCondition::Wait(WorkLock& lock) {
  std::unique_lock<std::mutex> held(lock._System->mutex, std::adopt_lock);
  _System->condition.wait(held);
  held.release();
}
void WorkCondition::WakeOne() { _System->condition.notify_one(); }
void WorkCondition::WakeAll() { _System->condition.notify_all(); }

}  // namespace dumpconfig
