#include "tools/dumpconfig/gather/gather.h"

#include "QORSystemInfo.h"

namespace dumpconfig {

GatherContext::GatherContext(QORDumpConfig& module, const GatherPlan& plan, std::string host)
    : _Module(&module), _Plan(&plan), _Host(std::move(host)) {}

void GatherContext::Serve(const Section& section) {
  _Section = &section;
  // Asked once, for the dates of the driver and of the files.
  if ((section.needs & kNeedsSystemDirectory) != 0 && !_SystemDirectoryAsked) {
    char directory[260] = {};
    QORGetSystemDirectory(directory, sizeof(directory));
    _SystemDirectory = directory;
    _SystemDirectoryAsked = true;
  }
}

Model Gather(QORDumpConfig& config, const GatherPlan& plan, const std::string& host, DateTime now) {
  Model model;
  model.header = Header{kSchema, QOR_VERSION, now, host, {}};
  GatherContext context(config, plan, host);
  for (const Section& section : kSections) {
    SectionValues& values = model.Section(section.key);
    if (plan.skip.count(section.key) != 0) {
      model.header.skipped.push_back(section.key);
      values.presence = Presence::Skipped;
      continue;
    }
    context.Serve(section);
    values.presence = Presence::Reported;
    section.gather(context, values);
  }
  return model;
}

}  // namespace dumpconfig
