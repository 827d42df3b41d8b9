// Gathering the facts: each section from the module's members, once, into the model. A section
// left out with --skip makes none of the calls it needs.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/facts/probe_names.h"

namespace dumpconfig {

struct GatherPlan {
  std::set<std::string> skip;         // sections to leave out, by key
  bool environmentVariables = false;  // --env
  std::vector<Probe> probes;          // --probe and --probe-list files, looked up (FindProbes)
  std::vector<Probe> ruleFiles;       // files of the system directory that rules name
};

Model Gather(QORDumpConfig& config, const GatherPlan& plan, const std::string& host, DateTime now);

// What the report found of one file of the system directory, for the file section.
struct FileFinding {
  std::string name;    // UTF-8
  std::string latin1;  // as the module takes it
  Reading version;
  // The file's time, or why there is none, when what found it asked for it already (the DLL
  // check, for a file without version resource or not there), so that it is not asked again.
  std::optional<Reading> date;
};

// The sections (gather_*.cpp), each writing its own values.
void GatherMemory(QORDumpConfig& config, SectionValues& memory);
void GatherProcessor(QORDumpConfig& config, SectionValues& processor);
void GatherSystem(QORDumpConfig& config, const std::string& host, SectionValues& system);
void GatherDisplay(QORDumpConfig& config, SectionValues& display);
void GatherVideoAdapter(QORDumpConfig& config, SectionValues& adapter);
void GatherDisplayDriver(QORDumpConfig& config, const std::string& systemDirectory, SectionValues& driver);
void GatherOpenGL(QORDumpConfig& config, SectionValues& opengl);
void GatherRuntimeDlls(QORDumpConfig& config, SectionValues& dlls, std::vector<FileFinding>& files);
void GatherNetwork(QORDumpConfig& config, SectionValues& network);
void GatherEnvironment(SectionValues& environment, bool listVariables);
void GatherProbes(QORDumpConfig& config, const std::vector<Probe>& named, SectionValues& probes,
                  std::vector<FileFinding>& files);
// The files found so far, and the others named, each described once.
void GatherFiles(QORDumpConfig& config, const std::string& systemDirectory, std::vector<FileFinding> found,
                 const std::vector<Probe>& named, SectionValues& file);
// GetVersion's findings of one file, for the probes and the file section.
struct FileVersionFindings {
  Reading productVersion, fileVersion, fixedFileVersion, version, date;
  bool described = false;
};
FileVersionFindings DescribeFile(QORDumpConfig& config, const std::string& moduleName);
// The time of a file of the system directory (8-bit path), or why there is none.
Reading FileTime(const std::string& systemDirectory, const std::string& moduleName);

}  // namespace dumpconfig
