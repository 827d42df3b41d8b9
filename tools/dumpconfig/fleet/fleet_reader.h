// The machines of a fleet from their stored reports: one per host, the newest report winning.
#pragma once

#include <functional>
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

// Reads the reports the paths name (see ListReportFiles) into the model, one at a time, skipping
// with its reason each file that is not a whole report of this schema or does not fit the
// declared facts. `keep(slot, model, path)` gets each report that is the newest of its host so
// far: slot 0, 1, ... for hosts in the order first met; a slot given again replaces what it held.
// One stored report read into the model: the model, or the reason the file is skipped.
std::optional<SkippedFile> ReadMachine(const std::string& path, Model& model);

using KeepMachine = std::function<void(std::size_t slot, const Model& model, const std::string& path)>;
FleetRead ReadFleet(const std::vector<std::string>& paths, const KeepMachine& keep);

}  // namespace dumpconfig
