// The display mode of the snapshot, from the screen's device context.
#include "core/snapshot_stages.h"

qor::ScopedGetDC QORSnapshotStages::ReadDisplayCapabilities(QORDumpConfig& config) {
  qor::ScopedGetDC screen = qor::GetScopedDC(nullptr);
  // GetDeviceCaps answers 0 for a DC it does not know, so a failed GetDC leaves every field 0.
  config._HorizontalResolution = GetDeviceCaps(screen.Get(), HORZRES);
  config._VerticalResolution = GetDeviceCaps(screen.Get(), VERTRES);
  config._RefreshRate = GetDeviceCaps(screen.Get(), VREFRESH);
  config._Planes = GetDeviceCaps(screen.Get(), PLANES);
  config._BitPixels = GetDeviceCaps(screen.Get(), BITSPIXEL);
  config._NumColors = GetDeviceCaps(screen.Get(), NUMCOLORS);
  config._ColorRes = GetDeviceCaps(screen.Get(), COLORRES);
  return screen;
}
