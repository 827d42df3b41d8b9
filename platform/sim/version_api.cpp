// GetFileVersionInfoSizeW, GetFileVersionInfoW, VerQueryValueW and VerQueryValueA over the
// version resources of the simulated files.
#include <algorithm>
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/files.h"

using sim::Call;
using sim::Machine;

namespace {

// The resource of a file, or null with the last error set as Windows sets it.
const sim::VersionResource* ResourceOf(LPCWSTR fileName) {
  const sim::File* file = fileName == nullptr ? nullptr : Machine::Current().files().Find(fileName);
  if (file == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (!file->version) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  return &*file->version;
}

}  // namespace

// The block is twice the resource: VerQueryValueA puts its 8-bit copies of texts in the second
// half, so they live as long as the block.
DWORD WINAPI GetFileVersionInfoSizeW(LPCWSTR fileName, LPDWORD handle) {
  sim::Answering answering;
  DWORD error;
  if (handle != nullptr) *handle = 0;
  if (sim::Injected(Call::GetFileVersionInfoSizeW, &error)) return 0;
  const sim::VersionResource* resource = ResourceOf(fileName);
  if (resource == nullptr) return 0;
  return static_cast<DWORD>(sim::Serialize(*resource).size() * 2);
}

// A buffer smaller than the reported size fails here, so queries never run past a block.
BOOL WINAPI GetFileVersionInfoW(LPCWSTR fileName, DWORD, DWORD bytes, LPVOID data) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetFileVersionInfoW, &error)) return FALSE;
  const sim::VersionResource* resource = ResourceOf(fileName);
  if (resource == nullptr) return FALSE;
  if (!resource->readable) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return FALSE;
  }
  sim::Bytes image = sim::Serialize(*resource);
  if (data == nullptr || bytes < image.size() * 2) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memset(data, 0, image.size() * 2);
  if (!image.empty()) std::memcpy(data, image.data(), image.size());
  Machine::Current().files().versionBlocks[data] = image.size();
  return TRUE;
}

namespace {

// The bytes of the resource in a block: as GetFileVersionInfoW copied them, or, for a block it
// did not fill, as the block's root states.
std::size_t ResourceBytes(LPCVOID block) {
  const auto& filled = Machine::Current().files().versionBlocks;
  auto found = filled.find(block);
  if (found != filled.end()) return found->second;
  const auto* base = static_cast<const BYTE*>(block);
  return base == nullptr ? 0 : static_cast<std::size_t>(base[0] | (base[1] << 8));
}

BOOL Query(LPCVOID block, std::u16string_view path, sim::VersionValue* found, LPVOID* value, PUINT length) {
  if (value == nullptr || length == nullptr ||
      !sim::FindVersionValue(static_cast<const BYTE*>(block), ResourceBytes(block), path, found)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *value = const_cast<BYTE*>(found->data);
  *length = found->length;
  return TRUE;
}

}  // namespace

BOOL WINAPI VerQueryValueW(LPCVOID block, LPCWSTR subBlock, LPVOID* value, PUINT length) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::VerQueryValueW, &error)) return FALSE;
  sim::VersionValue found;
  return Query(block, subBlock == nullptr ? u"" : subBlock, &found, value, length);
}

// Texts come back as 8-bit copies (low byte of each unit), as many as the resource stores:
// an unterminated text stays unterminated. The length is the stated one; only the units within
// the resource are copied.
BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* value, PUINT length) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::VerQueryValueA, &error)) return FALSE;
  sim::VersionValue found;
  if (!Query(block, sim::Widen(subBlock == nullptr ? "" : subBlock), &found, value, length)) return FALSE;
  if (!found.text) return TRUE;
  auto* base = static_cast<const BYTE*>(block);
  std::size_t resourceBytes = ResourceBytes(block);
  std::size_t offset = static_cast<std::size_t>(found.data - base);
  std::size_t units =
      offset < resourceBytes ? std::min<std::size_t>(found.length, (resourceBytes - offset) / 2) : 0;
  auto* copy = const_cast<BYTE*>(base) + resourceBytes + offset / 2;
  for (std::size_t unit = 0; unit < units; ++unit) copy[unit] = found.data[unit * 2];
  *value = copy;
  return TRUE;
}
