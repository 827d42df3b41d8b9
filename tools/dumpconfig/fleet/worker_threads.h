// The threads of the work on the machine's cores: each runs one function with its own number, and
// all are joined by Join or when the object goes. Where the system makes a thread's start cheaper
// than the C++ library's threads do, they are the system's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace dumpconfig {

class WorkerThreads {
 public:
  WorkerThreads();
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // Starts `count` threads running `run(0)` .. `run(count - 1)`, once; false where the system
  // would not start them all, in which case those started run on until they are joined.
  bool Start(unsigned count, std::function<void(std::size_t)> run);
  // Waits for every thread started to end.
  void Join();

 private:
  struct System;
  std::unique_ptr<System> _System;
};

}  // namespace dumpconfig
