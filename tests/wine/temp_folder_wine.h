// A folder of the test's own in the temporary folder, emptied and removed with the test.
#pragma once

#include <string>
#include <vector>

#include "platform/win32.h"

namespace winetest {

class TempFolder {
 public:
  explicit TempFolder(const std::wstring& name);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return _Path; }
  // The names of the files in it, "." and ".." aside.
  std::vector<std::wstring> Names() const;

 private:
  std::wstring _Path;
};

}  // namespace winetest
