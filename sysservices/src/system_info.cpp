// QORGetSystemInfo: the machine's names and its processor figures.
#include <cstring>
#include <string>

#include "QORSystemInfo.h"
#include "bounded_text.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {
// The computer name of one format, or empty when it cannot be read. A name is asked for once
// into room for any the record can hold, and again only when it is longer.
std::string ComputerName(COMPUTER_NAME_FORMAT format) {
  WCHAR text[sizeof(QORSystemInfo::HostName)];
  DWORD chars = sizeof(text) / sizeof(text[0]);
  if (GetComputerNameExW(format, text, &chars))
    return qor::Narrow(std::u16string_view(qor::AsUtf16(text), chars));
  if (GetLastError() != ERROR_MORE_DATA || chars == 0) return {};
  std::u16string name(chars, u'\0');
  if (!GetComputerNameExW(format, reinterpret_cast<WCHAR*>(&name[0]), &chars)) return {};
  name.resize(chars);
  return qor::Narrow(name);
}
}  // namespace

int QORGetSystemInfo(QORSystemInfo* info) {
  if (info == nullptr) return -1;
  std::memset(info, 0, sizeof(*info));
  std::string host = ComputerName(ComputerNameDnsHostname);
  qx0base::CopyText(host, info->HostName, sizeof(info->HostName));
  qx0base::CopyText(ComputerName(ComputerNameDnsDomain), info->DomainName, sizeof(info->DomainName));
  qx0base::CopyText(ComputerName(ComputerNameNetBIOS), info->NetBIOSName, sizeof(info->NetBIOSName));

  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  info->ProcessorArchitecture = system.wProcessorArchitecture;
  info->ProcessorCount = static_cast<int>(system.dwNumberOfProcessors);
  info->ProcessorLevel = system.wProcessorLevel;
  info->ProcessorRevision = system.wProcessorRevision;
  info->PageSize = static_cast<int>(system.dwPageSize);
  return host.empty() ? -1 : 0;
}
