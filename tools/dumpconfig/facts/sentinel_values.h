// Figures that stand for something other than a measure: a refresh rate of 0 or 1 is the display
// hardware's default, a colour table of -1 entries means more than 8 bits per pixel.
#pragma once

#include "tools/dumpconfig/facts/facts.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

// The words for such a value of a fact of `section`, or null for a plain figure. The report shows
// the words beside the value; the forms that graph or compute figures leave such a value out.
const char* SentinelMeaning(const Section& section, const Fact& fact, const Value& value);

}  // namespace dumpconfig
