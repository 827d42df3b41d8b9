#include "platform/sim/processors.h"

#include <cstddef>
#include <cstring>

namespace sim {

namespace {
// LTP_PC_SMT: the core runs more than one thread.
constexpr BYTE kSimultaneousThreads = 1;

template <typename Record>
void Append(Bytes& bytes, const Record& record, std::size_t size) {
  const std::size_t at = bytes.size();
  bytes.resize(at + size);
  std::memcpy(bytes.data() + at, &record, size);
}

bool MoreThanOne(std::uint64_t mask) { return (mask & (mask - 1)) != 0; }
}  // namespace

Processors::Processors() : cores{{0, 0x3}, {0, 0xC}, {0, 0x30}, {0, 0xC0}} {}

Bytes Processors::Records() const {
  if (records) return *records;
  Bytes bytes;
  for (const Core& core : cores) {
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX record{};
    record.Relationship = RelationProcessorCore;
    record.Size = sizeof(record);
    record.Processor.Flags = MoreThanOne(core.mask) ? kSimultaneousThreads : 0;
    record.Processor.GroupCount = 1;
    record.Processor.GroupMask[0].Mask = core.mask;
    record.Processor.GroupMask[0].Group = core.group;
    Append(bytes, record, sizeof(record));
  }
  return bytes;
}

Bytes Processors::Masks() const {
  Bytes bytes;
  for (const Core& core : cores) {
    if (core.group != 0) continue;
    SYSTEM_LOGICAL_PROCESSOR_INFORMATION record{};
    record.ProcessorMask = core.mask;
    record.Relationship = RelationProcessorCore;
    record.ProcessorCore.Flags = MoreThanOne(core.mask) ? kSimultaneousThreads : 0;
    Append(bytes, record, sizeof(record));
  }
  return bytes;
}

}  // namespace sim
