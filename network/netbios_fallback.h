// The NetBIOS path of the adapter enumeration: at most one hardware address, from the LANAs.
#pragma once

#include "QORListValQORUnicodeString.h"

namespace qor {

// Statuses the fallback writes.
constexpr int kNetbiosNoLana = 1;  // the enumeration failed or listed no LANA
constexpr int kNetbiosOtherAdapter = 1;
constexpr int kNetbiosEthernet = 254;
constexpr int kNetbiosTokenRing = 255;
constexpr int kNetbiosResetFailed = -2;
constexpr int kNetbiosStatusFailed = -3;

// Loads netapi32 for the calls and gives it back before returning; without it (or without its
// Netbios entry) the outcome is that of a failed enumeration. Resets each LANA and asks for its
// adapter's status. Every LANA visited overwrites the status,
// except one whose address text (lower case) repeats the text accepted last. The first accepted
// address goes into `addresses`, with an empty description beside it, and only while that
// list is empty.
void RunNetbiosFallback(int& status, QORListValQORUnicodeString& addresses,
                        QORListValQORUnicodeString& descriptions);

}  // namespace qor
