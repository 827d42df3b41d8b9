#include "tools/dumpconfig/facts/facts.h"

#include <algorithm>
#include <cctype>

#include "tools/dumpconfig/facts/gatherers.h"
#include "tools/dumpconfig/facts/probe_names.h"
#include "tools/dumpconfig/text/text.h"

namespace dumpconfig {

namespace {

using T = DataType;

bool IsIndex(std::string_view name) {
  return !name.empty() && name.size() <= 9 &&
         std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
         (name == "0" || name.front() != '0');
}

bool IsDriveLetter(std::string_view name) { return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z'; }

bool IsSystemFile(std::string_view name) {
  std::string latin1;
  return ProbeNameProblem(name, latin1).empty();
}

}  // namespace

const std::vector<Section> kSections = {
    {"memory",
     "Memory",
     GatherMemory,
     kNeedsModule,
     {
         {"physical_mib", T::Double, "Physical memory", Unit::MiB, "physical memory in MiB"},
         {"virtual_mib", T::Double, "Address space", Unit::MiB, "virtual address space in MiB"},
         {"paging_mib", T::Double, "Paging file", Unit::MiB, "paging file size in MiB"},
         {"check", T::Int64, "Memory check", Unit::None, "the module's memory check (QORMemoryCheck)"},
         {"found_bytes", T::Int64, "Found", Unit::Bytes, "physical memory the check found, in bytes"},
         {"required_bytes", T::Int64, "Required", Unit::Bytes,
          "physical memory the check requires, in bytes"},
     },
     {}},
    {"processor",
     "Processor",
     GatherProcessor,
     kNeedsModule,
     {
         {"description", T::String, "Description", Unit::None,
          "the processor's name and count, \"NAME  ( x N)\""},
         {"count", T::Int64, "Processors", Unit::None, "logical processors"},
         {"clock_mhz", T::Int64, "Clock speed", Unit::MHz, "processor clock in MHz"},
         {"vendor", T::String, "Vendor", Unit::None, "the processor's vendor identifier, e.g. GenuineIntel"},
         {"check", T::Int64, "Processor check", Unit::None,
          "the module's processor check (QORProcessorCheck)"},
         {"reference", T::String, "Reference", Unit::None, "the check's reference processor"},
         {"found", T::String, "Found", Unit::None,
          "the processor as the check describes it (32-bit Intel only)"},
         // From the inventory, across every processor group.
         {"physical_cores", T::Int64, "Physical cores", Unit::None, "processor cores"},
         {"logical_processors", T::Int64, "Logical processors", Unit::None,
          "logical processors of all the cores (a core of two threads counts two)"},
     },
     {}},
    {"system",
     "System",
     GatherSystem,
     kNeedsModule,
     {
         {"host_name", T::String, "Host name", Unit::None, "host name"},
         {"os_level", T::String, "OS level", Unit::None,
          "operating-system level, \"Windows NT 10.0 Build 19045\""},
         {"os_version", T::Version, "OS version", Unit::None, "operating-system version MAJOR.MINOR.BUILD"},
         {"os_build", T::Int64, "OS build", Unit::None, "operating-system build number"},
         {"locale", T::String, "Locale", Unit::None, "name of the user's default locale"},
     },
     {}},
    // The operating system's release, as its CurrentVersion key names it (inventory).
    {"os",
     "Operating system",
     GatherOsRelease,
     kNeedsNothing,
     {
         {"product_name", T::String, "Product", Unit::None, "the product's name, e.g. Windows 10 Pro"},
         {"edition", T::String, "Edition", Unit::None, "the edition (EditionID), e.g. Professional"},
         {"display_version", T::String, "Display version", Unit::None,
          "the feature release, e.g. 22H2; before 20H2 the release id, e.g. 1909"},
         {"build", T::Int64, "Build", Unit::None, "the build number, e.g. 19045"},
         {"update_revision", T::Int64, "Update revision", Unit::None,
          "the build's update revision (UBR), e.g. 3803"},
         {"version", T::Version, "Version", Unit::None, "MAJOR.MINOR.BUILD.REVISION, e.g. 10.0.19045.3803"},
         {"installation_type", T::String, "Installation type", Unit::None, "Client, Server or Server Core"},
     },
     {}},
    {"display",
     "Display",
     GatherDisplay,
     kNeedsModule,
     {
         {"horizontal_resolution", T::Int64, "Width", Unit::Pixels, "display width in pixels"},
         {"vertical_resolution", T::Int64, "Height", Unit::Pixels, "display height in pixels"},
         {"refresh_rate_hz", T::Int64, "Refresh rate", Unit::Hz,
          "vertical refresh rate; 0 and 1: the hardware's default"},
         {"planes", T::Int64, "Colour layers (planes)", Unit::None, "colour planes"},
         {"bits_per_pixel", T::Int64, "Bits per pixel", Unit::Bits, "bits per pixel"},
         {"colour_table_entries", T::Int64, "Colour table entries", Unit::None,
          "colour table entries; -1: more than 8 bits per pixel"},
         {"colour_resolution", T::Int64, "Colour resolution", Unit::Bits, "colour resolution in bits"},
     },
     {}},
    // Every display monitor with its DPI and scale (inventory).
    {"monitors",
     "Monitors",
     GatherMonitors,
     kNeedsNothing,
     {
         {"count", T::Int64, "Number of monitors", Unit::None, "number of display monitors"},
         {"primary_dpi", T::Int64, "Primary DPI", Unit::None, "the primary monitor's DPI"},
         {"primary_scale_percent", T::Int64, "Primary scale (%)", Unit::None,
          "the primary monitor's scale factor in percent (96 DPI is 100)"},
     },
     {{"list",
       nullptr,
       IsIndex,
       {
           {"device", T::String, "Device", Unit::None, "the monitor's device, e.g. \\\\.\\DISPLAY1"},
           {"primary", T::Boolean, "Primary", Unit::None, "whether it is the primary monitor"},
           {"left", T::Int64, "Left", Unit::Pixels, "its left edge on the desktop"},
           {"top", T::Int64, "Top", Unit::Pixels, "its top edge on the desktop"},
           {"width", T::Int64, "Width", Unit::Pixels, "its width in pixels"},
           {"height", T::Int64, "Height", Unit::Pixels, "its height in pixels"},
           {"refresh_rate_hz", T::Int64, "Refresh rate", Unit::Hz,
            "its refresh rate; none for the hardware's default"},
           {"dpi", T::Int64, "DPI", Unit::None, "its DPI (its own where Windows says, else the system's)"},
           {"scale_percent", T::Int64, "Scale (%)", Unit::None,
            "its scale factor in percent (96 DPI is 100)"},
       }}}},
    {"video_adapter",
     "Video adapter",
     GatherVideoAdapter,
     kNeedsModule,
     {
         {"adapter", T::String, "Adapter", Unit::None, "the adapter's name"},
         {"bios", T::String, "BIOS", Unit::None, "the adapter's BIOS"},
         {"chip_type", T::String, "Chip", Unit::None, "the adapter's chip"},
         {"dac_type", T::String, "Digital-analogue converter", Unit::None, "the adapter's DAC"},
         {"memory_mib", T::Int64, "Memory", Unit::MiB, "video memory in whole MiB"},
     },
     {}},
    {"display_driver",
     "Display driver",
     GatherDisplayDriver,
     kNeedsModule | kNeedsSystemDirectory,
     {
         {"image_path", T::String, "Image path", Unit::None, "image path of the display driver's service"},
         {"file", T::String, "File", Unit::None, "the driver file, relative to the system directory"},
         {"product_version", T::String, "Product version", Unit::None, "the driver's product version text"},
         {"file_version", T::String, "File version", Unit::None, "the driver's file version text"},
         {"fixed_file_version", T::String, "Fixed file version", Unit::None,
          "the driver's dotted fixed file version"},
         {"version", T::Version, "Version", Unit::None, "the driver's fixed file version, as a version"},
         {"date", T::DateTime, "Date", Unit::None, "the driver file's time"},
     },
     {}},
    // The GPUs family: every adapter as DXGI lists it.
    {"gpus",
     "GPUs",
     GatherGpus,
     kNeedsPlan,
     {
         {"adapter_count", T::Int64, "Adapters", Unit::None,
          "number of graphics adapters, software ones included"},
         {"largest_dedicated_video_mib", T::Int64, "Largest video memory", Unit::MiB,
          "the most dedicated video memory of a hardware adapter, in whole MiB"},
         {"certified", T::Boolean, "Certified", Unit::None,
          "whether an adapter is on the --gpu-list with a driver at least its minimum"},
     },
     {{"adapters",
       nullptr,
       IsIndex,
       {
           {"name", T::String, "Name", Unit::None, "the adapter's name"},
           {"vendor_id", T::String, "Vendor", Unit::None, "the PCI vendor id, four hexadecimal digits"},
           {"device_id", T::String, "Device", Unit::None, "the PCI device id, four hexadecimal digits"},
           {"subsystem_id", T::String, "Subsystem", Unit::None,
            "the PCI subsystem id, eight hexadecimal digits"},
           {"revision", T::String, "Revision", Unit::None, "the PCI revision, hexadecimal"},
           {"software", T::Boolean, "Software", Unit::None, "whether the adapter renders in software"},
           {"dedicated_video_bytes", T::Int64, "Video memory", Unit::Bytes,
            "dedicated video memory in bytes"},
           {"dedicated_system_bytes", T::Int64, "Dedicated system memory", Unit::Bytes,
            "system memory dedicated to the adapter, in bytes"},
           {"shared_system_bytes", T::Int64, "Shared system memory", Unit::Bytes,
            "system memory the adapter may share, in bytes"},
           {"driver_version", T::Version, "Driver version", Unit::None,
            "the user-mode driver's version a.b.c.d"},
           {"driver_date", T::DateTime, "Driver date", Unit::None, "the date of the adapter's driver key"},
           {"driver_provider", T::String, "Driver provider", Unit::None,
            "the provider of the adapter's driver"},
           {"driver_key", T::String, "Driver key", Unit::None,
            "the adapter's key under the display class, and how it was found"},
           {"output_count", T::Int64, "Outputs", Unit::None,
            "number of outputs (monitors) the adapter drives"},
           {"outputs", T::String, "Output devices", Unit::None,
            "each output's device name and desktop rectangle, \\\\.\\DISPLAY1 0,0 2560x1440"},
           {"certified", T::Boolean, "Certified", Unit::None,
            "whether a row of the --gpu-list names the adapter and its driver is at least the row's minimum"},
           {"certified_by", T::String, "Certified by", Unit::None,
            "the --gpu-list row that certifies it: FILE:LINE note"},
           {"direct3d_level", T::Version, "Direct3D level", Unit::None,
            "the highest Direct3D feature level a device is made for, 12.1 for 12_1 (with --gpu-levels)"},
           {"vulkan_device", T::String, "Vulkan device", Unit::None,
            "the adapter's Vulkan physical device (with --gpu-levels)"},
           {"vulkan_api", T::Version, "Vulkan API", Unit::None,
            "the Vulkan device's API version (with --gpu-levels)"},
           {"vulkan_driver", T::Version, "Vulkan driver", Unit::None,
            "the Vulkan driver's version as its vendor writes it (with --gpu-levels)"},
       },
       "name"}}},
    {"opengl",
     "OpenGL",
     GatherOpenGL,
     kNeedsModule,
     {
         {"check", T::Int64, "OpenGL check", Unit::None, "the module's OpenGL check (QOROpenGLCheck)"},
         {"required", T::Version, "Required version", Unit::None, "the OpenGL version the check requires"},
         {"found", T::Version, "Found version", Unit::None, "the OpenGL version of the driver"},
     },
     {}},
    {"runtime_dlls",
     "Runtime DLLs",
     GatherRuntimeDlls,
     kNeedsModule,
     {{"reference_count", T::Int64, "Reference DLLs", Unit::None, "number of reference DLLs"}},
     {{"dlls",
       "name",
       nullptr,
       {
           {"name", T::String, "Name", Unit::None, "the DLL's file name"},
           {"minimum_version", T::Version, "Minimum version", Unit::None, "the version the DLL must have"},
           {"minimum_date", T::DateTime, "Minimum date", Unit::None,
            "the date a DLL without version resource must have"},
           {"found", T::Version, "Found version", Unit::None, "the DLL's file version"},
           {"found_date", T::DateTime, "Found date", Unit::None,
            "the time of a DLL without version resource"},
           {"status", T::Int64, "Status", Unit::None,
            "the module's DLL check (QORDLLCheck); none: not judged"},
           {"meaning", T::String, "Meaning", Unit::None, "the status in words, or why there is none"},
       }}}},
    // The runtimes installed beside the system, and whether it waits for a restart (inventory).
    {"runtimes",
     "Runtimes",
     GatherRuntimes,
     kNeedsNothing,
     {
         {"vcpp_x64_installed", T::Boolean, "Visual C++ x64", Unit::None,
          "whether the Visual C++ 2015-2022 redistributable (x64) is installed"},
         {"vcpp_x64_version", T::Version, "Visual C++ x64 version", Unit::None,
          "its version, e.g. 14.38.33130.0"},
         {"vcpp_x86_installed", T::Boolean, "Visual C++ x86", Unit::None,
          "whether the Visual C++ 2015-2022 redistributable (x86) is installed"},
         {"vcpp_x86_version", T::Version, "Visual C++ x86 version", Unit::None,
          "its version, e.g. 14.38.33130.0"},
         {"dotnet_framework_release", T::Int64, ".NET Framework release", Unit::None,
          "the .NET Framework 4 release number, e.g. 533320"},
         {"dotnet_framework", T::Version, ".NET Framework", Unit::None,
          "the .NET Framework 4 product of that release, 4.5 to 4.8.1"},
         {"dotnet_framework_version", T::Version, ".NET Framework version", Unit::None,
          "the version its setup wrote, e.g. 4.8.09032"},
         {"dotnet_count", T::Int64, ".NET runtimes", Unit::None,
          "number of .NET runtimes (Microsoft.NETCore.App) installed"},
         {"dotnet_latest", T::Version, "Newest .NET runtime", Unit::None,
          "the newest .NET runtime installed, e.g. 8.0.1"},
     },
     {{"dotnet",
       nullptr,
       IsIndex,
       {{"version", T::Version, "Version", Unit::None, "a .NET runtime's version (its folder's name)"}}}}},
    {"reboot",
     "Pending reboot",
     GatherReboot,
     kNeedsNothing,
     {
         {"pending", T::Boolean, "Reboot pending", Unit::None, "whether any of the signals below says so"},
         {"component_servicing", T::Boolean, "Component servicing", Unit::None,
          "component servicing waits for a restart (its RebootPending key)"},
         {"update_agent", T::Boolean, "Update agent", Unit::None,
          "the update agent waits for a restart (its RebootRequired key)"},
         {"file_renames", T::Boolean, "File renames", Unit::None,
          "files wait to be renamed or deleted at the next start"},
         {"file_rename_count", T::Int64, "Files waiting", Unit::None, "number of files that wait"},
     },
     {}},
    {"network",
     "Network adapters",
     GatherNetwork,
     kNeedsModule,
     {
         {"path", T::String, "Found by", Unit::None, "how the addresses were found: registry, NetBIOS"},
         {"status", T::Int64, "Status", Unit::None,
          "the module's network check (QORNetworkCheck), by its path"},
         {"address_found", T::Boolean, "Address found", Unit::None, "whether a hardware address was read"},
         {"adapter_count", T::Int64, "Adapters", Unit::None, "number of adapters listed"},
     },
     {{"adapters",
       nullptr,
       IsIndex,
       {
           {"description", T::String, "Description", Unit::None, "the adapter's description"},
           {"address", T::String, "Hardware address", Unit::None, "the adapter's hardware address"},
       }},
      // In place of adapters when the two lists do not pair up.
      {"descriptions",
       nullptr,
       IsIndex,
       {{"description", T::String, "Description", Unit::None, "an adapter's description"}}},
      {"addresses",
       nullptr,
       IsIndex,
       {{"address", T::String, "Hardware address", Unit::None, "a hardware address"}}}}},
    // Inventory: drives, firmware, TPM.
    {"drives",
     "Drives",
     GatherDrives,
     kNeedsNothing,
     {
         {"system_drive", T::String, "System drive", Unit::None, "the drive that holds Windows, e.g. C:"},
         {"system_total_bytes", T::Int64, "System drive size", Unit::Bytes,
          "size of the system drive in bytes"},
         {"system_free_bytes", T::Int64, "System drive free", Unit::Bytes,
          "free space on the system drive in bytes"},
         {"system_free_to_caller_bytes", T::Int64, "System drive free to this user", Unit::Bytes,
          "free space on the system drive that this user may fill (quotas), in bytes"},
     },
     {{"fixed",
       "letter",
       IsDriveLetter,
       {
           {"letter", T::String, "Drive", Unit::None, "the drive's letter"},
           {"label", T::String, "Label", Unit::None, "the volume's label"},
           {"file_system", T::String, "File system", Unit::None, "the volume's file system, e.g. NTFS"},
           {"total_bytes", T::Int64, "Size", Unit::Bytes, "the drive's size in bytes"},
           {"free_bytes", T::Int64, "Free", Unit::Bytes, "the drive's free space in bytes"},
           {"free_to_caller_bytes", T::Int64, "Free to this user", Unit::Bytes,
            "free space that this user may fill (quotas), in bytes"},
       }}}},
    {"firmware",
     "Firmware",
     GatherFirmware,
     kNeedsNothing,
     {
         {"manufacturer", T::String, "Manufacturer", Unit::None, "the system's manufacturer (SMBIOS)"},
         {"product", T::String, "Product", Unit::None, "the system's product name, its model (SMBIOS)"},
         {"version", T::String, "Version", Unit::None, "the system's version (SMBIOS)"},
         {"serial_number", T::String, "Serial number", Unit::None, "the system's serial number (SMBIOS)"},
         {"sku", T::String, "SKU", Unit::None, "the system's SKU number (SMBIOS 2.4 and later)"},
         {"bios_vendor", T::String, "BIOS vendor", Unit::None, "the BIOS's vendor (SMBIOS)"},
         {"bios_version", T::String, "BIOS version", Unit::None, "the BIOS's version text (SMBIOS)"},
         {"bios_release_date", T::String, "BIOS release date", Unit::None,
          "the BIOS's release date as the table writes it, MM/DD/YYYY (SMBIOS)"},
         {"smbios_version", T::Version, "SMBIOS version", Unit::None, "the version of the SMBIOS table"},
         {"type", T::String, "Firmware type", Unit::None, "UEFI or BIOS (legacy)"},
         {"secure_boot", T::Boolean, "Secure Boot", Unit::None, "whether Secure Boot is on"},
     },
     {}},
    {"tpm",
     "TPM",
     GatherTpm,
     kNeedsNothing,
     {
         {"present", T::Boolean, "TPM present", Unit::None, "whether the machine has a TPM"},
         {"version", T::Version, "TPM version", Unit::None, "the TPM's version, 1.2 or 2.0"},
     },
     {}},
    {"environment",
     "Environment",
     GatherEnvironment,
     kNeedsPlan,
     {{"count", T::Int64, "Variables", Unit::None, "number of environment variables"}},
     {{"variables",
       "name",
       nullptr,
       {
           {"name", T::String, "Name", Unit::None, "the variable's name"},
           {"value", T::String, "Value", Unit::None, "the variable's value (with --env)"},
       }}}},
    {"probes",
     "File probes",
     GatherProbes,
     kNeedsModule | kNeedsPlan,
     {},
     {{"files",
       "file",
       nullptr,
       {
           {"file", T::String, "File", Unit::None, "the probed file's name (with --probe)"},
           {"found", T::Boolean, "Found", Unit::None,
            "whether the system directory holds a file of that name"},
           {"described", T::Boolean, "Described", Unit::None, "whether the file was described"},
           {"product_version", T::String, "Product version", Unit::None, "its product version text"},
           {"file_version", T::String, "File version", Unit::None, "its file version text"},
           {"fixed_file_version", T::String, "Fixed version", Unit::None, "its dotted fixed file version"},
           {"date", T::DateTime, "Date", Unit::None, "its file time, for a file without version resource"},
           {"meaning", T::String, "Meaning", Unit::None, "the findings in words"},
       }}}},
    {"file",
     "Files of the system directory",
     GatherFiles,
     kNeedsModule | kNeedsSystemDirectory | kNeedsPlan,
     {},
     {{"",
       "name",
       IsSystemFile,
       {
           {"name", T::String, "Name", Unit::None, "the file's name"},
           {"version", T::Version, "Version", Unit::None,
            "the file's version (the reference DLLs, and any file a rule or --probe names)"},
           {"date", T::DateTime, "Date", Unit::None, "the file's time"},
       }}}},
};

const std::vector<std::string_view> kCsvColumns = {
#include "csv_columns.inc"
};

const Section* FindSection(std::string_view key) {
  for (const Section& section : kSections)
    if (key == section.key) return &section;
  return nullptr;
}

std::string SettingName(const Section& section, const Table* table, const Fact& fact, std::string_view row) {
  std::string name = section.key;
  if (table != nullptr) {
    if (*table->key != 0) name += std::string(".") + table->key;
    name += "." + std::string(row);
  }
  return name + "." + fact.key;
}

std::string SettingPattern(const Section& section, const Table* table, const Fact& fact) {
  return SettingName(section, table, fact,
                     table != nullptr && table->rowKey == nullptr ? "<index>" : "<name>");
}

bool IsRowSetting(const Table& table, const Fact& column) {
  return table.rowKey == nullptr || std::string_view(column.key) != table.rowKey;
}

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The prefix of a table's settings, before the row: "runtime_dlls.dlls.", "file.".
std::string RowPrefix(const Section& section, const Table& table) {
  return std::string(section.key) + "." + (*table.key != 0 ? std::string(table.key) + "." : "");
}

// Reads the name off piece by piece rather than by making every setting's name: a rules file
// resolves each of its names several times. A table's row is taken whatever it is with anyRow,
// otherwise only when the table could have such a row.
std::optional<SettingRef> TakeApart(std::string_view name, bool anyRow) {
  const std::size_t dot = name.find('.');
  const Section* section = dot == std::string_view::npos ? nullptr : FindSection(name.substr(0, dot));
  if (section == nullptr) return std::nullopt;
  const std::string_view rest = name.substr(dot + 1);
  for (const Fact& fact : section->facts)
    if (rest == fact.key) return SettingRef{section, nullptr, &fact, ""};
  for (const Table& table : section->tables) {
    std::string_view inTable = rest;
    if (const std::string_view key = table.key; !key.empty()) {
      if (inTable.size() <= key.size() || !StartsWith(inTable, key) || inTable[key.size()] != '.') continue;
      inTable.remove_prefix(key.size() + 1);
    }
    for (const Fact& column : table.columns) {
      const std::string_view key = column.key;
      if (!IsRowSetting(table, column) || inTable.size() <= key.size() + 1 || !EndsWith(inTable, key) ||
          inTable[inTable.size() - key.size() - 1] != '.')
        continue;
      const std::string_view row = inTable.substr(0, inTable.size() - key.size() - 1);  // never empty
      if (anyRow || table.validRow == nullptr || table.validRow(row))
        return SettingRef{section, &table, &column, std::string(row)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<SettingRef> ResolveSettingName(std::string_view name) { return TakeApart(name, false); }

std::optional<SettingRef> SettingOfAnyRow(std::string_view name) { return TakeApart(name, true); }

bool CostsADriverContext(const SettingRef& setting) {
  if (std::string_view(setting.section->key) != "gpus" || setting.table == nullptr) return false;
  const std::string_view column = setting.fact->key;
  return column == "direct3d_level" || column.compare(0, 7, "vulkan_") == 0;
}

std::vector<std::string> ClosestSettingNames(std::string_view name, std::size_t count) {
  // A table's settings are offered with the row the name seems to mean, when it starts like them
  // and the row is one the table can hold; otherwise as their pattern.
  std::vector<std::string> candidates;
  for (const Section& section : kSections) {
    for (const Fact& fact : section.facts) candidates.push_back(SettingName(section, nullptr, fact, ""));
    for (const Table& table : section.tables) {
      const std::string prefix = RowPrefix(section, table);
      std::string_view rest = name.substr(std::min(name.size(), prefix.size()));
      const std::size_t lastDot = rest.rfind('.');
      const bool rowGiven = StartsWith(name, prefix) && lastDot != std::string_view::npos && lastDot > 0 &&
                            (table.validRow == nullptr || table.validRow(rest.substr(0, lastDot)));
      for (const Fact& column : table.columns) {
        if (!IsRowSetting(table, column)) continue;
        candidates.push_back(rowGiven ? SettingName(section, &table, column, rest.substr(0, lastDot))
                                      : SettingPattern(section, &table, column));
      }
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(), [&](const std::string& a, const std::string& b) {
    return EditDistance(name, a) < EditDistance(name, b);
  });
  candidates.resize(std::min(count, candidates.size()));
  return candidates;
}

}  // namespace dumpconfig
