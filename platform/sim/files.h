// The simulated file system: the system directory and the files in it, each with a last-write
// time and optionally a version resource.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/text.h"
#include "platform/sim/win32/types.h"

namespace sim {

// One text of a string table, e.g. "FileVersion". Stored with a terminating NUL unless told
// otherwise; VerQueryValue reports the stored units as its length.
struct VersionString {
  std::u16string name;
  std::u16string text;
  bool terminated = true;
  // The length the block states, in place of the text's own: a damaged resource, whose stated
  // length may run past the text and past the resource itself.
  std::optional<WORD> statedUnits;
};

// The string table of one translation; key is the language and code page as eight hexadecimal
// digits, e.g. "040904B0".
struct StringTable {
  std::u16string key;
  std::vector<VersionString> strings;
};

struct FixedFileInfo {
  DWORD fileVersionMS = 0;
  DWORD fileVersionLS = 0;
  DWORD productVersionMS = 0;
  DWORD productVersionLS = 0;
};

// A version resource as the file holds it, laid out by Serialize() as Windows lays it out
// (VS_VERSIONINFO with its StringFileInfo and VarFileInfo children).
struct VersionResource {
  std::optional<FixedFileInfo> fixed;     // none: the root block carries no value
  Bytes translations;                     // the raw translation array, any length; empty: none
  std::vector<StringTable> stringTables;  // empty: no StringFileInfo block
  bool readable = true;                   // false: the size is reported but GetFileVersionInfoW fails
  // The resource's bytes as the file holds them, in place of the layout of the parts above:
  // any bytes at all, for a damaged resource.
  std::optional<Bytes> image;

  // A resource at file version a.b.c.d with one translation and its two version texts.
  static VersionResource Make(WORD a, WORD b, WORD c, WORD d, WORD language = 0x0409, WORD codePage = 0x04B0,
                              std::u16string productVersion = u"", std::u16string fileVersion = u"");
  void AddTranslation(WORD language, WORD codePage);
  // Sets a text in the table of `key`, creating the table.
  void SetString(std::u16string_view key, std::u16string_view name, std::u16string_view text,
                 bool terminated = true);
  // The string of that name in the table of `key`, or null.
  VersionString* FindString(std::u16string_view key, std::u16string_view name);
};

// The bytes of the resource: wLength, wValueLength, wType, key, padding, value, children; or the
// image, when one is given.
Bytes Serialize(const VersionResource& resource);

// Finds a value in a version block by its backslash-separated path (case-insensitive names);
// "\" is the root. Nothing at or past `limit` bytes is read. The length is the one the block
// states, in units for text values and in bytes for binary ones: it may run past the block.
// False when the path does not exist or the block is malformed on the way.
struct VersionValue {
  const BYTE* data = nullptr;
  UINT length = 0;
  bool text = false;
};
bool FindVersionValue(const BYTE* block, std::size_t limit, std::u16string_view path, VersionValue* value);

struct File {
  std::int64_t lastWriteTime = 0;  // seconds since 1970 UTC
  std::uint64_t size = 0;
  std::optional<VersionResource> version;
  bool directory = false;  // a folder of that name, such as system32\drivers
};

class Files {
 public:
  // Empty when the machine has no system directory to report. It may hold spaces and any
  // UTF-16 unit; bare file names are placed in it.
  std::optional<std::u16string> systemDirectory = std::u16string(u"C:\\windows\\system32");

  // Adds or replaces the file at a full path; a bare name is placed in the system directory.
  File& Add(std::u16string_view path, File file = {});
  void Remove(std::u16string_view path);
  const File* Find(std::u16string_view fullPath) const;

  // The size of the resource each GetFileVersionInfoW call copied, by the buffer it filled: what
  // VerQueryValue may read of that buffer.
  std::map<const void*, std::size_t> versionBlocks;

  // The names of what `folder` holds, spelled as they were added, in the order the file system
  // lists them (by name).
  std::vector<std::u16string> Children(std::u16string_view folder) const;
  // Each open folder listing (FindFirstFileW), by handle: its folder and the names still to give.
  struct Listing {
    std::u16string folder;
    std::vector<std::u16string> names;
  };
  std::map<const void*, Listing> listings;

 private:
  std::u16string FullPath(std::u16string_view path) const;
  std::map<std::u16string, File> _Files;              // by lower-case full path
  std::map<std::u16string, std::u16string> _Spelled;  // the full path as added, by the same key
};

}  // namespace sim
