// The construction stages of QORDumpConfig, each defined in the folder of its subsystem.
#pragma once

#include "QORDumpConfig.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_reg_key.h"

struct QORSnapshotStages {
  // Memory figures (machine/memory.cpp).
  static void ReadMemoryFigures(QORDumpConfig& config);
  // Display mode from the screen DC, which the constructor holds until its release step
  // (graphics/display.cpp).
  static qor::ScopedGetDC ReadDisplayCapabilities(QORDumpConfig& config);
  // Processor clock; the processor key stays open until the release step (machine/clock.cpp).
  static qor::ScopedRegKey ReadClockSpeed(QORDumpConfig& config);
  // Video adapter and display driver; closes its own keys before returning
  // (graphics/video_adapter.cpp).
  static void ProbeVideoAdapter(QORDumpConfig& config);
};
