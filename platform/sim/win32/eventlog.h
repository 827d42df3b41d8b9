// The Event Log: an event source registered, events reported through it, the source let go.
#pragma once

#include "platform/sim/win32/types.h"

using PSID = void*;

#define EVENTLOG_SUCCESS 0x0000
#define EVENTLOG_ERROR_TYPE 0x0001
#define EVENTLOG_WARNING_TYPE 0x0002
#define EVENTLOG_INFORMATION_TYPE 0x0004

HANDLE WINAPI RegisterEventSourceW(LPCWSTR serverName, LPCWSTR sourceName);
BOOL WINAPI ReportEventW(HANDLE eventLog, WORD type, WORD category, DWORD eventId, PSID userSid, WORD strings,
                         DWORD dataSize, LPCWSTR* texts, LPVOID rawData);
BOOL WINAPI DeregisterEventSource(HANDLE eventLog);
