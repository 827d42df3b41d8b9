// Work on the machine's cores whose results are taken in order: items 0 .. count-1 are made by
// worker threads, at most a window of them ahead of the one taken, and each is handed to the
// calling thread in the order of its index, whatever the order they finish in. What the caller
// does with them is therefore the same as a loop over the items would do.
#pragma once

#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/dumpconfig/fleet/work_lock.h"

namespace dumpconfig {

// The workers to use by default: the machine's hardware threads, within reason.
inline unsigned DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : (cores > 32 ? 32 : cores);
}

// Calls `make(index)` on `workers` threads and `take(index, result)` on the calling thread for
// each index in order; what `take` leaves in the result is destroyed by a worker later. An
// exception from `make` reaches the caller when its item's turn comes; one from `take` ends the
// work (the workers stop at their next item) and is passed on. Where not every thread can be
// started, the caller makes each item itself.
template <typename Result, typename Make, typename Take>
void InOrder(std::size_t count, unsigned workers, Make make, Take take) {
  if (count == 0) return;
  if (workers == 0) workers = 1;
  if (workers > count) workers = static_cast<unsigned>(count);
  const std::size_t window = 4 * static_cast<std::size_t>(workers);
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    bool ready = false;
  };
  std::vector<Slot> slots(window);
  WorkLock lock;
  WorkCondition made, taken;
  std::size_t first = 0;  // the index the caller waits for
  bool stopping = false;

  // Worker k makes the items k, k + workers, k + 2 * workers, ...: the slots it fills are its
  // own, so that what the caller left of an item is let go on the thread that made it (an
  // allocator serves a thread's own blocks fastest), and off the caller's.
  auto work = [&](std::size_t own) {
    for (std::size_t index = own; index < count; index += workers) {
      {
        std::unique_lock<WorkLock> held(lock);
        taken.Wait(held, [&] { return stopping || index < first + window; });
        if (stopping) return;
      }
      Slot& slot = slots[index % window];
      slot.result.reset();
      std::optional<Result> result;
      std::exception_ptr failure;
      try {
        result.emplace(make(index));
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard<WorkLock> held(lock);
        slot.result = std::move(result);
        slot.failure = failure;
        slot.ready = true;
      }
      made.WakeOne();
    }
  };
  std::vector<std::thread> threads;
  auto stop = [&] {
    {
      std::lock_guard<WorkLock> held(lock);
      stopping = true;
    }
    taken.WakeAll();
    for (std::thread& thread : threads) thread.join();
  };
  try {
    threads.reserve(workers);
    for (unsigned at = 0; at < workers; ++at) threads.emplace_back(work, static_cast<std::size_t>(at));
  } catch (const std::system_error&) {
    // Each worker has its share of the items: without all of them, the caller makes every item.
    stop();
    for (std::size_t at = 0; at < count; ++at) {
      Result result = make(at);
      take(at, result);
    }
    return;
  }
  // The workers waiting for room are woken when half the window is free, or when the caller is
  // about to wait for them, rather than at every item.
  std::size_t woken = 0;
  auto wake = [&] {
    woken = first;
    taken.WakeAll();
  };
  try {
    for (; first < count;) {
      Slot& slot = slots[first % window];
      {
        std::unique_lock<WorkLock> held(lock);
        if (!slot.ready) {
          held.unlock();
          wake();
          held.lock();
          made.Wait(held, [&] { return slot.ready; });
        }
      }
      if (slot.failure) std::rethrow_exception(slot.failure);
      take(first, *slot.result);
      {
        std::lock_guard<WorkLock> held(lock);
        slot.ready = false;
        ++first;
      }
      if (first - woken >= window / 2) wake();
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
}

}  // namespace dumpconfig
