// The machine of a program built for the test bench (dumpconfig, the benchmark): the simulated
// workstation, made when the program first calls the system and current from then on.
// QORSIM_WORKSTATION may name a script that changes it (see Workstation::Apply); a script that
// cannot be read or applied ends the program then.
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
  // A static destroyed after this one that calls the system gets the empty machine.
  ~ScriptedWorkstation() { SetProgramMachine(nullptr); }
};

sim::Machine& ProgramWorkstation() {
  static ScriptedWorkstation workstation;
  return workstation;
}

[[maybe_unused]] const bool g_named = (sim::Machine::SetProgramMachine(ProgramWorkstation), true);

}  // namespace
