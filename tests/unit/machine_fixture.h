// A fresh simulated machine per test, and the check that a call left nothing open.
#pragma once

#include <gtest/gtest.h>

#include "platform/sim/machine.h"
#include "platform/win32.h"

class MachineTest : public ::testing::Test {
 protected:
  sim::Machine machine;

  // The processor key every machine has.
  static constexpr const char16_t* kProcessorKey = u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

  void ExpectNothingOpen() { EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe(); }
};
