// The fault sweep of an inventory family: the reader run once on a machine that answers every
// call, to count them, then once for each k with the k-th call failing as Windows fails it. Each
// run must leave nothing open (but the one object whose release was the call that failed, which
// stays open on Windows too), and what the failure took away must read as missing with its
// reason, never as found.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/sim/machine.h"

// `prepare` scripts a fresh machine with every path open; `sweep` reads the family on it and
// checks the result, knowing which call (if any) failed: machine.HitCall().
inline void SweepEveryCall(const std::function<void(sim::Machine&)>& prepare,
                           const std::function<void(sim::Machine&)>& sweep) {
  int calls = 0;
  {
    sim::Machine machine;
    prepare(machine);
    const int before = machine.CallsMade();
    sweep(machine);
    calls = machine.CallsMade() - before;
    EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe();
  }
  ASSERT_GT(calls, 0) << "the reader made no call";
  for (int k = 1; k <= calls; ++k) {
    sim::Machine machine;
    prepare(machine);
    machine.FailNthCall(k);
    sweep(machine);
    SCOPED_TRACE("call " + std::to_string(k) + ": " +
                 (machine.HitCall() ? sim::CallName(*machine.HitCall()) : "none"));
    EXPECT_TRUE(machine.HitCall().has_value());
    const auto kept = machine.HitCall() ? sim::ReleasedBy(*machine.HitCall()) : std::nullopt;
    const std::size_t left = kept ? machine.ledger().OpenCount(*kept) : 0;
    EXPECT_LE(left, 1u);
    EXPECT_EQ(machine.ledger().OpenCount(), left) << machine.ledger().Describe();
  }
}
