// Gathering the facts: each section by the function the declared table names for it, in the
// table's order, once, into the model. A section left out with --skip makes none of the calls it
// needs.
#pragma once

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "tools/dumpconfig/facts/gatherers.h"
#include "tools/dumpconfig/facts/gpu_list.h"
#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/facts/probe_names.h"

namespace dumpconfig {

struct GatherPlan {
  std::set<std::string> skip;         // sections to leave out, by key
  bool environmentVariables = false;  // --env
  std::vector<Probe> probes;          // --probe and --probe-list files, looked up (FindProbes)
  std::vector<Probe> ruleFiles;       // files of the system directory that rules name
  // The GPUs family: the Direct3D and Vulkan levels (--gpu-levels, or a rule naming one), and the
  // certified list (--gpu-list), none when not given.
  bool gpuLevels = false;
  const GpuList* gpuList = nullptr;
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

// What a section's gathering has at hand: what its section declares it needs, and the files
// found so far, which the file section takes from the DLL check and the probes.
class GatherContext {
 public:
  GatherContext(QORDumpConfig& module, const GatherPlan& plan, std::string host);

  QORDumpConfig& Module() const { return *Need(kNeedsModule, _Module); }
  const GatherPlan& Plan() const { return *Need(kNeedsPlan, _Plan); }
  const std::string& SystemDirectory() const { return *Need(kNeedsSystemDirectory, &_SystemDirectory); }
  const std::string& Host() const { return _Host; }
  std::vector<FileFinding>& Found() { return _Found; }

  // For Gather: the section gathered next, and the system directory once some section needs it.
  void Serve(const Section& section);

 private:
  // A gathering that asks for what its section does not declare is a fault of the table.
  template <typename T>
  T* Need(unsigned need, T* what) const {
    if ((_Section->needs & need) == 0) std::abort();
    return what;
  }

  QORDumpConfig* _Module;
  const GatherPlan* _Plan;
  std::string _Host;
  std::string _SystemDirectory;
  bool _SystemDirectoryAsked = false;
  const Section* _Section = nullptr;
  std::vector<FileFinding> _Found;
};

// GetVersion's findings of one file, for the probes and the file section.
struct FileVersionFindings {
  Reading productVersion, fileVersion, fixedFileVersion, version, date;
  bool described = false;
};
FileVersionFindings DescribeFile(QORDumpConfig& config, const std::string& moduleName);
// The time of a file of the system directory (8-bit path), or why there is none.
Reading FileTime(const std::string& systemDirectory, const std::string& moduleName);

}  // namespace dumpconfig
