// Cores are counted from the system's records, walked within the bytes it wrote: each record's
// Size field says where the next begins, and each is checked against what is left before use.
#include <cstddef>
#include <vector>

#include "inventory/processor/processor.h"
#include "platform/little_endian.h"
#include "platform/win32.h"

namespace inventory {

namespace {

// How often a list that grew between asking its size and reading it is asked for again.
constexpr int kListAttempts = 3;

// Where the fields of a record lie, by the system's own layout.
constexpr std::size_t kHeaderBytes = offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX, Processor);
constexpr std::size_t kGroupCountAt = kHeaderBytes + offsetof(PROCESSOR_RELATIONSHIP, GroupCount);
constexpr std::size_t kMasksAt = kHeaderBytes + offsetof(PROCESSOR_RELATIONSHIP, GroupMask);
constexpr std::size_t kMaskBytes = sizeof(GROUP_AFFINITY);
static_assert(sizeof(KAFFINITY) == 8 && offsetof(GROUP_AFFINITY, Mask) == 0,
              "a mask is the affinity's first 8 bytes");

std::uint32_t BitsSet(std::uint64_t mask) {
  std::uint32_t bits = 0;
  for (; mask != 0; mask &= mask - 1) ++bits;
  return bits;
}

// The list a call of the two forms gives, asked at the size it reports, or its failure.
template <typename Ask>
Read<std::vector<BYTE>> AskList(const char* call, Ask ask) {
  std::vector<BYTE> list;
  DWORD bytes = 0;
  for (int attempt = 0; attempt < kListAttempts; ++attempt) {
    list.resize(bytes);
    DWORD room = bytes;
    if (ask(list.empty() ? nullptr : list.data(), &room)) {
      if (room > list.size()) return Failure::Because("the system reported more bytes than it had room for");
      list.resize(room);
      return list;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER || room <= bytes) return Failure::Of(call, error);
    bytes = room;
  }
  return Failure::Because("the processor list kept growing while it was read");
}

Read<ProcessorCores> CountCoreRecords(const std::vector<BYTE>& list) {
  ProcessorCores cores;
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t left = list.size() - at;
    if (left < kHeaderBytes) return Failure::Because("a processor record is cut short");
    const BYTE* record = list.data() + at;
    const DWORD relationship = qor::LittleEndianDword(record);
    const DWORD size = qor::LittleEndianDword(record + 4);
    if (size < kHeaderBytes || size > left) return Failure::Because("a processor record states a wrong size");
    if (relationship == RelationProcessorCore) {
      if (size < kMasksAt) return Failure::Because("a core record is too short for its groups");
      const std::size_t groups = qor::LittleEndian<WORD>(record + kGroupCountAt);
      if (groups > (size - kMasksAt) / kMaskBytes)
        return Failure::Because("a core record has more groups than bytes");
      ++cores.physical;
      for (std::size_t group = 0; group < groups; ++group)
        cores.logical += BitsSet(qor::LittleEndian<std::uint64_t>(record + kMasksAt + group * kMaskBytes));
    }
    at += size;
  }
  if (cores.physical == 0) return Failure::Because("the system listed no core");
  return cores;
}

// The older list: one record per relation, each with its processors' mask, all of one group.
Read<ProcessorCores> CountCoreMasks(const std::vector<BYTE>& list) {
  constexpr std::size_t kRecordBytes = sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION);
  constexpr std::size_t kMaskAt = offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION, ProcessorMask);
  constexpr std::size_t kRelationshipAt = offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION, Relationship);
  ProcessorCores cores;
  for (std::size_t at = 0; at + kRecordBytes <= list.size(); at += kRecordBytes) {
    const BYTE* record = list.data() + at;
    if (qor::LittleEndianDword(record + kRelationshipAt) != RelationProcessorCore) continue;
    ++cores.physical;
    cores.logical += BitsSet(qor::LittleEndian<std::uint64_t>(record + kMaskAt));
  }
  if (cores.physical == 0) return Failure::Because("the system listed no core");
  return cores;
}

}  // namespace

Read<ProcessorCores> ReadProcessorCores() {
  Read<std::vector<BYTE>> records =
      AskList("GetLogicalProcessorInformationEx", [](BYTE* buffer, DWORD* bytes) {
        return GetLogicalProcessorInformationEx(
            RelationProcessorCore, reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX>(buffer), bytes);
      });
  if (records.HasValue()) return CountCoreRecords(*records);
  // A call that failed, not an answer that was wrong, is worth the older one.
  if (records.failure.call == nullptr) return records.failure;
  Read<std::vector<BYTE>> masks = AskList("GetLogicalProcessorInformation", [](BYTE* buffer, DWORD* bytes) {
    return GetLogicalProcessorInformation(reinterpret_cast<PSYSTEM_LOGICAL_PROCESSOR_INFORMATION>(buffer),
                                          bytes);
  });
  if (!masks.HasValue()) return records.failure;
  return CountCoreMasks(*masks);
}

}  // namespace inventory
