// FindFirstFileW, FindNextFileW and FindClose over the simulated file system: "folder\*" lists
// the folder, "." and ".." first as Windows lists them for a folder that is not a drive's root.
#include <algorithm>
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/files.h"

using sim::Call;
using sim::Machine;

namespace {

// Fills `data` for the entry `name` of `folder`.
void Describe(const std::u16string& folder, const std::u16string& name, WIN32_FIND_DATAW* data) {
  std::memset(data, 0, sizeof(*data));
  const sim::File* file =
      name == u"." || name == u".." ? nullptr : Machine::Current().files().Find(folder + u"\\" + name);
  data->dwFileAttributes =
      file == nullptr || file->directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  if (file != nullptr) {
    data->nFileSizeHigh = static_cast<DWORD>(file->size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(file->size);
  }
  const std::size_t units = std::min<std::size_t>(name.size(), MAX_PATH - 1);
  std::memcpy(data->cFileName, name.data(), units * sizeof(WCHAR));
}

}  // namespace

HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::FindFirstFileW, &error)) return INVALID_HANDLE_VALUE;
  std::u16string text = pattern == nullptr ? u"" : pattern;
  if (data == nullptr || text.size() < 2 || text.compare(text.size() - 2, 2, u"\\*") != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  Machine& machine = Machine::Current();
  const std::u16string folder = text.substr(0, text.size() - 2);
  const sim::File* found = machine.files().Find(folder);
  if (found == nullptr || !found->directory) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::u16string> names = {u".", u".."};
  for (std::u16string& name : machine.files().Children(folder)) names.push_back(std::move(name));
  HANDLE listing = machine.NewHandle<HANDLE>();
  Describe(folder, names.front(), data);
  names.erase(names.begin());
  machine.files().listings[listing] = sim::Files::Listing{folder, std::move(names)};
  machine.ledger().Open(sim::Resource::FindHandle, listing, sim::Narrow(folder));
  return listing;
}

BOOL WINAPI FindNextFileW(HANDLE listing, LPWIN32_FIND_DATAW data) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::FindNextFileW, &error)) return FALSE;
  auto& listings = Machine::Current().files().listings;
  auto open = listings.find(listing);
  if (open == listings.end() || data == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::vector<std::u16string>& names = open->second.names;
  if (names.empty()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Describe(open->second.folder, names.front(), data);
  names.erase(names.begin());
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE listing) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::FindClose, &error)) return FALSE;
  Machine& machine = Machine::Current();
  if (machine.files().listings.erase(listing) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  machine.ledger().Close(sim::Resource::FindHandle, listing);
  return TRUE;
}
