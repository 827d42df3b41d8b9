// The version data of one file, read into a working block that lives as long as the object.
#pragma once

#include <optional>
#include <string>

#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace qor {

class VersionData {
 public:
  // Asks for the size of the file's version data and, when there is any, reads it.
  explicit VersionData(const WCHAR* path);

  // The file reports version data (it may still be unreadable).
  bool HasResource() const { return _Size != 0; }
  // The data was read; queries are made only then.
  bool IsRead() const { return _Read; }

  // dwFileVersionMS and dwFileVersionLS of the root block; false when it is missing or shorter
  // than a VS_FIXEDFILEINFO.
  bool FixedFileVersion(DWORD* versionMS, DWORD* versionLS) const;
  // The first translation entry's four bytes; false when the array holds no whole entry.
  bool FirstTranslation(BYTE entry[4]) const;
  // An 8-bit text of a string sub-block: as many bytes as the query reports, kept whole however
  // long, ending at its first zero byte; none when the sub-block is missing.
  std::optional<std::string> Text(const char* subBlock) const;

 private:
  // The bytes of a queried value that lie in the block: a length that runs past the block's end
  // is cut to it, and a value outside the block has none. A damaged resource may state any
  // length, and the query passes it on.
  std::size_t BytesInBlock(const void* value, UINT length) const;

  DWORD _Size = 0;
  ScopedLocalBlock _Block;
  bool _Read = false;
};

}  // namespace qor
