// A fact as a person reads it: one unit per kind of figure (sizes in MiB), dates in ISO 8601 UTC,
// and for a value of special meaning, or none, the words that say so.
#pragma once

#include <string>

#include "tools/dumpconfig/facts/facts.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

// "8192.000 MiB", "1920 pixels", "-1 (more than 8 bits per pixel)", "unknown".
// In a table, where a column says what the values mean, the remark of a value can be left out.
std::string Shown(const Reading& reading, Unit unit, bool withRemark = true);
// The value alone, as a person reads it where no unit is shown (CSV, the fleet's views, the rules'
// values): 8192.000 (a number of MiB in the one form the report gives it), true, 10.0.19045,
// 2019-12-01T00:00:00Z. The JSON document and the discovery line keep numbers as JSON numbers.
std::string Plain(const Value& value);

}  // namespace dumpconfig
