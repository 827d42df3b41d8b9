// Work on many threads taken in order: every item once, in index order, whatever order the
// workers finish in; a failure on either side ends the work and reaches the caller.
#include "tools/dumpconfig/fleet/in_order.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Items that take longer the lower their index, so that later ones are made first.
std::string Slowly(std::size_t index, std::size_t count) {
  std::this_thread::sleep_for(std::chrono::microseconds(20 * ((count - index) % 7)));
  return std::to_string(index);
}

TEST(InOrder, EveryItemIsTakenOnceInOrder) {
  for (unsigned workers : {1u, 3u, 16u}) {
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(500)}) {
      // One item ahead: the workers wait for room at every round.
      for (std::size_t ahead : {std::size_t(1), dumpconfig::kItemsAhead}) {
        SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(count) + " items, " +
                     std::to_string(ahead) + " ahead");
        std::vector<std::string> taken;
        dumpconfig::InOrder<std::string>(
            count, workers, [&](std::size_t at) { return Slowly(at, count); },
            [&](std::size_t at, std::string& made) {
              EXPECT_EQ(at, taken.size());
              taken.push_back(made);
            },
            ahead);
        ASSERT_EQ(taken.size(), count);
        for (std::size_t at = 0; at < count; ++at) EXPECT_EQ(taken[at], std::to_string(at));
      }
    }
  }
}

TEST(InOrder, AFailureEndsTheWorkAtItsTurn) {
  for (bool inMake : {true, false}) {
    SCOPED_TRACE(inMake ? "make fails" : "take fails");
    std::size_t taken = 0;
    auto work = [&] {
      dumpconfig::InOrder<std::size_t>(
          1000, 8,
          [&](std::size_t at) {
            if (inMake && at == 300) throw std::runtime_error("item 300");
            return at;
          },
          [&](std::size_t at, std::size_t&) {
            if (!inMake && at == 300) throw std::runtime_error("item 300");
            ++taken;
          });
    };
    EXPECT_THROW(work(), std::runtime_error);
    EXPECT_EQ(taken, 300u);  // the items before it, and none after
  }
}

}  // namespace
