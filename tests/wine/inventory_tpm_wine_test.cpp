// The TPM under Wine: the TPM base services load and answer that there is no TPM.
#include <gtest/gtest.h>

#include "inventory/tpm/tpm.h"
#include "platform/win32.h"

namespace {

TEST(WineInventoryTpm, TheServicesSayThereIsNoTpm) {
  auto tpm = inventory::ReadTpm();
  ASSERT_TRUE(tpm.HasValue()) << inventory::FailureText(tpm.failure);
  EXPECT_FALSE(tpm->present);
  EXPECT_EQ(inventory::FailureText(tpm->version.failure), "there is no TPM");
  // Nothing of the services stays loaded.
  EXPECT_EQ(GetModuleHandleW(L"tbs.dll"), nullptr);
}

}  // namespace
