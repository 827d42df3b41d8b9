// The simulated machine's ledger of everything a program holds open. Tests assert on it that
// a member released all it took.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/calls.h"

namespace sim {

enum class Resource {
  RegistryKey,
  DeviceContext,
  Window,
  WindowClass,
  GLContext,
  DeviceHandle,
  Library,
  Block,
  // The Event Log
  EventSource,
  FindHandle,  // a folder listing (inventory/runtimes)
  // The GPUs family.
  ComReference,
  VulkanInstance,
};

const char* ResourceName(Resource kind);

// What a release call gives back: the kind of the one object its failure leaves open.
std::optional<Resource> ReleasedBy(Call call);

class Ledger {
 public:
  // Records one more reference to handle (libraries may be held several times).
  void Open(Resource kind, const void* handle, std::string what);
  // Drops one reference; false when the handle is not held as that kind.
  bool Close(Resource kind, const void* handle);
  bool IsOpen(Resource kind, const void* handle) const;

  std::size_t OpenCount() const;
  std::size_t OpenCount(Resource kind) const;
  // How many were ever opened of a kind, for tests that prove a call was or was not made.
  std::size_t OpenedTotal(Resource kind) const;
  // One line per open handle, for a test's failure message.
  std::string Describe() const;
  // What was released, in order, as "kind 'what'": for tests of the release order.
  const std::vector<std::string>& Released() const { return _Released; }

 private:
  struct Entry {
    Resource kind;
    std::string what;
    int references;
  };
  std::map<const void*, Entry> _Open;
  std::map<Resource, std::size_t> _Total;
  std::vector<std::string> _Released;
};

}  // namespace sim
