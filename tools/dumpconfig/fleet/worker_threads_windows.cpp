// The worker threads on Windows: the C++ library's, whose start is the system's own.
#include <thread>
#include <vector>

#include "tools/dumpconfig/fleet/worker_threads.h"

namespace dumpconfig {

struct WorkerThreads::System {
  std::vector<std::thread> threads;
};

WorkerThreads::WorkerThreads() : _System(std::make_unique<System>()) {}
WorkerThreads::~WorkerThreads() { Join(); }

bool WorkerThreads::Start(unsigned count, std::function<void(std::size_t)> run) {
  std::vector<std::thread>& threads = _System->threads;
  // A thread not started, for want of a thread or of the memory for its state: false, so that
  // the caller stops those started rather than waits on them with the failure on its way out.
  try {
    threads.reserve(count);
    for (unsigned at = 0; at < count; ++at) threads.emplace_back(run, static_cast<std::size_t>(at));
  } catch (...) {
    return false;
  }
  return true;
}

void WorkerThreads::Join() {
  for (std::thread& thread : _System->threads) thread.join();
  _System->threads.clear();
}

}  // namespace dumpconfig
