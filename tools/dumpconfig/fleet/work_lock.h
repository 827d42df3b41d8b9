// A lock and a condition for threads that hand work to each other thousands of times a second.
// The C++ library of the Windows build makes its mutex and condition variable of semaphores, so
// that each wait and each wake is a call into the kernel (under Wine a round trip to its server:
// two for every report a merge read, as many as reading the file took). On Windows these are the
// system's slim lock and condition variable, which sleep in the kernel only when they must.
#pragma once

#include <memory>
#include <mutex>

namespace dumpconfig {

class WorkLock {
 public:
  WorkLock();
  ~WorkLock();
  WorkLock(const WorkLock&) = delete;
  WorkLock& operator=(const WorkLock&) = delete;

  // In the standard's spelling, so that std::lock_guard and std::unique_lock hold it.
  void lock();
  void unlock();

 private:
  friend class WorkCondition;
  struct System;
  std::unique_ptr<System> _System;
};

class WorkCondition {
 public:
  WorkCondition();
  ~WorkCondition();
  WorkCondition(const WorkCondition&) = delete;
  WorkCondition& operator=(const WorkCondition&) = delete;

  // Waits with `held` let go until `ready()` holds; `held` holds its lock again on return.
  template <typename Ready>
  void Wait(std::unique_lock<WorkLock>& held, Ready ready) {
    while (!ready()) Wait(*held.mutex());
  }
  void WakeOne();
  void WakeAll();

 private:
  // One sleep, which may end without a wake; the caller holds `lock`.
  void Wait(WorkLock& lock);

  struct System;
  std::unique_ptr<System> _System;
};

}  // namespace dumpconfig
