#include "tools/dumpconfig/facts/checks.h"

#include "QORDumpConfigStatus.h"
#include "tools/dumpconfig/facts/shown.h"

namespace dumpconfig {

namespace {

bool Is(const Reading& reading, int status) {
  const auto* value = std::get_if<std::int64_t>(&reading.value);
  return value != nullptr && *value == status;
}

std::string StatusText(const Reading& reading) { return Shown(reading, Unit::None); }

CheckOutcome Memory(const SectionValues& memory) {
  const Reading& check = memory.Fact("check");
  return {Is(check, QORMemoryCheck::Enough),
          Shown(memory.Fact("found_bytes"), Unit::Bytes) + " of physical memory, check " + StatusText(check),
          Shown(memory.Fact("required_bytes"), Unit::Bytes)};
}

CheckOutcome Processor(const SectionValues& processor) {
  const Reading& check = processor.Fact("check");
  return {Is(check, QORProcessorCheck::Reference),
          Shown(processor.Fact("description"), Unit::None) + ", check " + StatusText(check),
          Shown(processor.Fact("reference"), Unit::None)};
}

CheckOutcome OpenGL(const SectionValues& opengl) {
  const Reading& check = opengl.Fact("check");
  return {Is(check, QOROpenGLCheck::Available),
          "OpenGL " + Shown(opengl.Fact("found"), Unit::None) + ", check " + StatusText(check),
          "OpenGL " + Shown(opengl.Fact("required"), Unit::None)};
}

// A DLL without verdict does not fail the check; every DLL with another status than Meets does.
CheckOutcome Dlls(const SectionValues& dlls) {
  CheckOutcome outcome;
  for (const RowValues& row : dlls.Table("dlls").rows) {
    const Reading& status = row.Cell("status");
    if (IsAbsent(status.value) || Is(status, QORDLLCheck::Meets)) continue;
    outcome.passed = false;
    const std::string separator = outcome.found.empty() ? "" : "; ";
    outcome.found +=
        separator + row.key + " " + Shown(row.Cell("found"), Unit::None) + ", status " + StatusText(status);
    outcome.required += separator + row.key + " " + Shown(row.Cell("minimum_version"), Unit::None);
  }
  return outcome;
}

CheckOutcome Network(const SectionValues& network) {
  const Reading& found = network.Fact("address_found");
  const bool passed = std::get_if<bool>(&found.value) != nullptr && std::get<bool>(found.value);
  return {passed,
          std::string(passed ? "an address" : "no address") + " read by " +
              Shown(network.Fact("path"), Unit::None) + ", status " + StatusText(network.Fact("status")),
          "the hardware address of an adapter"};
}

}  // namespace

const std::vector<Check> kChecks = {
    {"memory", "less physical memory than the module requires (255 MiB)", "memory", Memory},
    {"processor", "the processor is not of the reference family or a later one", "processor", Processor,
     "it fails on every 64-bit machine: the module's reference is a 32-bit family (Intel Pentium II); "
     "judge today's processors with --requirements (processor.count, processor.clock_mhz)"},
    {"opengl", "no OpenGL, or one older than the required version", "opengl", OpenGL},
    {"dlls", "a runtime DLL is missing, too old or dated too early", "runtime_dlls", Dlls,
     "it fails wherever mfc42u.dll, an old runtime that Windows no longer ships, is missing; judge "
     "the DLLs your software needs with --requirements (file.NAME.version)"},
    {"network", "no network adapter gave a hardware address", "network", Network},
};

const Check* FindCheck(std::string_view name) {
  for (const Check& check : kChecks)
    if (name == check.name) return &check;
  return nullptr;
}

}  // namespace dumpconfig
