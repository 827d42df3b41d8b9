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

namespace {

// One file as a worker read it: the reason it is skipped, or its host and time and what is held of
// it; a report whose sections do not fit is told apart, since it is skipped only when it would
// have been kept.
struct StoredMachine {
  std::optional<SkippedFile> skipped;
  std::string host;
  DateTime generated;
  std::unique_ptr<Model> model;
  std::string misfit;
  std::shared_ptr<const std::string> bytes;
  std::unique_ptr<Prepared> prepared;
};

StoredMachine ParseStoredMachine(const std::string& bytes, const std::string& path,
                                 const PrepareMachine& prepare) {
  StoredMachine stored;
  // A worker's tree keeps its room from one report to the next.
  thread_local JsonTree document;
  Header header;
  if ((stored.skipped = ParseReport(bytes, path, kSchema, document, header))) return stored;
  stored.host = header.host;
  stored.generated = header.generated;
  stored.model = std::make_unique<Model>();
  stored.model->header = std::move(header);
  stored.misfit = ReadStoredReport(document, *stored.model);
  if (prepare && stored.misfit.empty()) stored.prepared = prepare(*stored.model);
  return stored;
}

// A file of the listing. What waits to be taken holds only what the taking needs: the bytes where
// the report may be read again for changes, the model where no `prepare` made what is kept of it.
StoredMachine ReadStoredMachine(const std::string& path, bool changes, const PrepareMachine& prepare) {
  // Bytes that are not kept are read into a worker's room, kept from one report to the next.
  thread_local std::string room;
  std::shared_ptr<std::string> kept = changes ? std::make_shared<std::string>() : nullptr;
  std::string& bytes = changes ? *kept : room;
  if (auto skipped = ReadReportBytes(path, bytes)) {
    StoredMachine unread;
    unread.skipped = std::move(skipped);
    return unread;
  }
  StoredMachine stored = ParseStoredMachine(bytes, path, prepare);
  stored.bytes = std::move(kept);
  if (changes || prepare) stored.model.reset();
  return stored;
}

// A report a host holds on to: its time, file and bytes (a third of its model's size), read
// into the model again once it is known to be needed.
struct HeldReport {
  std::int64_t generated;
  std::string path;
  std::shared_ptr<const std::string> bytes;
};

// What is known of one host while its reports are read.
struct Host {
  std::size_t slot;
  std::int64_t newest;
  // With changes: the newest report, and the one it is compared with (the newest itself with
  // `since` until a better one comes).
  std::optional<HeldReport> newestReport, baseline;
};

// Whether a report of time `candidate` is a better one to compare with than `current`: with
// `since`, the newest at or before it, else the oldest; without, the newest before the newest.
bool BetterBaseline(const FleetPlan& plan, std::int64_t candidate, const std::optional<HeldReport>& current,
                    std::int64_t newest) {
  if (!plan.since) return candidate < newest && (!current || candidate > current->generated);
  const std::int64_t since = plan.since->seconds;
  if (!current) return true;
  if (candidate <= since) return current->generated > since || candidate > current->generated;
  return current->generated > since && candidate < current->generated;
}

// The hosts met so far, given the files one at a time in the order listed.
class Hosts {
 public:
  Hosts(const FleetPlan& plan, const KeepMachine& keep, FleetRead& read)
      : _plan(plan), _keep(keep), _read(read) {}

  void Add(const std::string& path, StoredMachine& stored) {
    if (stored.skipped) {
      _read.skipped.push_back(std::move(*stored.skipped));
      return;
    }
    if (stored.generated.seconds > _plan.now.seconds + kFutureSeconds) {
      _read.skipped.push_back(
          {path, SkipReason::Future,
           IsoText(stored.generated) + " is more than a day after " + IsoText(_plan.now)});
      return;
    }
    std::string key = HostKey(stored.host);
    const auto known = _hosts.find(key);
    const std::int64_t generated = stored.generated.seconds;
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
    if (known == _hosts.end()) {
      Host& host = _hosts.emplace(std::move(key), Host{_read.machines++, generated, {}, {}}).first->second;
      Keep(host, path, stored, generated, true, _plan.since.has_value());
      return;
    }
    ++_read.superseded;
    Keep(known->second, path, stored, generated, newest, baseline);
  }

  // With changes, the hosts' reports, in the order of their slots.
  std::vector<const Host*> BySlot() const {
    std::vector<const Host*> bySlot(_hosts.size());
    for (const auto& [key, host] : _hosts) bySlot[host.slot] = &host;
    return bySlot;
  }

 private:
  // A report that is the host's newest, or the one to compare with, or both. Without changes the
  // newest is kept at once, and the model let go (by the worker that made it).
  void Keep(Host& host, const std::string& path, StoredMachine& stored, std::int64_t generated, bool newest,
            bool baseline) {
    if (!_plan.changes) {
      host.newest = generated;
      _keep(host.slot, stored.model.get(), path, stored.prepared.get());
      return;
    }
    HeldReport report{generated, path, stored.bytes};
    if (newest) {
      // Without `since`, the newest so far is the one to compare with, until a better one comes.
      if (!_plan.since && host.newestReport) host.baseline = std::move(host.newestReport);
      host.newest = generated;
      host.newestReport = report;
    }
    if (baseline) host.baseline = std::move(report);
  }

  const FleetPlan& _plan;
  const KeepMachine& _keep;
  FleetRead& _read;
  std::unordered_map<std::string, Host> _hosts;
};

// A held report's model again, with its comparison partner.
struct HostModels {
  StoredMachine newest, baseline;
};

}  // namespace

std::optional<SkippedFile> ReadMachine(const std::string& path, Model& model) {
  StoredMachine stored = ReadStoredMachine(path, /*changes=*/false, nullptr);
  if (stored.skipped) return stored.skipped;
  if (!stored.misfit.empty()) return SkippedFile{path, SkipReason::NotAReport, std::move(stored.misfit)};
  model = std::move(*stored.model);
  return std::nullopt;
}

FleetRead ReadFleet(const std::vector<std::string>& paths, const FleetPlan& plan, const KeepMachine& keep,
                    const CompareMachine& compare, const PrepareMachine& prepare) {
  FleetRead read;
  const std::vector<std::string> files = ListReportFiles(paths, read.skipped);
  const unsigned workers = plan.workers == 0 ? DefaultWorkers() : plan.workers;
  Hosts hosts(plan, keep, read);
  // The files are read and parsed on the machine's cores, and taken in the order listed: the
  // fleet is the one a loop over them would make. What a prepare step made of a report is small
  // beside its model or its bytes: many may wait their turn.
  const bool small = prepare && !plan.changes;
  InOrder<StoredMachine>(
      files.size(), workers,
      [&](std::size_t at) {
        return ReadStoredMachine(files[at], plan.changes, plan.changes ? nullptr : prepare);
      },
      [&](std::size_t at, StoredMachine& stored) { hosts.Add(files[at], stored); },
      small ? 16 * kItemsAhead : kItemsAhead);
  if (!plan.changes) return read;
  // Each host's newest and the report it is compared with are known only now: each is read into
  // the model again (on the cores), compared and kept once.
  const std::vector<const Host*> bySlot = hosts.BySlot();
  InOrder<HostModels>(
      bySlot.size(), workers,
      [&](std::size_t at) {
        const Host& host = *bySlot[at];
        HostModels models{ParseStoredMachine(*host.newestReport->bytes, host.newestReport->path, prepare),
                          {}};
        if (host.baseline && host.baseline->bytes != host.newestReport->bytes)
          models.baseline = ParseStoredMachine(*host.baseline->bytes, host.baseline->path, nullptr);
        return models;
      },
      [&](std::size_t at, HostModels& models) {
        if (models.baseline.model != nullptr) compare(at, *models.baseline.model, *models.newest.model);
        keep(at, prepare ? nullptr : models.newest.model.get(), bySlot[at]->newestReport->path,
             models.newest.prepared.get());
      });
  return read;
}

}  // namespace dumpconfig
