// The round loop of the soak and its control: ROUNDS rounds, the counters before the first and
// after every 1,000th.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "counters.h"

namespace soak {

constexpr long kCheckpoint = 1000;

// Runs round(n) for n = 1..rounds (the first argument, default 10,000); 2 on a bad argument.
template <typename Round>
int RunRounds(int argc, char** argv, Round round) {
  long rounds = 10000;
  if (argc > 2 || (argc == 2 && (rounds = std::strtol(argv[1], nullptr, 10)) <= 0)) {
    std::fprintf(stderr, "usage: %s [ROUNDS]\n", argv[0]);
    return 2;
  }
  Print(stdout, 0, Read());
  for (long n = 1; n <= rounds; ++n) {
    round(n);
    if (n % kCheckpoint == 0 || n == rounds) Print(stdout, n, Read());
  }
  return 0;
}

}  // namespace soak
