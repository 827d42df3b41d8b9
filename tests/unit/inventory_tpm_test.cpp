// The TPM through the TPM base services: present with its version, absent, the services
// missing, and every call failing in turn.
#include <gtest/gtest.h>

#include "inventory/tpm/tpm.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

// What the reading shows: "present 2.0", "absent (there is no TPM)", or the failure.
std::string Shown(const inventory::Read<inventory::Tpm>& tpm) {
  if (!tpm.HasValue()) return inventory::FailureText(tpm.failure);
  const std::string version =
      tpm->version.HasValue() ? *tpm->version : "(" + inventory::FailureText(tpm->version.failure) + ")";
  return std::string(tpm->present ? "present " : "absent ") + version;
}

void Install(sim::Machine& machine, TBS_RESULT answer, std::uint32_t version) {
  machine.modules().Find(u"tbs")->loadable = true;
  machine.tpm().answer = answer;
  machine.tpm().version = version;
}

TEST(InventoryTpm, EachAnswerOfTheServices) {
  const struct {
    const char* name;
    bool services;
    TBS_RESULT answer;
    std::uint32_t version;
    const char* shown;
  } cases[] = {
      {"TPM 2.0", true, TBS_SUCCESS, TPM_VERSION_20, "present 2.0"},
      {"TPM 1.2", true, TBS_SUCCESS, TPM_VERSION_12, "present 1.2"},
      {"version unknown", true, TBS_SUCCESS, TPM_VERSION_UNKNOWN,
       "present (the TPM base services give a version of no known kind)"},
      {"version from the future", true, TBS_SUCCESS, 3,
       "present (the TPM base services give a version of no known kind)"},
      {"no TPM", true, TBS_E_TPM_NOT_FOUND, 0, "absent (there is no TPM)"},
      {"services broken", true, TBS_E_INTERNAL_ERROR, 0, "Tbsi_GetDeviceInfo failed (0x80284001)"},
      {"no services", false, TBS_SUCCESS, TPM_VERSION_20, "the system has no TPM base services"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    if (c.services) Install(machine, c.answer, c.version);
    EXPECT_EQ(Shown(inventory::ReadTpm()), c.shown);
    EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe();
  }
}

TEST(InventoryTpm, ServicesWithoutTheDeviceQuery) {
  sim::Machine machine;
  Install(machine, TBS_SUCCESS, TPM_VERSION_20);
  machine.modules().Find(u"tbs")->exports.clear();
  EXPECT_EQ(Shown(inventory::ReadTpm()), "GetProcAddress failed (error 127)");
  EXPECT_EQ(machine.ledger().OpenCount(), 0u);
}

TEST(InventoryTpmSweep, SweepEveryCall) {
  SweepEveryCall([](sim::Machine& machine) { Install(machine, TBS_SUCCESS, TPM_VERSION_20); },
                 [](sim::Machine& machine) {
                   auto tpm = inventory::ReadTpm();
                   // Only the release may fail with the answer kept.
                   const bool kept = !machine.HitCall() || *machine.HitCall() == sim::Call::FreeLibrary;
                   EXPECT_EQ(Shown(tpm) == "present 2.0", kept) << Shown(tpm);
                 });
}

}  // namespace
