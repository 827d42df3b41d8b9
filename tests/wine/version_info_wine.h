// A file's version resource read with the version API directly, the independent reading the
// module's file version probe is checked against.
#pragma once

#include <string>

#include "platform/win32.h"

namespace winetest {

// The dotted fixed file version ("6.0.8267.0"); empty when the file has no version resource.
std::string FixedVersionOf(const std::wstring& path);

// The text `name` ("ProductName") of the file's first translation, narrowed; empty when the file
// has no such text.
std::string VersionTextOf(const std::wstring& path, const std::wstring& name);

}  // namespace winetest
