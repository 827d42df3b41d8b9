#include "tools/dumpconfig/fleet/fleet_reader.h"

#include <memory>
#include <unordered_map>

#include "tools/dumpconfig/fleet/in_order.h"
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

// One file as a worker read it: the reason it is skipped, or its model; a report whose sections
// do not fit is told apart, since it is skipped only when it would have been kept.
struct StoredMachine {
  std::optional<SkippedFile> skipped;
  std::shared_ptr<Model> model;
  std::string misfit;
};

StoredMachine ReadStoredMachine(const std::string& path) {
  StoredMachine stored;
  Document document;
  Header header;
  if ((stored.skipped = ReadReportFile(path, kSchema, document, header))) return stored;
  stored.model = std::make_shared<Model>();
  stored.model->header = std::move(header);
  stored.misfit = ReadStoredReport(document, *stored.model);
  return stored;
}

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

// The hosts met so far, given the files one at a time in the order listed.
class Hosts {
 public:
  Hosts(const FleetPlan& plan, const KeepMachine& keep, const CompareMachine& compare, FleetRead& read)
      : _plan(plan), _keep(keep), _compare(compare), _read(read) {}

  void Add(const std::string& path, StoredMachine& stored) {
    if (stored.skipped) {
      _read.skipped.push_back(std::move(*stored.skipped));
      return;
    }
    const Header& header = stored.model->header;
    if (header.generated.seconds > _plan.now.seconds + kFutureSeconds) {
      _read.skipped.push_back(
          {path, SkipReason::Future,
           IsoText(header.generated) + " is more than a day after " + IsoText(_plan.now)});
      return;
    }
    const auto known = _hosts.find(HostKey(header.host));
    const std::int64_t generated = header.generated.seconds;
    const bool newest = known == _hosts.end() || generated > known->second.newest;
    const bool baseline =
        _plan.changes && known != _hosts.end() &&
        BetterBaseline(_plan, generated, known->second.baseline, newest ? generated : known->second.newest);
    if (!newest && !baseline) {
      ++_read.superseded;
      return;
    }
    if (!stored.misfit.empty()) {
      _read.skipped.push_back({path, SkipReason::NotAReport, std::move(stored.misfit)});
      return;
    }
    // The worker that made it lets it go, unless the host holds it.
    const std::shared_ptr<const Model> model = stored.model;
    if (known == _hosts.end())
      First(path, model, generated);
    else
      Later(path, model, generated, newest, baseline, known->second);
  }

  // The newest of each host is known only at the end: with changes, each is kept once, not once
  // per run.
  void Finish() {
    if (!_plan.changes) return;
    std::vector<const Host*> bySlot(_hosts.size());
    for (const auto& [key, host] : _hosts) bySlot[host.slot] = &host;
    for (const Host* host : bySlot) _keep(host->slot, *host->newestModel, host->newestPath);
  }

 private:
  void First(const std::string& path, const std::shared_ptr<const Model>& model, std::int64_t generated) {
    Host& host =
        _hosts.emplace(HostKey(model->header.host), Host{_read.machines++, generated, {}, {}, {}, {}})
            .first->second;
    if (!_plan.changes) {
      _keep(host.slot, *model, path);
      return;
    }
    host.newestModel = model;
    host.newestPath = path;
    // With `since`, the first report is the one to compare with until a better one comes.
    if (_plan.since) {
      host.baseline = generated;
      host.baselineModel = model;
    }
  }

  void Later(const std::string& path, const std::shared_ptr<const Model>& model, std::int64_t generated,
             bool newest, bool baseline, Host& host) {
    ++_read.superseded;
    if (!_plan.changes) {
      host.newest = generated;
      _keep(host.slot, *model, path);
      return;
    }
    std::shared_ptr<const Model> before = host.baselineModel;
    if (newest) {
      if (!_plan.since) {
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
      if (_plan.since) host.baselineModel = model;
    }
    if (before != nullptr && before != host.newestModel) _compare(host.slot, *before, *host.newestModel);
  }

  const FleetPlan& _plan;
  const KeepMachine& _keep;
  const CompareMachine& _compare;
  FleetRead& _read;
  std::unordered_map<std::string, Host> _hosts;
};

}  // namespace

FleetRead ReadFleet(const std::vector<std::string>& paths, const FleetPlan& plan, const KeepMachine& keep,
                    const CompareMachine& compare) {
  FleetRead read;
  const std::vector<std::string> files = ListReportFiles(paths, read.skipped);
  Hosts hosts(plan, keep, compare, read);
  // The files are read and parsed on the machine's cores, and taken in the order listed: the
  // fleet is the one a loop over them would make.
  InOrder<StoredMachine>(
      files.size(), plan.workers == 0 ? DefaultWorkers() : plan.workers,
      [&](std::size_t at) { return ReadStoredMachine(files[at]); },
      [&](std::size_t at, StoredMachine& stored) { hosts.Add(files[at], stored); });
  hosts.Finish();
  return read;
}

}  // namespace dumpconfig
