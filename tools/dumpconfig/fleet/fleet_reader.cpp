#include "tools/dumpconfig/fleet/fleet_reader.h"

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

FleetRead ReadFleet(const std::vector<std::string>& paths, const KeepMachine& keep) {
  FleetRead read;
  struct Kept {
    std::size_t slot;
    std::int64_t generated;
  };
  std::unordered_map<std::string, Kept> hosts;
  for (const std::string& path : ListReportFiles(paths, read.skipped)) {
    Document document;
    Header header;
    if (auto skipped = ReadReportFile(path, kSchema, document, header)) {
      read.skipped.push_back(std::move(*skipped));
      continue;
    }
    const auto known = hosts.find(HostKey(header.host));
    if (known != hosts.end() && known->second.generated >= header.generated.seconds) {
      ++read.superseded;
      continue;
    }
    Model model;
    model.header = std::move(header);
    if (std::string misfit = ReadStoredReport(document, model); !misfit.empty()) {
      read.skipped.push_back({path, SkipReason::NotAReport, std::move(misfit)});
      continue;
    }
    document = Document();
    if (known != hosts.end()) {
      ++read.superseded;
      known->second.generated = model.header.generated.seconds;
      keep(known->second.slot, model, path);
    } else {
      hosts.emplace(HostKey(model.header.host), Kept{read.machines, model.header.generated.seconds});
      keep(read.machines++, model, path);
    }
  }
  return read;
}

}  // namespace dumpconfig
