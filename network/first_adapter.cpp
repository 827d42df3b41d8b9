// CheckNetworkAdapter: the status and first address of the whole adapter enumeration.
#include "QORDumpConfig.h"

void QORDumpConfig::CheckNetworkAdapter(int& status, QORUnicodeString& address) {
  QORRawCollint unused(0);
  QORListValQORUnicodeString addresses;
  QORListValQORUnicodeString descriptions;
  int found = QORNetworkCheck::NoNewAddress;
  CheckNetworkAdapterEx(found, unused, addresses, descriptions);
  status = found;
  // With no address found the caller's string is left as it was.
  if (addresses.Size() > 0) address = addresses[1];
}
