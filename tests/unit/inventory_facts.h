// An inventory family's result as named texts, to compare whole results in tables and sweeps:
// a value as it reads, a missing one as "missing: " and its reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "inventory/common/read.h"
#include "inventory/common/version_number.h"
#include "platform/sim/machine.h"
#include "platform/sim/text.h"

namespace inventory_test {

using Facts = std::vector<std::pair<std::string, std::string>>;

inline std::string ValueText(const std::u16string& text) { return sim::Narrow(text); }
inline std::string ValueText(const std::string& text) { return text; }
inline std::string ValueText(std::uint32_t number) { return std::to_string(number); }
inline std::string ValueText(std::int32_t number) { return std::to_string(number); }
inline std::string ValueText(bool flag) { return flag ? "yes" : "no"; }
inline std::string ValueText(const inventory::VersionNumber& v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build) + "." +
         std::to_string(v.revision);
}
inline std::string ValueText(const std::vector<std::u16string>& list) {
  std::string text = "[";
  for (const std::u16string& item : list) text += (text.size() > 1 ? "," : "") + sim::Narrow(item);
  return text + "]";
}

template <typename T>
std::string Shown(const inventory::Read<T>& read) {
  return read.HasValue() ? ValueText(*read) : "missing: " + inventory::FailureText(read.failure);
}

// `whole` with the facts named in `changed` replaced.
inline Facts With(Facts whole, const Facts& changed) {
  for (auto& fact : whole)
    for (const auto& change : changed)
      if (change.first == fact.first) fact.second = change.second;
  return whole;
}

inline bool IsMissing(const std::string& text) { return text.rfind("missing: ", 0) == 0; }

// After a call failed, each fact is what the whole machine gave or missing, never another value.
// A call that failed and changed nothing is a release or one a fallback stood in for.
inline void ExpectKeptOrMissing(const Facts& whole, const Facts& got) {
  ASSERT_EQ(whole.size(), got.size());
  for (std::size_t at = 0; at < got.size(); ++at) {
    if (got[at].second == whole[at].second) continue;
    EXPECT_TRUE(IsMissing(got[at].second))
        << got[at].first << ": " << got[at].second << ", whole: " << whole[at].second;
  }
}

}  // namespace inventory_test
