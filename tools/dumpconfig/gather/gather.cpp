#include "tools/dumpconfig/gather/gather.h"

#include <functional>

#include "QORSystemInfo.h"

namespace dumpconfig {

Model Gather(QORDumpConfig& config, const GatherPlan& plan, const std::string& host, DateTime now) {
  Model model;
  model.header = Header{kSchema, QOR_VERSION, now, host, {}};
  for (const Section& section : kSections)
    if (plan.skip.count(section.key) != 0) model.header.skipped.push_back(section.key);

  std::vector<FileFinding> files;
  // Asked once, for the dates of the driver and of the files.
  char directory[260] = {};
  if (plan.skip.count("display_driver") == 0 || plan.skip.count("file") == 0)
    QORGetSystemDirectory(directory, sizeof(directory));
  const std::string systemDirectory = directory;
  // Sections in the order of the report, except that the files come last: they take what the
  // DLL check and the probes found.
  const std::pair<const char*, std::function<void(SectionValues&)>> steps[] = {
      {"memory", [&](SectionValues& s) { GatherMemory(config, s); }},
      {"processor", [&](SectionValues& s) { GatherProcessor(config, s); }},
      {"system", [&](SectionValues& s) { GatherSystem(config, host, s); }},
      {"display", [&](SectionValues& s) { GatherDisplay(config, s); }},
      {"video_adapter", [&](SectionValues& s) { GatherVideoAdapter(config, s); }},
      {"display_driver", [&](SectionValues& s) { GatherDisplayDriver(config, systemDirectory, s); }},
      {"opengl", [&](SectionValues& s) { GatherOpenGL(config, s); }},
      {"runtime_dlls", [&](SectionValues& s) { GatherRuntimeDlls(config, s, files); }},
      {"network", [&](SectionValues& s) { GatherNetwork(config, s); }},
      {"environment", [&](SectionValues& s) { GatherEnvironment(s, plan.environmentVariables); }},
      {"probes", [&](SectionValues& s) { GatherProbes(config, plan.probes, s, files); }},
      {"file",
       [&](SectionValues& s) {
         std::vector<Probe> named = plan.probes;
         named.insert(named.end(), plan.ruleFiles.begin(), plan.ruleFiles.end());
         GatherFiles(config, systemDirectory, std::move(files), named, s);
       }},
  };
  for (const auto& [key, gather] : steps) {
    SectionValues& section = model.Section(key);
    if (plan.skip.count(key) != 0) {
      section.presence = Presence::Skipped;
    } else if (std::string_view(key) != "probes" || !plan.probes.empty()) {
      gather(section);
      section.presence = Presence::Reported;
    }
  }
  return model;
}

}  // namespace dumpconfig
