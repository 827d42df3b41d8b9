// How far a size may move between two reports and still count as unchanged: free memory, a paging
// file or free disk space move on their own, and an administrator asking what changed does not
// want to hear of them.
#pragma once

#include <string>
#include <vector>

#include "tools/dumpconfig/facts/facts.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

struct Tolerance {
  const Fact* fact = nullptr;  // the size it is for; null: every size
  double amount = 0;           // in MiB, or a percentage of the larger value
  bool percent = false;
};

// Whether a fact is a size, in MiB or in bytes.
bool IsSize(const Fact& fact);

// Reads "[SETTING=]AMOUNT" (AMOUNT "5%" or "64MiB") into `tolerances`; returns what is wrong with
// it ("needs ..."), or an empty text. A table's column is named by any row or by its pattern
// ("drives.<name>.free_mib").
std::string ParseTolerance(const std::string& text, std::vector<Tolerance>& tolerances);

// Whether `before` and `after`, two values of `fact`, are the same: versions as versions (10.0 is
// 10.0.0.0), dates as dates, a size within the tolerance for it (the one named for the fact
// before the one for every size).
bool SameValue(const Fact& fact, const Value& before, const Value& after,
               const std::vector<Tolerance>& tolerances);

}  // namespace dumpconfig
