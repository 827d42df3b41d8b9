// QORGetProcessorsInfo: the processor's name and the number of logical processors.
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/registry_value.h"
#include "platform/scoped_reg_key.h"
#include "platform/text.h"

namespace {
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(" \t") + 1);  // npos + 1 is 0: a text of blanks goes whole
  text.erase(0, text.find_first_not_of(" \t"));
  return text;
}

std::string ProcessorName() {
  qor::ScopedRegKey key;
  if (qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")) !=
      ERROR_SUCCESS)
    return {};
  std::optional<qor::RegistryData> data =
      qor::ReadWholeRegistryValue(key.Get(), QOR_W("ProcessorNameString"));
  if (!data) return {};
  return Trimmed(qor::NarrowTextFromBytes(data->bytes.data(), data->bytes.size()));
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
