#include "inventory/reboot/reboot.h"

#include "inventory/registry/registry_read.h"
#include "platform/text.h"

namespace inventory {

namespace {

// A signal that is a key: there or not.
Read<bool> KeyExists(const WCHAR* path) {
  Read<qor::ScopedRegKey> key = OpenKeyForReading(HKEY_LOCAL_MACHINE, path);
  if (key.HasValue()) return true;
  if (IsAbsent(key.failure)) return false;
  return key.failure;
}

// PendingFileRenameOperations is a REG_MULTI_SZ of pairs: the file, then its new name or an empty
// one (delete). Its names are counted within the bytes, ended by a NUL or by the value's end, so
// a list without its closing NULs still counts what it holds. Each non-empty name starts a rename;
// an empty one is a deletion's target, not an entry of its own.
std::uint32_t SourceNames(const qor::RegistryData& data) {
  const std::size_t units = data.bytes.size() / 2;
  std::uint32_t sources = 0;
  bool source = true;  // the next name is a source
  for (std::size_t at = 0; at < units;) {
    const std::size_t length = qor::UnitsBeforeNul(data.bytes.data() + 2 * at, data.bytes.size() - 2 * at);
    if (source && length == 0) break;  // the empty name that ends the list
    if (source) ++sources;
    source = !source;
    at += length + 1;
  }
  return sources;
}

}  // namespace

PendingReboot ReadPendingReboot() {
  PendingReboot reboot;
  reboot.componentServicing = KeyExists(
      QOR_W("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending"));
  reboot.updateAgent = KeyExists(
      QOR_W("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired"));

  Read<qor::ScopedRegKey> manager =
      OpenKeyForReading(HKEY_LOCAL_MACHINE, QOR_W("SYSTEM\\CurrentControlSet\\Control\\Session Manager"));
  Read<qor::RegistryData> renames =
      manager.HasValue() ? ReadValue(manager->Get(), QOR_W("PendingFileRenameOperations")) : manager.failure;
  if (renames.HasValue()) {
    if (renames->type != REG_MULTI_SZ) {
      reboot.renameCount = Failure::Because("the value is not a REG_MULTI_SZ");
    } else {
      reboot.renameCount = SourceNames(*renames);
    }
  } else {
    // No such key or value: nothing waits.
    reboot.renameCount = IsAbsent(renames.failure) ? Read<std::uint32_t>(0u) : renames.failure;
  }
  reboot.fileRenames =
      reboot.renameCount.HasValue() ? Read<bool>(*reboot.renameCount > 0) : reboot.renameCount.failure;

  bool unread = false;
  for (const Read<bool>* signal : {&reboot.componentServicing, &reboot.updateAgent, &reboot.fileRenames}) {
    if (signal->HasValue() && **signal) {
      reboot.pending = true;
      return reboot;
    }
    if (!signal->HasValue() && !unread) {
      unread = true;
      reboot.pending = signal->failure;
    }
  }
  if (!unread) reboot.pending = false;
  return reboot;
}

}  // namespace inventory
