#include "tools/dumpconfig/rules/known_names.h"

#include "tools/dumpconfig/text/text.h"

namespace dumpconfig {

// Each row's setting is one of the declared table (a test resolves every one). A name whose
// meaning is not ours exactly (an OS's ProductName, a TPM's list of versions) is left out.
const std::vector<KnownName> kKnownNames = {
    // Firmware (SMBIOS, as the system's management classes name its fields).
    {"BiosVersion", "firmware.bios_version"},
    {"SMBIOSBIOSVersion", "firmware.bios_version"},
    {"BiosReleaseDate", "firmware.bios_release_date"},
    {"BiosManufacturer", "firmware.bios_vendor"},
    {"BiosVendor", "firmware.bios_vendor"},
    {"Manufacturer", "firmware.manufacturer"},
    {"SystemManufacturer", "firmware.manufacturer"},
    {"Model", "firmware.product"},
    {"SystemProductName", "firmware.product"},
    {"SerialNumber", "firmware.serial_number"},
    {"SystemSKU", "firmware.sku"},
    {"SystemSKUNumber", "firmware.sku"},
    {"SMBIOSVersion", "firmware.smbios_version"},
    {"FirmwareType", "firmware.type"},
    {"BiosMode", "firmware.type"},
    {"SecureBootEnabled", "firmware.secure_boot"},
    {"SecureBoot", "firmware.secure_boot"},
    // TPM.
    {"TPMChipPresent", "tpm.present"},
    {"TPMPresent", "tpm.present"},
    {"TPMVersion", "tpm.version"},
    // Drives.
    {"SystemDrive", "drives.system_drive"},
    {"FreeSpace", "drives.system_free_bytes"},
    {"FreeDiskSpace", "drives.system_free_bytes"},
    {"SystemDriveFreeSpace", "drives.system_free_bytes"},
    {"DiskSize", "drives.system_total_bytes"},
    {"SystemDriveSize", "drives.system_total_bytes"},
    // The operating system's release (the values of Windows NT's CurrentVersion key).
    {"DisplayVersion", "os.display_version"},
    {"ReleaseId", "os.display_version"},
    {"UBR", "os.update_revision"},
    {"UpdateBuildRevision", "os.update_revision"},
    {"EditionID", "os.edition"},
    {"InstallationType", "os.installation_type"},
    // Processor cores.
    {"NumberOfCores", "processor.physical_cores"},
    {"PhysicalCores", "processor.physical_cores"},
    // Runtimes.
    {"VCRedistVersion", "runtimes.vcpp_x64_version"},
    {"VCRedistInstalled", "runtimes.vcpp_x64_installed"},
    {"DotNetRelease", "runtimes.dotnet_framework_release"},
    {"NetFrameworkRelease", "runtimes.dotnet_framework_release"},
    {"DotNetVersion", "runtimes.dotnet_framework"},
    // A pending reboot.
    {"PendingReboot", "reboot.pending"},
    {"RebootPending", "reboot.pending"},
    {"RebootRequired", "reboot.update_agent"},
    {"PendingFileRenameOperations", "reboot.file_renames"},
    // Monitors and scaling.
    {"MonitorCount", "monitors.count"},
    {"DPI", "monitors.primary_dpi"},
    {"LogPixels", "monitors.primary_dpi"},
    {"ScaleFactor", "monitors.primary_scale_percent"},
    {"DisplayScaling", "monitors.primary_scale_percent"},
    // Graphics (the names of the system's management class of video controllers).
    {"AdapterRAM", "gpus.largest_dedicated_video_mib"},
    {"VideoMemory", "gpus.largest_dedicated_video_mib"},
    {"DedicatedVideoMemory", "gpus.largest_dedicated_video_mib"},
    // The module's facts.
    {"OSBuild", "system.os_build"},
    {"OSBuildNumber", "system.os_build"},
    {"BuildNumber", "system.os_build"},
    {"CurrentBuild", "system.os_build"},
    {"CurrentBuildNumber", "system.os_build"},
    {"OSVersion", "system.os_version"},
    {"ComputerName", "system.host_name"},
    {"HostName", "system.host_name"},
    {"TotalPhysicalMemory", "memory.found_bytes"},
    {"NumberOfLogicalProcessors", "processor.count"},
    {"CurrentClockSpeed", "processor.clock_mhz"},
    {"MaxClockSpeed", "processor.clock_mhz"},
    {"CurrentHorizontalResolution", "display.horizontal_resolution"},
    {"CurrentVerticalResolution", "display.vertical_resolution"},
    {"CurrentRefreshRate", "display.refresh_rate_hz"},
};

const char* SettingKnownAs(std::string_view name) {
  for (const KnownName& known : kKnownNames)
    if (SameIgnoringCase(known.name, name)) return known.setting;
  return nullptr;
}

}  // namespace dumpconfig
