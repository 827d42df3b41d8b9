// Uses the installed module: constructs the snapshot of this machine and prints two figures.
#include <cstdio>

#include "QORDumpConfig.h"

int main() {
  QORDumpConfig config;
  unsigned long long found = 0;
  unsigned long long required = 0;
  const bool enough = config.IsMemoryOK(&found, &required) == 0;
  std::printf("physical memory: %s MiB (%s)\n", config.GetPhysicalMemory().ConvertToChar(),
              enough ? "enough" : "too little");
  std::printf("processor clock: %lu MHz\n", config.GetClockSpeed());
  return 0;
}
