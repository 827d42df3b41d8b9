#include "call_census.h"

#ifndef _WIN32
#include <array>

#include "platform/sim/machine.h"
#endif

namespace bench {

#ifdef _WIN32
Json CompareCalls(const Subject&, const Subject&) { return Json(); }
#else
namespace {

using Counts = std::array<int, static_cast<int>(sim::Call::Count)>;

// The second run: the first may make what a process makes once, as the timing's warm-up does.
Counts CallsOf(const Subject& subject) {
  if (subject.prepare) subject.prepare();
  subject.run();
  if (subject.prepare) subject.prepare();
  const sim::Machine& machine = sim::Machine::Current();
  Counts before{}, after{};
  for (int i = 0; i < static_cast<int>(sim::Call::Count); ++i)
    before[i] = machine.Calls(static_cast<sim::Call>(i));
  subject.run();
  for (int i = 0; i < static_cast<int>(sim::Call::Count); ++i)
    after[i] = machine.Calls(static_cast<sim::Call>(i)) - before[i];
  return after;
}

}  // namespace

Json CompareCalls(const Subject& module, const Subject& floor) {
  Counts moduleCalls = CallsOf(module);
  Counts floorCalls = CallsOf(floor);
  Json differences = Json::object();
  for (int i = 0; i < static_cast<int>(sim::Call::Count); ++i)
    if (moduleCalls[i] != floorCalls[i])
      differences[sim::CallName(static_cast<sim::Call>(i))] = {{"module", moduleCalls[i]},
                                                               {"floor", floorCalls[i]}};
  return {{"same_calls", differences.empty()}, {"differences", differences}};
}
#endif

}  // namespace bench
