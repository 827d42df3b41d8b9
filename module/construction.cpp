// QORDumpConfig(): the snapshot of the machine; copying and destruction.
#include "core/snapshot_stages.h"

// Every string field starts empty and every number 0 (the member initialisers), then the
// stages run in order. The screen DC and the processor key are held by locals declared in the
// order they are taken, so they are released in reverse: the video adapter's keys (closed when
// its stage returns), then the processor key, and last the screen DC.
QORDumpConfig::QORDumpConfig() {
  QORSnapshotStages::ReadMemoryFigures(*this);
  BuildDLLlist();
  qor::ScopedGetDC screen = QORSnapshotStages::ReadDisplayCapabilities(*this);
  qor::ScopedRegKey processorKey = QORSnapshotStages::ReadClockSpeed(*this);
  QORSnapshotStages::ProbeVideoAdapter(*this);
}

QORDumpConfig::QORDumpConfig(const QORDumpConfig& other) = default;
QORDumpConfig& QORDumpConfig::operator=(const QORDumpConfig& other) = default;
QORDumpConfig::~QORDumpConfig() = default;
