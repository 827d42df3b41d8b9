#include "platform/sim/files.h"

#include "platform/sim/text.h"

namespace sim {

std::u16string Files::FullPath(std::u16string_view path) const {
  bool bare = path.find(u'\\') == std::u16string_view::npos && path.find(u':') == std::u16string_view::npos;
  if (bare && systemDirectory) return *systemDirectory + u"\\" + std::u16string(path);
  return std::u16string(path);
}

File& Files::Add(std::u16string_view path, File file) {
  const std::u16string key = Lower(FullPath(path));
  _Spelled[key] = FullPath(path);
  return _Files[key] = file;
}

void Files::Remove(std::u16string_view path) {
  _Files.erase(Lower(FullPath(path)));
  _Spelled.erase(Lower(FullPath(path)));
}

std::vector<std::u16string> Files::Children(std::u16string_view folder) const {
  const std::u16string prefix = Lower(folder) + u"\\";
  std::vector<std::u16string> names;
  for (const auto& [key, spelled] : _Spelled)
    if (key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
        key.find(u'\\', prefix.size()) == std::u16string::npos)
      names.push_back(spelled.substr(prefix.size()));
  return names;
}

const File* Files::Find(std::u16string_view fullPath) const {
  auto found = _Files.find(Lower(fullPath));
  return found == _Files.end() ? nullptr : &found->second;
}

}  // namespace sim
