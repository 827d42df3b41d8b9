// The files of the system directory: the probes (--probe) and the file section, which holds the
// reference DLLs' findings, the probes' and those of any other file a rule names.
#include <algorithm>

#include "QORSystemInfo.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

Reading FileTime(const std::string& systemDirectory, const std::string& moduleName) {
  if (systemDirectory.empty()) return Reading{Absent{}, "unknown (no system directory)"};
  QORFileInfo info{};
  if (QORGetFileInfo((systemDirectory + "\\" + moduleName).c_str(), &info) != 0)
    return Reading{Absent{}, "not found"};
  return Reading{DateTime{info.LastWriteTime}, ""};
}

FileVersionFindings DescribeFile(QORDumpConfig& config, const std::string& moduleName) {
  std::string name = moduleName;  // GetVersion takes a writable name
  config.GetVersion(name.data());
  const QORUnicodeString product = config.GetProductVersion(), file = config.GetFileVersion(),
                         fixed = config.GetFile(), date = config.GetDate();
  FileVersionFindings findings;
  // A missing file, like one that cannot be described, leaves all four findings empty.
  findings.described = product.GetLengthInChar() != 0 || file.GetLengthInChar() != 0 ||
                       fixed.GetLengthInChar() != 0 || date.GetLengthInChar() != 0;
  const bool versioned = findings.described && date.GetLengthInChar() == 0;
  const char* none = findings.described ? "none" : "not found";
  findings.productVersion = TextReading(product, none);
  findings.fileVersion = TextReading(file, none);
  findings.fixedFileVersion = TextReading(fixed, none);
  const std::optional<Version> version = ParseVersion(Text(fixed));
  const char* noVersion = !findings.described ? none
                          : versioned         ? "none (no fixed file version in its version resource)"
                                              : "none (no version resource)";
  findings.version = version ? Reading{*version, ""} : Reading{Absent{}, noVersion};
  const std::optional<DateTime> moment = DateFromCtime(Text(date));
  findings.date = moment ? Reading{*moment, ""}
                         : Reading{Absent{}, versioned ? "not needed (the file has a version)" : none};
  return findings;
}

void GatherProbes(GatherContext& context, SectionValues& probes) {
  const std::vector<Probe>& named = context.Plan().probes;
  if (named.empty()) {
    probes.presence = Presence::NotAsked;
    return;
  }
  QORDumpConfig& config = context.Module();
  TableValues& table = probes.Table("files");
  table.present = true;
  for (const Probe& probe : named) {
    if (std::any_of(table.rows.begin(), table.rows.end(),
                    [&](const RowValues& r) { return SameFileName(r.key, probe.name); }))
      continue;
    const FileVersionFindings findings = DescribeFile(config, probe.latin1);
    RowValues& row = table.AddRow(probe.name);
    row.Cell("file") = Reading{probe.name, ""};
    row.Cell("found") = Reading{probe.found, ""};
    row.Cell("described") = Reading{findings.described, ""};
    row.Cell("product_version") = findings.productVersion;
    row.Cell("file_version") = findings.fileVersion;
    row.Cell("fixed_file_version") = findings.fixedFileVersion;
    row.Cell("date") = findings.date;
    row.Cell("meaning") = Reading{!probe.found         ? "not found"
                                  : findings.described ? "described"
                                                       : "neither versioned nor dated",
                                  ""};
    context.Found().push_back(FileFinding{probe.name, probe.latin1, findings.version, {}});
  }
}

void GatherFiles(GatherContext& context, SectionValues& file) {
  QORDumpConfig& config = context.Module();
  const std::string& systemDirectory = context.SystemDirectory();
  std::vector<FileFinding>& found = context.Found();
  for (const std::vector<Probe>* named : {&context.Plan().probes, &context.Plan().ruleFiles})
    for (const Probe& probe : *named)
      if (std::none_of(found.begin(), found.end(),
                       [&](const FileFinding& f) { return SameFileName(f.name, probe.name); }))
        found.push_back(
            FileFinding{probe.name, probe.latin1, DescribeFile(config, probe.latin1).version, {}});
  TableValues& table = file.Table("");
  table.present = true;
  table.remark = "no file was looked at";
  for (const FileFinding& finding : found) {
    if (std::any_of(table.rows.begin(), table.rows.end(),
                    [&](const RowValues& r) { return SameFileName(r.key, finding.name); }))
      continue;
    RowValues& row = table.AddRow(finding.name);
    row.Cell("name") = Reading{finding.name, ""};
    row.Cell("version") = finding.version;
    row.Cell("date") = finding.date ? *finding.date : FileTime(systemDirectory, finding.latin1);
  }
}

}  // namespace dumpconfig
