// The administrator's list of certified graphics adapters (--gpu-list FILE), a small CSV:
//
//   # vendor id, device id or name pattern, minimum driver version, note
//   10DE,0x2230,31.0.15.3699,RTX class, certified for release 2025
//   10DE,*Quadro*,,any Quadro, any driver
//
// one row a line; blank lines and lines whose first character is "#" are skipped, and a first
// line "vendor_id,device,minimum_driver_version,note" is a header. The vendor id is hexadecimal
// ("10DE" or "0x10DE"); the device is a device id when it is 0x and hexadecimal digits, otherwise
// a pattern of the adapter's name, compared without case, in which "*" stands for any run of
// characters; an empty minimum takes any driver. Fields may be quoted as in any CSV ("a, b").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

struct GpuListRow {
  std::string origin;  // "FILE:LINE", for the report
  std::uint32_t vendorId = 0;
  std::optional<std::uint32_t> deviceId;
  std::string namePattern;  // when no device id is given
  std::optional<Version> minimumDriver;
  std::string note;
};

struct GpuList {
  std::vector<GpuListRow> rows;
};

// Reads the list's text into `list`; the first fault as "FILE:LINE:COLUMN: what", or "".
std::string ParseGpuList(std::string_view text, const std::string& path, GpuList& list);

// The first row that certifies the adapter: its vendor, its device id or name, and a driver at
// least as new as the row's minimum (an adapter whose driver version is unknown meets no minimum).
const GpuListRow* CertifyingRow(const GpuList& list, std::uint32_t vendorId, std::uint32_t deviceId,
                                std::string_view name, const Version* driver);

}  // namespace dumpconfig
