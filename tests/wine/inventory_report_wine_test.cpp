// The report's drives, firmware and TPM sections under Wine, as an administrator reads them: what
// Wine cannot tell is shown with why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "inventory/firmware/firmware.h"
#include "tests/wine/wine_support.h"

namespace {

// The line of the text report under `title` that starts with `label`, without its label.
std::string Line(const std::string& text, const std::string& title, const std::string& label) {
  std::istringstream lines(text.substr(text.find("\n" + title + "\n") + 1));
  for (std::string line; std::getline(lines, line) && !line.empty();)
    if (line.compare(0, label.size() + 2, "  " + label) == 0)
      return line.substr(line.find_first_not_of(' ', label.size() + 2));
  return "(no line " + label + ")";
}

TEST(WineInventoryReport, WhatWineCannotTellIsShownWithWhy) {
  const winetest::CommandOutput run = winetest::RunCommand(L"dumpconfig.exe");
  ASSERT_TRUE(run.Started);
  std::string text;
  for (char c : run.Text)
    if (c != '\r') text += c;
  EXPECT_EQ(Line(text, "Drives", "System drive"), "C:");
  EXPECT_EQ(Line(text, "Firmware", "Secure Boot"), "unknown (the system does not say)");
  EXPECT_EQ(Line(text, "TPM", "TPM present"), "no");
  EXPECT_EQ(Line(text, "TPM", "TPM version"), "unknown (there is no TPM)");
  // The SMBIOS version from the table's header, and each string as the family read it.
  const inventory::Firmware firmware = inventory::ReadFirmware();
  ASSERT_TRUE(firmware.smbios.version.HasValue());
  EXPECT_EQ(Line(text, "Firmware", "SMBIOS version"), *firmware.smbios.version);
  const std::string manufacturer =
      firmware.smbios.manufacturer.HasValue()
          ? *firmware.smbios.manufacturer
          : "unknown (" + inventory::FailureText(firmware.smbios.manufacturer.failure) + ")";
  EXPECT_EQ(Line(text, "Firmware", "Manufacturer"), manufacturer);
}

}  // namespace
