// The reference list of runtime DLLs, held as text in an in-memory stream.
#pragma once

#include <memory>
#include <sstream>

namespace qor {

// A new list holding the entries of `source` not yet read (none for a null or used-up source).
std::unique_ptr<std::stringstream> CopyUnreadEntries(std::stringstream* source);

}  // namespace qor
