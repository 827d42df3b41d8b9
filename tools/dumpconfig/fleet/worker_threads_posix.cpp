// The worker threads on a POSIX system, with their stacks in one mapping made before any starts.
// A stack mapped on its own, as the C library maps each, costs its thread's start a wait for the
// process's map lock, which the threads started before it take again and again as their heaps
// grow: fifteen threads took 3 to 4 ms to start that way, under 1 ms this way.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <vector>

#include "tools/dumpconfig/fleet/worker_threads.h"

namespace dumpconfig {

struct WorkerThreads::System {
  struct Thread {
    System* system;
    std::size_t own;
    pthread_t id;
  };

  static void* Enter(void* started) {
    const Thread& thread = *static_cast<Thread*>(started);
    thread.system->run(thread.own);
    return nullptr;
  }

  // `count` stacks of `stack` bytes, each above a page that no thread may touch, so that a stack
  // run over stops its thread rather than writing into the next one.
  bool Map(unsigned count, std::size_t stack) {
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return false;
    guard = static_cast<std::size_t>(page);
    each = guard + stack;
    mapped = each * count;
    stacks = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stacks == MAP_FAILED) return false;
    // A page of the mapping is touched before the guards part it: the parts then share the record
    // of the mapping's pages, which a part would otherwise make at its thread's first touch, under
    // the map lock.
    char* const base = static_cast<char*>(stacks);
    base[mapped - 1] = 0;
    for (unsigned at = 0; at < count; ++at)
      if (mprotect(base + each * at, guard, PROT_NONE) != 0) return false;
    return true;
  }

  void* Stack(std::size_t at) const { return static_cast<char*>(stacks) + each * at + guard; }

  std::function<void(std::size_t)> run;
  std::vector<Thread> threads;  // made whole before any starts: each thread holds its own
  std::size_t started = 0;
  void* stacks = MAP_FAILED;
  std::size_t guard = 0, each = 0, mapped = 0;
};

WorkerThreads::WorkerThreads() : _System(std::make_unique<System>()) {}
WorkerThreads::~WorkerThreads() { Join(); }

bool WorkerThreads::Start(unsigned count, std::function<void(std::size_t)> run) {
  System& system = *_System;
  if (system.stacks != MAP_FAILED || count == 0) return count == 0;
  system.run = std::move(run);
  system.threads.assign(count, System::Thread{&system, 0, {}});
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  // Each stack as large as the system gives a thread by default.
  std::size_t stack = 0;
  bool all = pthread_attr_getstacksize(&attributes, &stack) == 0 && system.Map(count, stack);
  for (unsigned at = 0; at < count && all; ++at) {
    System::Thread& thread = system.threads[at];
    thread.own = at;
    all = pthread_attr_setstack(&attributes, system.Stack(at), stack) == 0 &&
          pthread_create(&thread.id, &attributes, &System::Enter, &thread) == 0;
    if (all) ++system.started;
  }
  pthread_attr_destroy(&attributes);
  return all;
}

void WorkerThreads::Join() {
  System& system = *_System;
  for (std::size_t at = 0; at < system.started; ++at) pthread_join(system.threads[at].id, nullptr);
  system.started = 0;
  if (system.stacks != MAP_FAILED) munmap(system.stacks, system.mapped);
  system.stacks = MAP_FAILED;
}

}  // namespace dumpconfig
