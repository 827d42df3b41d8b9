// The video adapter probe of the snapshot.
#include "module/snapshot_stages.h"

// Not built yet: the hardware and driver fields stay empty and 0.
void QORSnapshotStages::ProbeVideoAdapter(QORDumpConfig&) {}
