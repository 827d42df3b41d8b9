#include "inventory/runtimes/runtimes.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"

namespace dumpconfig {

namespace {

void VisualCpp(SectionValues& runtimes, const inventory::VisualCppRuntime& runtime, const char* installed,
               const char* version) {
  runtimes.Fact(installed) = FromInventory(runtime.installed);
  runtimes.Fact(version) = FromInventory(runtime.version);
}

// The .NET runtimes, one row each, and the newest of those whose name is a version.
void DotNet(SectionValues& runtimes, const inventory::Read<std::vector<std::u16string>>& read) {
  if (!read.HasValue()) {
    runtimes.Fact("dotnet_count") = runtimes.Fact("dotnet_latest") = MissingReading(read.failure);
    return;
  }
  TableValues& list = runtimes.Table("dotnet");
  list.present = true;
  list.remark = "no .NET runtime installed";
  runtimes.Fact("dotnet_count") = Reading{static_cast<std::int64_t>(read->size()), ""};
  Reading latest{Absent{}, "none installed"};
  for (std::size_t at = 0; at < read->size(); ++at) {
    Reading version = VersionOfText(Utf16ToUtf8((*read)[at]));
    if (const Version* found = std::get_if<Version>(&version.value)) {
      const Version* newest = std::get_if<Version>(&latest.value);
      if (newest == nullptr || CompareVersions(*found, *newest) > 0) latest = version;
    }
    list.AddRow(std::to_string(at)).Cell("version") = std::move(version);
  }
  runtimes.Fact("dotnet_latest") = latest;
}

}  // namespace

void GatherRuntimes(GatherContext&, SectionValues& runtimes) {
  const inventory::Runtimes read = inventory::ReadRuntimes();
  VisualCpp(runtimes, read.visualCppX64, "vcpp_x64_installed", "vcpp_x64_version");
  VisualCpp(runtimes, read.visualCppX86, "vcpp_x86_installed", "vcpp_x86_version");
  runtimes.Fact("dotnet_framework_release") = FromInventory(read.dotNetFramework.release);
  const inventory::Read<std::string>& product = read.dotNetFramework.product;
  runtimes.Fact("dotnet_framework") =
      product.HasValue() ? VersionOfText(*product) : MissingReading(product.failure);
  runtimes.Fact("dotnet_framework_version") = VersionFromText(read.dotNetFramework.version);
  DotNet(runtimes, read.dotNetRuntimes);
}

}  // namespace dumpconfig
