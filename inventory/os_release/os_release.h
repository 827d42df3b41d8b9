// The operating system's release as its own registry key names it (the product, its edition, the
// feature release, the build and its update revision), and the machine's host name.
#pragma once

#include <cstdint>
#include <string>

#include "inventory/common/read.h"
#include "inventory/common/version_number.h"

namespace inventory {

struct OsRelease {
  Read<std::u16string> productName;       // "Windows 10 Pro"
  Read<std::u16string> edition;           // "Professional"
  Read<std::u16string> displayVersion;    // "22H2"; before it had one, the release id ("2009")
  Read<std::uint32_t> build;              // 19045
  Read<std::uint32_t> updateRevision;     // 3803
  Read<VersionNumber> version;            // major.minor.build.revision, or why a part is missing
  Read<std::u16string> installationType;  // "Client", "Server", "Server Core"
};

OsRelease ReadOsRelease();

// The machine's DNS host name, as the system spells it.
Read<std::u16string> ReadHostName();

}  // namespace inventory
