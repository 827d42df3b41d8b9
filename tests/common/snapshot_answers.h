// Every accessor of the snapshot with its answer as text, so that two objects, or one object
// before and after a call, can be compared answer by answer.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "QORDumpConfig.h"

struct SnapshotAccessor {
  const char* Name;
  std::string (*Answer)(QORDumpConfig&);
};

inline std::string AnswerText(const QORUnicodeString& text) { return text.ConvertToChar(); }

inline const std::vector<SnapshotAccessor>& SnapshotAccessors() {
  static const std::vector<SnapshotAccessor> accessors = {
      {"GetPhysicalMemory", [](QORDumpConfig& c) { return AnswerText(c.GetPhysicalMemory()); }},
      {"GetVirtualMemory", [](QORDumpConfig& c) { return AnswerText(c.GetVirtualMemory()); }},
      {"GetPaging", [](QORDumpConfig& c) { return AnswerText(c.GetPaging()); }},
      {"IsMemoryOK",
       [](QORDumpConfig& c) {
         unsigned long long found = 0, required = 0;
         int result = c.IsMemoryOK(&found, &required);
         return std::to_string(result) + " " + std::to_string(found) + " " + std::to_string(required);
       }},
      {"GetClockSpeed", [](QORDumpConfig& c) { return std::to_string(c.GetClockSpeed()); }},
      {"GetHorizontalResolution",
       [](QORDumpConfig& c) { return std::to_string(c.GetHorizontalResolution()); }},
      {"GetVerticalResolution", [](QORDumpConfig& c) { return std::to_string(c.GetVerticalResolution()); }},
      {"GetRefreshRate", [](QORDumpConfig& c) { return std::to_string(c.GetRefreshRate()); }},
      {"GetPlanes", [](QORDumpConfig& c) { return std::to_string(c.GetPlanes()); }},
      {"GetBitPixels", [](QORDumpConfig& c) { return std::to_string(c.GetBitPixels()); }},
      {"GetNumColors", [](QORDumpConfig& c) { return std::to_string(c.GetNumColors()); }},
      {"GetColorRes", [](QORDumpConfig& c) { return std::to_string(c.GetColorRes()); }},
      {"GetHardwareMemorySize", [](QORDumpConfig& c) { return std::to_string(c.GetHardwareMemorySize()); }},
      {"GetHardwareAdapterString", [](QORDumpConfig& c) { return AnswerText(c.GetHardwareAdapterString()); }},
      {"GetHardwareBiosString", [](QORDumpConfig& c) { return AnswerText(c.GetHardwareBiosString()); }},
      {"GetHardwareChipType", [](QORDumpConfig& c) { return AnswerText(c.GetHardwareChipType()); }},
      {"GetHardwareDacType", [](QORDumpConfig& c) { return AnswerText(c.GetHardwareDacType()); }},
      {"GetDriverImagePath", [](QORDumpConfig& c) { return AnswerText(c.GetDriverImagePath()); }},
      {"GetDriverDLL", [](QORDumpConfig& c) { return AnswerText(c.GetDriverDLL()); }},
      {"GetDriverProductVersion", [](QORDumpConfig& c) { return AnswerText(c.GetDriverProductVersion()); }},
      {"GetDriverFileVersion", [](QORDumpConfig& c) { return AnswerText(c.GetDriverFileVersion()); }},
      {"GetDriverFile", [](QORDumpConfig& c) { return AnswerText(c.GetDriverFile()); }},
      {"GetDriverDate", [](QORDumpConfig& c) { return AnswerText(c.GetDriverDate()); }},
      {"GetProductVersion", [](QORDumpConfig& c) { return AnswerText(c.GetProductVersion()); }},
      {"GetFileVersion", [](QORDumpConfig& c) { return AnswerText(c.GetFileVersion()); }},
      {"GetFile", [](QORDumpConfig& c) { return AnswerText(c.GetFile()); }},
      {"GetDate", [](QORDumpConfig& c) { return AnswerText(c.GetDate()); }},
      {"GetNbDLL", [](QORDumpConfig& c) { return std::to_string(c.GetNbDLL()); }},
  };
  return accessors;
}

// Each accessor's name and answer, in the order above.
inline std::vector<std::pair<std::string, std::string>> SnapshotAnswers(QORDumpConfig& config) {
  std::vector<std::pair<std::string, std::string>> answers;
  for (const SnapshotAccessor& accessor : SnapshotAccessors())
    answers.emplace_back(accessor.Name, accessor.Answer(config));
  return answers;
}
