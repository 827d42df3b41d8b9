#include "inventory/os_release/os_release.h"

#include <optional>
#include <string_view>

#include "inventory/registry/registry_read.h"
#include "platform/true_version.h"

namespace inventory {

namespace {

constexpr const WCHAR* kCurrentVersion = QOR_W("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");

// A build number is decimal digits alone, within 32 bits.
std::optional<std::uint32_t> WholeNumber(std::u16string_view text) {
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char16_t unit : text) {
    if (unit < u'0' || unit > u'9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

Read<std::uint32_t> ReadBuild(HKEY key) {
  Read<std::u16string> text = ReadText(key, QOR_W("CurrentBuildNumber"));
  if (!text.HasValue()) return text.failure;
  std::optional<std::uint32_t> build = WholeNumber(*text);
  if (!build) return Failure::Because("the build number is not a number");
  return *build;
}

// Windows 10 and later name their major and minor version in the key (CurrentVersion there stays
// 6.3 for old programs); before, only RtlGetVersion knows them.
Read<std::pair<std::uint32_t, std::uint32_t>> ReadMajorMinor(HKEY key) {
  Read<std::uint32_t> major = ReadDword(key, QOR_W("CurrentMajorVersionNumber"));
  Read<std::uint32_t> minor = ReadDword(key, QOR_W("CurrentMinorVersionNumber"));
  if (major.HasValue() && minor.HasValue()) return std::make_pair(*major, *minor);
  RTL_OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof(info);
  DWORD error = 0;
  if (const char* failed = qor::ReadTrueVersion(&info, &error)) return Failure::Of(failed, error);
  return std::make_pair(static_cast<std::uint32_t>(info.dwMajorVersion),
                        static_cast<std::uint32_t>(info.dwMinorVersion));
}

Read<VersionNumber> Version(HKEY key, const OsRelease& release) {
  if (!release.build.HasValue()) return release.build.failure;
  if (!release.updateRevision.HasValue()) return release.updateRevision.failure;
  Read<std::pair<std::uint32_t, std::uint32_t>> majorMinor = ReadMajorMinor(key);
  if (!majorMinor.HasValue()) return majorMinor.failure;
  return VersionNumber{majorMinor->first, majorMinor->second, *release.build, *release.updateRevision};
}

}  // namespace

OsRelease ReadOsRelease() {
  OsRelease release;
  Read<qor::ScopedRegKey> key = OpenKeyForReading(HKEY_LOCAL_MACHINE, kCurrentVersion);
  if (!key.HasValue()) {
    release.productName = release.edition = release.displayVersion = release.installationType = key.failure;
    release.build = release.updateRevision = key.failure;
    release.version = key.failure;
    return release;
  }
  const HKEY open = key->Get();
  release.productName = ReadText(open, QOR_W("ProductName"));
  release.edition = ReadText(open, QOR_W("EditionID"));
  release.displayVersion = ReadText(open, QOR_W("DisplayVersion"));
  // Only a release without a display version is named by its release id; one whose display version
  // cannot be read or used says so.
  if (!release.displayVersion.HasValue() && IsAbsent(release.displayVersion.failure))
    release.displayVersion = ReadText(open, QOR_W("ReleaseId"));
  release.build = ReadBuild(open);
  release.updateRevision = ReadDword(open, QOR_W("UBR"));
  release.version = Version(open, release);
  release.installationType = ReadText(open, QOR_W("InstallationType"));
  return release;
}

}  // namespace inventory
