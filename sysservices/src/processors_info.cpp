// QORGetProcessorsInfo: the processor's name and the number of logical processors.
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/scoped_reg_key.h"
#include "registry_value.h"
#include "utf16.h"

namespace {
std::string Trimmed(std::string text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string ProcessorName() {
  qor::ScopedRegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")) !=
      ERROR_SUCCESS)
    return {};
  qx0base::RegistryData data;
  if (!qx0base::ReadRegistryValue(key.Get(), QOR_W("ProcessorNameString"), &data)) return {};
  return Trimmed(qx0base::Narrow(qx0base::TextFromBytes(data.bytes.data(), data.bytes.size())));
}
}  // namespace

int QORGetProcessorsInfo(char* description, int size, int* count) {
  std::string name = ProcessorName();
  if (!qx0base::CopyText(name, description, size)) return -1;
  if (count != nullptr) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    *count = static_cast<int>(system.dwNumberOfProcessors);
  }
  return name.empty() ? -1 : 0;
}
