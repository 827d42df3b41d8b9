// The redistributable registers itself under VisualStudio\14.0\VC\Runtimes\<architecture>. Its
// installer is a 32-bit program, so on 64-bit Windows the key lies in the 32-bit view; the 64-bit
// view is asked too, for what an installer of the other kind wrote.
#include "inventory/registry/registry_read.h"
#include "inventory/runtimes/runtimes.h"

namespace inventory {

namespace {

const Failure kNotInstalled = Failure::Because("not installed");

Read<VersionNumber> ReadVersionNumber(HKEY key) {
  const WCHAR* const names[] = {QOR_W("Major"), QOR_W("Minor"), QOR_W("Bld"), QOR_W("Rbld")};
  std::uint32_t parts[4] = {};
  for (int part = 0; part < 4; ++part) {
    Read<std::uint32_t> read = ReadDword(key, names[part]);
    if (!read.HasValue()) return read.failure;
    parts[part] = *read;
  }
  return VersionNumber{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace

VisualCppRuntime ReadVisualCppRuntime(RuntimeArchitecture architecture) {
  const WCHAR* path = architecture == RuntimeArchitecture::X64
                          ? QOR_W("SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64")
                          : QOR_W("SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x86");
  VisualCppRuntime runtime;
  Read<qor::ScopedRegKey> key;
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    key = OpenKeyForReading(HKEY_LOCAL_MACHINE, path, KEY_READ | view);
    // Only a key that is not there sends the reader to the other view.
    if (key.HasValue() || !IsAbsent(key.failure)) break;
  }
  if (!key.HasValue()) {
    const bool absent = IsAbsent(key.failure);
    runtime.installed = absent ? Read<bool>(false) : Read<bool>(key.failure);
    runtime.version = absent ? kNotInstalled : key.failure;
    runtime.versionText = runtime.version.failure;
    return runtime;
  }
  Read<std::uint32_t> installed = ReadDword(key->Get(), QOR_W("Installed"));
  if (!installed.HasValue()) {
    runtime.installed = installed.failure;
    runtime.version = installed.failure;
    runtime.versionText = installed.failure;
    return runtime;
  }
  runtime.installed = *installed == 1;
  if (*installed != 1) {
    runtime.version = kNotInstalled;
    runtime.versionText = kNotInstalled;
    return runtime;
  }
  runtime.version = ReadVersionNumber(key->Get());
  runtime.versionText = ReadText(key->Get(), QOR_W("Version"));
  return runtime;
}

}  // namespace inventory
