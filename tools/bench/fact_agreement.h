// The proof that the whole-process floor reports what dumpconfig reports: its JSON document
// against dumpconfig --json, value by value.
#pragma once

#include <string>
#include <vector>

#include "harness.h"

namespace bench {

// Each difference as one line naming its place ("/processor/clock_mhz: 2445 in the report, 2446
// in the floor"): a value that differs, a field or section of the report the floor lacks, or
// one the floor has and the report does not. Numbers compare by value, so 1.5 and 1.500 agree;
// free space on a drive, which moves between the two runs, agrees when both have a number or both
// none.
// Left out: the report's header ("report": what wrote it, when, what was skipped), its meanings
// (its own words, not facts) and any other top-level entry that is not a section.
std::vector<std::string> FactDifferences(const Json& report, const Json& floor);

}  // namespace bench
