// System message texts, formatted text and message boxes.
#pragma once

#include <cstdarg>

#include "platform/sim/win32/types.h"

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define ERROR_MR_MID_NOT_FOUND 317L

DWORD WINAPI FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buffer,
                            DWORD size, va_list* arguments);
// Writes at most 1024 units, terminator included; returns the units written without it.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);

#define MB_OK 0x00000000L
#define MB_ICONERROR 0x00000010L
#define IDOK 1
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT style);
