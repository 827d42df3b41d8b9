#include "inventory/monitors/monitors.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"

namespace dumpconfig {

void GatherMonitors(GatherContext&, SectionValues& monitors) {
  const inventory::Read<std::vector<inventory::Monitor>> read = inventory::ReadMonitors();
  TableValues& list = monitors.Table("list");
  if (!read.HasValue()) {
    monitors.Fact("count") = monitors.Fact("primary_dpi") = monitors.Fact("primary_scale_percent") =
        MissingReading(read.failure);
    return;
  }
  list.present = true;
  list.remark = "no monitor";
  monitors.Fact("count") = Reading{static_cast<std::int64_t>(read->size()), ""};
  monitors.Fact("primary_dpi") = monitors.Fact("primary_scale_percent") =
      Reading{Absent{}, "no primary monitor"};
  for (std::size_t at = 0; at < read->size(); ++at) {
    const inventory::Monitor& monitor = (*read)[at];
    RowValues& row = list.AddRow(std::to_string(at));
    if (monitor.place.HasValue()) {
      const inventory::MonitorPlace& place = *monitor.place;
      row.Cell("device") = Reading{Utf16ToUtf8(place.device), ""};
      row.Cell("primary") = Reading{place.primary, ""};
      row.Cell("left") = Reading{static_cast<std::int64_t>(place.left), ""};
      row.Cell("top") = Reading{static_cast<std::int64_t>(place.top), ""};
      row.Cell("width") = Reading{static_cast<std::int64_t>(place.width), ""};
      row.Cell("height") = Reading{static_cast<std::int64_t>(place.height), ""};
      if (place.primary) {
        monitors.Fact("primary_dpi") = FromInventory(monitor.dpi);
        monitors.Fact("primary_scale_percent") = FromInventory(monitor.scalePercent);
      }
    } else {
      for (const char* cell : {"device", "primary", "left", "top", "width", "height"})
        row.Cell(cell) = MissingReading(monitor.place.failure);
    }
    row.Cell("refresh_rate_hz") = FromInventory(monitor.refreshHz);
    row.Cell("dpi") = FromInventory(monitor.dpi);
    row.Cell("scale_percent") = FromInventory(monitor.scalePercent);
  }
}

}  // namespace dumpconfig
