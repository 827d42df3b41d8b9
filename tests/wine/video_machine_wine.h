// Video machines of the Wine suite: registry keys written or taken away for a test's duration,
// and the closing of the message box the video adapter probe shows.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32.h"

namespace winetest {

extern const wchar_t* const kDeviceMap;
extern const wchar_t* const kDevice;

using Bytes = std::vector<BYTE>;

// A value of a key under HKEY_LOCAL_MACHINE, read whole; none when it cannot be read.
std::optional<Bytes> ReadValue(const std::wstring& key, const wchar_t* name);
// The UTF-16 bytes of a text with its terminator.
Bytes Utf16(const std::wstring& text);

// The kernel path that Wine writes as "\Device\Video0" at every query of the display mode.
std::wstring WineDevicePath();
// The keys the probe derives from a device path: the adapter key without the 18-character
// kernel prefix, the service key without the last 7 characters as well.
std::wstring AdapterKeyOf(const std::wstring& device);
std::wstring ServiceKeyOf(const std::wstring& device);

// A key under HKEY_LOCAL_MACHINE taken away or written for the life of the object, then put
// back as it was: its values are saved, and keys under HARDWARE and the video keys are
// volatile, as Wine's are.
class ScopedKey {
 public:
  explicit ScopedKey(std::wstring path);
  ~ScopedKey();
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  void Remove();
  static bool SetValue(const std::wstring& path, const wchar_t* name, DWORD type, const Bytes& data);

 private:
  struct Value {
    std::wstring name;
    DWORD type;
    Bytes data;
  };
  std::wstring _Path;
  bool _Existed = false;
  std::vector<Value> _Values;
};

// Closes the first message box of this process that appears while it lives, after reading its
// caption and text.
class MessageBoxCloser {
 public:
  MessageBoxCloser();
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  // Valid once Seen() is true.
  std::wstring caption, text;
  bool Seen() const { return _Seen; }

 private:
  void Run();
  static BOOL CALLBACK TakeText(HWND child, LPARAM self);
  std::atomic<bool> _Seen{false};
  std::atomic<bool> _Stop{false};
  std::thread _Thread;
};

}  // namespace winetest
