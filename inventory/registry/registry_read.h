// Registry values as facts of the inventory: read whole and within their bounds, of the type the
// fact needs, or missing with the reason. A value of the wrong type or size, or an empty text, is
// an answer the fact cannot use, never a fault.
#pragma once

#include <cstdint>
#include <string>

#include "inventory/common/read.h"
#include "platform/registry_value.h"
#include "platform/scoped_reg_key.h"

namespace inventory {

// What a failed registry call means for a fact: nothing there (ERROR_FILE_NOT_FOUND) reads as "not
// on this system", any other status as the call's failure.
Failure RegistryFailure(const char* call, LSTATUS status);

// Whether a failure says the value or key is simply not there.
inline bool IsAbsent(const Failure& failure) { return failure.call == nullptr && failure.reason == nullptr; }

// Opens root\path for reading; the failure when it cannot be opened.
Read<qor::ScopedRegKey> OpenKeyForReading(HKEY root, const WCHAR* path, REGSAM access = KEY_READ);

// The value whole, with its type.
Read<qor::RegistryData> ReadValue(HKEY key, const WCHAR* name);

// A REG_SZ (or REG_EXPAND_SZ, unexpanded) up to its first NUL or its end.
Read<std::u16string> ReadText(HKEY key, const WCHAR* name);

// A REG_DWORD of exactly four bytes.
Read<std::uint32_t> ReadDword(HKEY key, const WCHAR* name);

}  // namespace inventory
