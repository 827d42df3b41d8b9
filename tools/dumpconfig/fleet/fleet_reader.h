// The machines of a fleet from their stored reports: one per host, the newest report winning.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/fleet/report_files.h"

namespace dumpconfig {

struct FleetRead {
  std::size_t machines = 0;
  std::vector<SkippedFile> skipped;
  // Reports of a host that a newer one replaced (or one of the same time met earlier).
  std::size_t superseded = 0;
};

// Host names compare as Windows compares them: letters of ASCII without their case.
std::string HostKey(const std::string& host);

// One stored report read into the model: the model, or the reason the file is skipped.
std::optional<SkippedFile> ReadMachine(const std::string& path, Model& model);

// How a fleet is read.
struct FleetPlan {
  // The reader's own time. A report dated more than a day after it comes from a machine whose
  // clock is wrong: it is skipped, so that it never hides the host's real reports.
  DateTime now;
  // Whether each host's newest report is compared with an earlier one: the one before it, or
  // with `since` the newest of those at or before that time (the oldest when all are later).
  bool changes = false;
  std::optional<DateTime> since;
  // The threads that read and parse the files; 0 for the machine's cores. The fleet read is the
  // same whatever their number.
  unsigned workers = 0;
};

// A report is in the future when dated more than this after the reader's time.
constexpr std::int64_t kFutureSeconds = 24 * 60 * 60;

// What a caller makes of a report it may keep, on the worker thread that read it: what it needs
// of the machine that follows from the report alone, so that little is left for the one thread
// that takes the reports in order. `prepare` is called on several threads at once.
struct Prepared {
  virtual ~Prepared() = default;
};
using PrepareMachine = std::function<std::unique_ptr<Prepared>(const Model& model)>;

// `keep(slot, model, path, prepared)` gets each report that is the newest of its host so far: its
// model where no `prepare` is given, else what `prepare` made of it (the model let go on the worker,
// so that the reports waiting to be taken hold little); slot 0, 1, ... for hosts in the order first
// met; a slot given again replaces what it held. With changes it gets each host's newest once, at
// the end, in the order of the slots.
using KeepMachine =
    std::function<void(std::size_t slot, const Model* model, const std::string& path, Prepared* prepared)>;
// With changes, `compare(slot, before, after)` gets the host's report to compare and its newest,
// once, just before the slot is kept; not at all for a host with no report to compare with.
using CompareMachine = std::function<void(std::size_t slot, const Model& before, const Model& after)>;

// Reads the reports the paths name (see ListReportFiles) into the model, skipping
// with its reason each file that is not a whole report of this schema, does not fit the declared
// facts or is dated in the future. Of each host only the newest report is held (with changes, as
// its bytes, and those of the one it is compared with), so a history of many runs reads in little
// memory.
FleetRead ReadFleet(const std::vector<std::string>& paths, const FleetPlan& plan, const KeepMachine& keep,
                    const CompareMachine& compare = nullptr, const PrepareMachine& prepare = nullptr);

}  // namespace dumpconfig
