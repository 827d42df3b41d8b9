// The simulated Windows machine that answers the Win32 calls of the Linux test bench.
//
// A test creates a Machine, scripts it (registry values, screen, files, failures), runs the code
// and asserts on results and on the ledger. The newest living Machine is the current one; when
// none exists the calls go to the program's machine (SetProgramMachine), else to an empty one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/sim/calls.h"
#include "platform/sim/display.h"
#include "platform/sim/eventlog.h"
#include "platform/sim/files.h"
#include "platform/sim/gpus.h"  // the GPUs family
#include "platform/sim/ledger.h"
#include "platform/sim/messages.h"
#include "platform/sim/modules.h"
#include "platform/sim/monitors.h"
#include "platform/sim/network.h"
#include "platform/sim/opengl.h"
#include "platform/sim/processors.h"
#include "platform/sim/registry.h"
#include "platform/sim/system.h"
#include "platform/sim/windowing.h"
// Inventory: drives, firmware, TPM.
#include "platform/sim/drives.h"
#include "platform/sim/firmware.h"
#include "platform/sim/tpm.h"

namespace sim {

class Machine {
 public:
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  static Machine& Current();
  // A program whose whole run is one machine (dumpconfig on the test bench) names the function
  // that makes it: made on the first call that asks for a machine, so that a command which never
  // calls the system does not build one.
  static void SetProgramMachine(Machine& (*make)());

  Registry& registry() { return _Registry; }
  Display& display() { return _Display; }
  System& system() { return _System; }
  Files& files() { return _Files; }
  Modules& modules() { return _Modules; }
  Messages& messages() { return _Messages; }
  Windowing& windowing() { return _Windowing; }
  OpenGL& opengl() { return _OpenGL; }
  Network& network() { return _Network; }
  EventLog& eventLog() { return _EventLog; }
  Gpus& gpus() { return _Gpus; }  // the GPUs family
  Ledger& ledger() { return _Ledger; }
  // Inventory: drives, firmware, TPM.
  Drives& drives() { return _Drives; }
  Firmware& firmware() { return _Firmware; }
  Tpm& tpm() { return _Tpm; }
  // The processor cores and the monitors of the inventory.
  Processors& processors() { return _Processors; }
  Monitors& monitors() { return _Monitors; }

  // The nth call of `call` from now on fails with `error` (n = 1: the next one).
  void Fail(Call call, DWORD error, int nth = 1);
  // Every call of `call` from now on fails with `error`.
  void FailAlways(Call call, DWORD error);
  // How many times `call` was made.
  int Calls(Call call) const { return _Calls[static_cast<int>(call)]; }
  // How many simulated calls were made, of every kind.
  int CallsMade() const;
  // The nth simulated call from now on, whichever it is, fails with the error Windows gives
  // for that call (FailureOf); 0 cancels. HitCall() then names the call it hit.
  void FailNthCall(int nth);
  std::optional<Call> HitCall() const { return _HitCall; }

  // The program's allocations (operator new, in a program that links qorsim_allocations),
  // counted while this machine is current; what the machine allocates for itself while it
  // answers a call is not the program's. The nth from now on fails as if memory had run out
  // (std::bad_alloc); 0 cancels.
  int Allocations() const { return _Allocations; }
  void FailNthAllocation(int nth) { _AllocationCountdown = nth; }
  // For the allocation functions: counts one and tells whether it is to fail.
  bool AllocationFails();

  // For the simulated calls: counts the call and tells whether it is to fail, and with what.
  bool Failing(Call call, DWORD* error);
  // A fresh handle value, never handed out before by this machine.
  template <typename Handle>
  Handle NewHandle() {
    _NextHandle += 4;
    return reinterpret_cast<Handle>(_NextHandle);
  }

  // Registry keys that are open, by handle.
  struct OpenKey {
    HKEY root;
    std::u16string path;
    REGSAM access;  // the rights the key was opened with
  };
  std::map<HKEY, OpenKey>& openKeys() { return _OpenKeys; }

 private:
  struct Failure {
    DWORD error = 0;
    int countdown = 0;  // fails when it reaches 0; < 0 never; always when `always`
    bool always = false;
  };

  Registry _Registry;
  Display _Display;
  System _System;
  Files _Files;
  Modules _Modules;
  Messages _Messages;
  Windowing _Windowing;
  OpenGL _OpenGL;
  Network _Network;
  EventLog _EventLog;
  Gpus _Gpus;  // the GPUs family
  Ledger _Ledger;
  // Inventory: drives, firmware, TPM.
  Drives _Drives;
  Firmware _Firmware;
  Tpm _Tpm;
  Processors _Processors;
  Monitors _Monitors;
  std::array<int, static_cast<int>(Call::Count)> _Calls{};
  std::map<Call, Failure> _Failures;
  int _CallCountdown = 0;
  std::optional<Call> _HitCall;
  int _Allocations = 0;
  int _AllocationCountdown = 0;
  std::map<HKEY, OpenKey> _OpenKeys;
  std::uintptr_t _NextHandle = 0x10000;
  Machine* _Previous = nullptr;
};

// Shorthand for the simulated calls: counts the call, and when it is to fail sets the last error.
bool Injected(Call call, DWORD* error);

// Held by each simulated call while it answers (and so while a window procedure it calls runs):
// the machine's book-keeping allocates, and those allocations are not the program's.
class Answering {
 public:
  Answering();
  ~Answering();
  Answering(const Answering&) = delete;
  Answering& operator=(const Answering&) = delete;
};

// For the program's allocation functions: whether this allocation is to fail. Counts it on the
// current machine, unless none exists or the machine is answering a call.
bool ProgramAllocationFails();

}  // namespace sim
