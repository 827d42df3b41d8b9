// The machines of a fleet from their stored reports: one per host, the newest report winning.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fleet/report_files.h"

namespace dumpconfig {

template <typename Facts>
struct Fleet {
  struct Machine {
    ReportHeader header;
    std::string path;
    Facts facts;
  };
  std::vector<Machine> machines;  // one per host, in the order the hosts were first met
  std::vector<SkippedFile> skipped;
  std::size_t superseded = 0;  // reports of a host that a newer one (or an earlier of the same time) replaced
};

// Host names compare as Windows compares them: letters of ASCII without their case.
std::string HostKey(const std::string& host);

// Reads the reports the paths name (see ListReportFiles). `read(document, facts)` takes a whole
// report of `schema` into Facts and returns an empty text, or why the document does not fit, which
// skips the file as not a report. Only one document is held at a time.
template <typename Facts, typename Read>
Fleet<Facts> ReadFleet(const std::vector<std::string>& paths, long long schema, Read read) {
  Fleet<Facts> fleet;
  std::unordered_map<std::string, std::pair<std::size_t, double>> hosts;  // slot and report time
  for (const std::string& path : ListReportFiles(paths, fleet.skipped)) {
    Json document;
    ReportHeader header;
    if (auto skipped = ReadReportFile(path, schema, document, header)) {
      fleet.skipped.push_back(std::move(*skipped));
      continue;
    }
    const double time = *IsoSeconds(header.generated);
    const auto known = hosts.find(HostKey(header.host));
    if (known != hosts.end() && known->second.second >= time) {
      ++fleet.superseded;
      continue;
    }
    Facts facts{};
    if (std::string misfit = read(document, facts); !misfit.empty()) {
      fleet.skipped.push_back({path, SkipReason::NotAReport, std::move(misfit)});
      continue;
    }
    typename Fleet<Facts>::Machine machine{std::move(header), path, std::move(facts)};
    if (known != hosts.end()) {
      ++fleet.superseded;
      fleet.machines[known->second.first] = std::move(machine);
      known->second.second = time;
    } else {
      hosts.emplace(HostKey(machine.header.host), std::make_pair(fleet.machines.size(), time));
      fleet.machines.push_back(std::move(machine));
    }
  }
  return fleet;
}

}  // namespace dumpconfig
