// The NetBIOS path of the adapter enumeration: at most one hardware address, from the LANAs.
#pragma once

#include "QORListValQORUnicodeString.h"

namespace qor {

// Loads netapi32 for the calls and gives it back before returning; without it (or without its
// Netbios entry) the outcome is that of a failed enumeration. Resets each LANA and asks for its
// adapter's status. Every LANA visited overwrites the status (one of
// QORNetworkCheck::NetbiosStatuses), except one whose address text (lower case) repeats the text
// accepted last. The first accepted address goes into `addresses`, with an empty description
// beside it, and only while that list is empty.
void RunNetbiosFallback(int& status, QORListValQORUnicodeString& addresses,
                        QORListValQORUnicodeString& descriptions);

}  // namespace qor
