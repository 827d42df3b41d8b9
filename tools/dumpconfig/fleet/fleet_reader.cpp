#include "tools/dumpconfig/fleet/fleet_reader.h"

#include <memory>
#include <unordered_map>

#include "tools/dumpconfig/fleet/stored_report.h"

namespace dumpconfig {

std::string HostKey(const std::string& host) {
  std::string key = host;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::optional<SkippedFile> ReadMachine(const std::string& path, Model& model) {
  Document document;
  if (auto skipped = ReadReportFile(path, kSchema, document, model.header)) return skipped;
  if (std::string misfit = ReadStoredReport(document, model); !misfit.empty())
    return SkippedFile{path, SkipReason::NotAReport, std::move(misfit)};
  return std::nullopt;
}

namespace {

// What is known of one host while its reports are read.
struct Host {
  std::size_t slot;
  std::int64_t newest;
  std::optional<std::int64_t> baseline;  // the time of the report the newest is compared with
  // With changes: the newest report and its file, and with `since` the one it is compared with.
  std::shared_ptr<const Model> newestModel, baselineModel;
  std::string newestPath;
};

// Whether a report of time `candidate` is a better one to compare with than `current`: with
// `since`, the newest at or before it, else the oldest; without, the newest before the newest.
bool BetterBaseline(const FleetPlan& plan, std::int64_t candidate, const std::optional<std::int64_t>& current,
                    std::int64_t newest) {
  if (!plan.since) return candidate < newest && (!current || candidate > *current);
  const std::int64_t since = plan.since->seconds;
  if (!current) return true;
  if (candidate <= since) return *current > since || candidate > *current;
  return *current > since && candidate < *current;
}

}  // namespace

FleetRead ReadFleet(const std::vector<std::string>& paths, const FleetPlan& plan, const KeepMachine& keep,
                    const CompareMachine& compare) {
  FleetRead read;
  std::unordered_map<std::string, Host> hosts;
  for (const std::string& path : ListReportFiles(paths, read.skipped)) {
    Document document;
    Header header;
    if (auto skipped = ReadReportFile(path, kSchema, document, header)) {
      read.skipped.push_back(std::move(*skipped));
      continue;
    }
    if (header.generated.seconds > plan.now.seconds + kFutureSeconds) {
      read.skipped.push_back({path, SkipReason::Future,
                              IsoText(header.generated) + " is more than a day after " + IsoText(plan.now)});
      continue;
    }
    const auto known = hosts.find(HostKey(header.host));
    const std::int64_t generated = header.generated.seconds;
    const bool newest = known == hosts.end() || generated > known->second.newest;
    const bool baseline =
        plan.changes && known != hosts.end() &&
        BetterBaseline(plan, generated, known->second.baseline, newest ? generated : known->second.newest);
    if (!newest && !baseline) {
      ++read.superseded;
      continue;
    }
    auto model = std::make_shared<Model>();
    model->header = std::move(header);
    if (std::string misfit = ReadStoredReport(document, *model); !misfit.empty()) {
      read.skipped.push_back({path, SkipReason::NotAReport, std::move(misfit)});
      continue;
    }
    document = Document();
    if (known == hosts.end()) {
      Host& host =
          hosts.emplace(HostKey(model->header.host), Host{read.machines++, generated, {}, {}, {}, {}})
              .first->second;
      if (!plan.changes) {
        keep(host.slot, *model, path);
      } else {
        host.newestModel = model;
        host.newestPath = path;
        // With `since`, the first report is the one to compare with until a better one comes.
        if (plan.since) {
          host.baseline = generated;
          host.baselineModel = model;
        }
      }
      continue;
    }
    ++read.superseded;
    Host& host = known->second;
    if (!plan.changes) {
      host.newest = generated;
      keep(host.slot, *model, path);
      continue;
    }
    std::shared_ptr<const Model> before = host.baselineModel;
    if (newest) {
      if (!plan.since) {
        host.baseline = host.newest;
        before = host.newestModel;
      }
      host.newest = generated;
      host.newestModel = model;
      host.newestPath = path;
    }
    if (baseline) {
      host.baseline = generated;
      before = model;
      if (plan.since) host.baselineModel = model;
    }
    if (before != nullptr && before != host.newestModel) compare(host.slot, *before, *host.newestModel);
  }
  // The newest of each host is known only now: each is kept once, not once per run.
  if (plan.changes) {
    std::vector<const Host*> bySlot(hosts.size());
    for (const auto& [key, host] : hosts) bySlot[host.slot] = &host;
    for (const Host* host : bySlot) keep(host->slot, *host->newestModel, host->newestPath);
  }
  return read;
}

}  // namespace dumpconfig
