// Work on the machine's cores whose results are taken in order: items 0 .. count-1 are made by
// worker threads, at most a window of them ahead of the one taken, and each is handed to the
// calling thread in the order of its index, whatever the order they finish in. What the caller
// does with them is therefore the same as a loop over the items would do.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tools/dumpconfig/fleet/work_lock.h"
#include "tools/dumpconfig/fleet/worker_threads.h"

namespace dumpconfig {

// The workers to use by default: the machine's hardware threads, within reason.
inline unsigned DefaultWorkers() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : (cores > 32 ? 32 : cores);
}

// The items a worker may make before the caller has taken them, where results are of any size.
// Where they are small, more room lets a worker that the system holds up (a page fault, a file
// slow to open, its core taken) hold up neither the caller nor the other workers.
constexpr std::size_t kItemsAhead = 16;

// Calls `make(index)` on `workers` threads and `take(index, result)` on the calling thread for
// each index in order, each worker at most `ahead` items ahead; what `take` leaves in the result
// is destroyed by a worker later. An exception from `make` reaches the caller when its item's turn
// comes; one from `take` ends the work (the workers stop at their next item) and is passed on.
// With one worker, or where not every thread can be started, the caller makes each item itself.
template <typename Result, typename Make, typename Take>
void InOrder(std::size_t count, unsigned workers, Make make, Take take, std::size_t ahead = kItemsAhead) {
  if (count == 0) return;
  if (workers > count) workers = static_cast<unsigned>(count);
  auto alone = [&] {
    for (std::size_t at = 0; at < count; ++at) {
      Result result = make(at);
      take(at, result);
    }
  };
  // One worker would only hand each item over.
  if (workers <= 1) return alone();
  // The fewer times the workers must be woken when the caller is the slower side, the better
  // (waking fifteen sleeping threads cost more than taking the items).
  const std::size_t window = std::min(count, std::max<std::size_t>(ahead, 1) * workers);
  // A slot is its worker's until it is ready, then the caller's until `first` passes it. The
  // handing over is by atomics alone; the lock is taken only to sleep, or to wake a sleeper.
  struct Slot {
    std::optional<Result> result;
    std::exception_ptr failure;
    std::atomic<bool> ready{false};
  };
  std::vector<Slot> slots(window);
  std::atomic<std::size_t> first{0};  // the index the caller takes next
  std::atomic<bool> stopping{false}, callerAsleep{false};
  std::atomic<unsigned> asleepForRoom{0};
  WorkLock lock;
  WorkCondition made, room;

  // Worker k makes the items k, k + workers, k + 2 * workers, ...: the slots it fills are its
  // own, so that what the caller left of an item is let go on the thread that made it (an
  // allocator serves a thread's own blocks fastest), and off the caller's.
  auto work = [&](std::size_t own) {
    for (std::size_t index = own; index < count; index += workers) {
      if (index >= first + window) {
        std::unique_lock<WorkLock> held(lock);
        ++asleepForRoom;
        room.Wait(held, [&] { return stopping || index < first + window; });
        --asleepForRoom;
      }
      if (stopping) break;
      Slot& slot = slots[index % window];
      slot.result.reset();
      slot.failure = nullptr;
      try {
        slot.result.emplace(make(index));
      } catch (...) {
        slot.failure = std::current_exception();
      }
      slot.ready = true;
      if (callerAsleep) {
        { std::lock_guard<WorkLock> held(lock); }
        made.WakeOne();
      }
    }
    // What the caller left of the last items is let go here too, once the work is over.
    {
      std::unique_lock<WorkLock> held(lock);
      room.Wait(held, [&] { return stopping.load(); });
    }
    for (std::size_t at = own; at < window; at += workers) slots[at].result.reset();
  };
  WorkerThreads threads;
  auto stop = [&] {
    stopping = true;
    { std::lock_guard<WorkLock> held(lock); }
    room.WakeAll();
    threads.Join();
  };
  if (!threads.Start(workers, work)) {
    // Each worker has its share of the items: without all of them, the caller makes every item.
    stop();
    return alone();
  }
  // The workers asleep for room are woken when half the window is free, or when the caller is
  // about to sleep itself, rather than at every item.
  std::size_t woken = 0;
  auto wake = [&] {
    woken = first;
    if (asleepForRoom == 0) return;
    { std::lock_guard<WorkLock> held(lock); }
    room.WakeAll();
  };
  try {
    for (std::size_t at = 0; at < count; ++at) {
      Slot& slot = slots[at % window];
      if (!slot.ready) {
        wake();
        std::unique_lock<WorkLock> held(lock);
        callerAsleep = true;
        made.Wait(held, [&] { return slot.ready.load(); });
        callerAsleep = false;
      }
      if (slot.failure) std::rethrow_exception(slot.failure);
      take(at, *slot.result);
      slot.ready = false;
      first = at + 1;
      if (at + 1 - woken >= window / 2) wake();
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
}

}  // namespace dumpconfig
