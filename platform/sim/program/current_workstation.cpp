// The machine of a program built for the test bench (dumpconfig, the benchmark): the simulated
// workstation, current for the whole run. QORSIM_WORKSTATION may name a script that changes it
// (see Workstation::Apply); a script that cannot be read or applied ends the program at once.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/sim/workstation.h"

namespace {

struct ScriptedWorkstation : sim::Workstation {
  ScriptedWorkstation() {
    const char* path = std::getenv("QORSIM_WORKSTATION");
    if (path == nullptr || *path == 0) return;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream script;
    script << file.rdbuf();
    std::string error = file ? Apply(script.str()) : "cannot be read";
    if (error.empty()) return;
    std::fprintf(stderr, "QORSIM_WORKSTATION %s: %s\n", path, error.c_str());
    std::_Exit(3);
  }
};

// Constructed before main, destroyed after it.
ScriptedWorkstation g_workstation;

}  // namespace
