// The GPUs section, from the GPUs family's typed results: one row per adapter, the certified list
// applied, the Direct3D and Vulkan levels only when the plan asks for them.
#include <algorithm>
#include <cstdio>

#include "inventory/gpus/gpus.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

using inventory::Read;

std::string Hex(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

Reading Missing(const inventory::Failure& failure) {
  return Reading{Absent{}, "not reported: " + inventory::FailureText(failure)};
}

// A read as a reading, its value made by `make`; missing with its reason.
template <typename T, typename Make>
Reading From(const Read<T>& read, Make make) {
  return read.HasValue() ? make(*read) : Missing(read.failure);
}

Reading VersionReading(const std::string& text, const std::string& remark = "") {
  std::optional<Version> version = ParseVersion(text);
  return version ? Reading{*version, remark} : Reading{Absent{}, "not a version: " + text};
}

// DriverDate as the system writes it, month-day-year ("3-14-2024").
Reading DriverDate(const std::u16string& written) {
  const std::string text = Utf16ToUtf8(written);
  unsigned month = 0, day = 0, year = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%u-%u-%u%c", &month, &day, &year, &end) == 3 && month <= 12 && day <= 31 &&
      year <= 9999) {
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04u-%02u-%02u", year, month, day);
    if (std::optional<DateTime> date = ParseIsoDate(iso)) return Reading{*date, ""};
  }
  return Reading{Absent{}, "not a date: " + text};
}

std::string OutputsText(const std::vector<inventory::GpuOutput>& outputs) {
  std::string text;
  for (const inventory::GpuOutput& output : outputs) {
    if (!text.empty()) text += "; ";
    text += Utf16ToUtf8(output.deviceName) + " " + std::to_string(output.left) + "," +
            std::to_string(output.top) + " " + std::to_string(output.right - output.left) + "x" +
            std::to_string(output.bottom - output.top) +
            (output.attachedToDesktop ? "" : " (not on the desktop)");
  }
  return text;
}

void FillDriverKey(const Read<inventory::GpuDriverKey>& key, RowValues& row) {
  if (!key.HasValue()) {
    for (const char* cell : {"driver_date", "driver_provider", "driver_key"})
      row.Cell(cell) = Missing(key.failure);
    return;
  }
  row.Cell("driver_key") = Reading{Utf16ToUtf8(key->subkey), std::string("by ") + key->matchedBy};
  row.Cell("driver_date") = From(key->date, DriverDate);
  row.Cell("driver_provider") = From(key->provider, [](const std::u16string& provider) {
    return Reading{Utf16ToUtf8(provider), ""};
  });
}

void FillLevels(const inventory::Gpu& gpu, RowValues& row) {
  row.Cell("direct3d_level") = From(gpu.direct3dLevel, [](std::uint32_t level) {
    return VersionReading(std::to_string(level >> 12) + "." + std::to_string((level >> 8) & 0xF),
                          inventory::FeatureLevelText(level));
  });
  if (!gpu.vulkan.HasValue()) {
    for (const char* cell : {"vulkan_device", "vulkan_api", "vulkan_driver"})
      row.Cell(cell) = Missing(gpu.vulkan.failure);
    return;
  }
  const inventory::VulkanDevice& device = *gpu.vulkan;
  row.Cell("vulkan_device") = Reading{device.name, std::string("matched by ") + device.matchedBy};
  row.Cell("vulkan_api") = VersionReading(inventory::VulkanVersionText(device.apiVersion));
  row.Cell("vulkan_driver") =
      VersionReading(inventory::VulkanDriverVersionText(device.vendorId, device.driverVersion));
}

// The adapter's row; whether the list certifies it (none without a list).
std::optional<bool> FillRow(const inventory::Gpu& gpu, const GpuList* list, RowValues& row) {
  const std::string name = Utf16ToUtf8(gpu.name);
  row.Cell("name") = Reading{name, ""};
  row.Cell("vendor_id") = Reading{Hex(gpu.vendorId, 4), ""};
  row.Cell("device_id") = Reading{Hex(gpu.deviceId, 4), ""};
  row.Cell("subsystem_id") = Reading{Hex(gpu.subsystemId, 8), ""};
  row.Cell("revision") = Reading{Hex(gpu.revision, 2), ""};
  row.Cell("software") = Reading{gpu.software, ""};
  row.Cell("dedicated_video_bytes") = Reading{static_cast<std::int64_t>(gpu.dedicatedVideoBytes), ""};
  row.Cell("dedicated_system_bytes") = Reading{static_cast<std::int64_t>(gpu.dedicatedSystemBytes), ""};
  row.Cell("shared_system_bytes") = Reading{static_cast<std::int64_t>(gpu.sharedSystemBytes), ""};
  row.Cell("driver_version") = From(gpu.driverVersion, [](const inventory::DriverVersion& version) {
    return VersionReading(inventory::DriverVersionText(version));
  });
  FillDriverKey(gpu.driverKey, row);
  row.Cell("output_count") = From(gpu.outputs, [](const std::vector<inventory::GpuOutput>& outputs) {
    return Reading{static_cast<std::int64_t>(outputs.size()), ""};
  });
  row.Cell("outputs") = From(gpu.outputs, [](const std::vector<inventory::GpuOutput>& outputs) {
    return outputs.empty() ? Reading{Absent{}, "none"} : Reading{OutputsText(outputs), ""};
  });
  FillLevels(gpu, row);
  if (list == nullptr) {
    row.Cell("certified") = Reading{Absent{}, "no --gpu-list"};
    row.Cell("certified_by") = Reading{Absent{}, "no --gpu-list"};
    return std::nullopt;
  }
  const Version* driver = std::get_if<Version>(&row.Cell("driver_version").value);
  const GpuListRow* by = CertifyingRow(*list, gpu.vendorId, gpu.deviceId, name, driver);
  row.Cell("certified") = Reading{by != nullptr, ""};
  row.Cell("certified_by") = by != nullptr
                                 ? Reading{by->origin + (by->note.empty() ? "" : " " + by->note), ""}
                                 : Reading{Absent{}, "no row of the list"};
  return by != nullptr;
}

}  // namespace

void GatherGpus(GatherContext& context, SectionValues& gpus) {
  const GatherPlan& plan = context.Plan();
  const Read<std::vector<inventory::Gpu>> read =
      inventory::ReadGpus(plan.gpuLevels ? inventory::GpuLevels::Measure : inventory::GpuLevels::Skip);
  TableValues& adapters = gpus.Table("adapters");
  adapters.present = true;
  if (!read.HasValue()) {
    const Reading missing = Missing(read.failure);
    gpus.remark = missing.remark;
    adapters.remark = missing.remark;
    for (Reading& fact : gpus.facts) fact = missing;
    return;
  }
  adapters.remark = "no adapter listed";
  std::optional<bool> certified;
  std::optional<std::uint64_t> largest;
  for (const inventory::Gpu& gpu : *read) {
    const std::optional<bool> listed = FillRow(gpu, plan.gpuList, adapters.AddRow(std::to_string(gpu.index)));
    if (listed) certified = certified.value_or(false) || *listed;
    if (!gpu.software) largest = std::max(largest.value_or(0), gpu.dedicatedVideoBytes);
  }
  gpus.Fact("adapter_count") = Reading{static_cast<std::int64_t>(read->size()), ""};
  gpus.Fact("largest_dedicated_video_mib") = largest ? Reading{static_cast<std::int64_t>(*largest >> 20), ""}
                                                     : Reading{Absent{}, "no hardware adapter"};
  gpus.Fact("certified") =
      plan.gpuList == nullptr ? Reading{Absent{}, "no --gpu-list"} : Reading{certified.value_or(false), ""};
}

}  // namespace dumpconfig
