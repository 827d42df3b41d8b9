// verify_trust FILE...: prints, a line per file, what WinVerifyTrust makes of its Authenticode
// signature ("0x00000000 FILE" when it is intact and trusted), for the package check to tell
// unsigned, signed and tampered files apart. Exit status: 0, or 2 without a file.
#include <windows.h>
// After windows.h, which they build on.
#include <softpub.h>
#include <wintrust.h>

#include <cstdio>
#include <cwchar>

namespace {

LONG TrustOf(const wchar_t* path) {
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path;
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  // Offline: whether the file is as it was signed, not whether a server still vouches for it.
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  // The state the verification kept is released whatever it found.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: verify_trust FILE...\n", stderr);
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    std::wprintf(L"0x%08lx %ls\n", static_cast<unsigned long>(TrustOf(argv[i])), argv[i]);
  }
  return 0;
}
