// A rules file of any bytes, read as the tool reads --requirements, and when it reads, judged
// against the simulated workstation's facts in each language the rules carry.
#include <string>
#include <string_view>

#include "QORDumpConfig.h"
#include "platform/sim/workstation.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/rules/rules.h"

namespace {

// The facts of one workstation, gathered once: judging must not depend on a fresh machine.
const dumpconfig::Model& Facts() {
  static const dumpconfig::Model model = [] {
    sim::Workstation machine;
    QORDumpConfig config;
    return dumpconfig::Gather(config, dumpconfig::GatherPlan{}, "simhost", dumpconfig::DateTime{});
  }();
  return model;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<dumpconfig::RulesFile> rules =
      dumpconfig::ParseRules(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
  if (!rules) return 0;
  for (const char* language : {"en_US", "de-DE", "fr", "zz_ZZ"}) dumpconfig::Judge(*rules, Facts(), language);
  return 0;
}
