// Reports as files on a share: written whole or not at all, read without holding writers up.
// Paths are UTF-8. Each function returns an empty text, or the system's reason for the failure.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

// Writes `bytes` to a new file in the folder of `path`, then renames it over `path`: a reader
// sees the earlier file or the whole new one, never a part. On failure the new file is removed
// and `path` is as it was.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads the whole file, up to `limit` bytes: a larger one is refused ("it is larger than N MiB")
// before it fills the memory. Other programs may go on writing, renaming over or deleting it
// meanwhile.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
std::string ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit = kNoLimit);

// One entry of a folder as the listing tells it, without a call of its own: a folder (links to
// folders are not followed) or a file (what a link to a file names).
struct FolderEntry {
  std::string name;
  bool folder = false;
};
// The entries of a folder but "." and "..". Anything but a folder or a file is left out; an
// entry that the listing does not tell is looked at once. On failure `denied` tells whether the
// user may not list it.
std::string ListFolder(const std::string& path, std::vector<FolderEntry>& entries, bool& denied);

// The message of a file over the limit.
std::string TooLarge(std::size_t limit);

// How each system's ReadWholeFile reads: `read(into, room)` puts at most `room` bytes at `into`
// and gives how many, 0 at the end of the file, below 0 where it fails. The bytes go straight into
// `bytes`, with room for the `expected` size and a byte more, so that the next read sees the end;
// the room grows while a file written meanwhile needs it, to a byte past `limit` at most (more
// than `limit` bytes read: the file is too large). False where a read failed.
bool ReadInto(std::string& bytes, std::size_t expected, std::size_t limit,
              const std::function<long long(char* into, std::size_t room)>& read);

// Standard output without the line-end translation of Windows' text mode, for the formats whose
// line ends are their own (CSV's CRLF, the exposition format's LF). Nothing elsewhere.
void KeepLineEnds();

// The name of the temporary file beside `path` for the n-th attempt: hidden, ending in ".tmp",
// so that a merge of the folder never takes it for a report.
std::string TemporaryPath(const std::string& path, unsigned long process, unsigned attempt);

#ifdef _WIN32
// The system's text for a Windows error code, in UTF-8, without its closing full stop.
std::string SystemReason(unsigned long error);
#endif

}  // namespace dumpconfig
