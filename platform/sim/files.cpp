#include "platform/sim/files.h"

#include "platform/sim/text.h"

namespace sim {

std::u16string Files::FullPath(std::u16string_view path) const {
  bool bare = path.find(u'\\') == std::u16string_view::npos && path.find(u':') == std::u16string_view::npos;
  if (bare && systemDirectory) return *systemDirectory + u"\\" + std::u16string(path);
  return std::u16string(path);
}

File& Files::Add(std::u16string_view path, File file) { return _Files[Lower(FullPath(path))] = file; }

void Files::Remove(std::u16string_view path) { _Files.erase(Lower(FullPath(path))); }

const File* Files::Find(std::u16string_view fullPath) const {
  auto found = _Files.find(Lower(fullPath));
  return found == _Files.end() ? nullptr : &found->second;
}

}  // namespace sim
