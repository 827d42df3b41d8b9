#include "tests/wine/video_machine_wine.h"

namespace winetest {

const wchar_t* const kDeviceMap = L"HARDWARE\\DEVICEMAP\\VIDEO";
const wchar_t* const kDevice = L"\\Device\\Video0";

std::optional<Bytes> ReadValue(const std::wstring& key, const wchar_t* name) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD size = 0;
  std::optional<Bytes> value;
  if (RegQueryValueExW(handle, name, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
    Bytes data(size);
    if (RegQueryValueExW(handle, name, nullptr, nullptr, data.data(), &size) == ERROR_SUCCESS) {
      data.resize(size);
      value = data;
    }
  }
  RegCloseKey(handle);
  return value;
}

Bytes Utf16(const std::wstring& text) {
  const BYTE* start = reinterpret_cast<const BYTE*>(text.c_str());
  return Bytes(start, start + (text.size() + 1) * sizeof(wchar_t));
}

std::wstring WineDevicePath() {
  HDC screen = GetDC(nullptr);
  GetDeviceCaps(screen, HORZRES);
  ReleaseDC(nullptr, screen);
  std::optional<Bytes> device = ReadValue(kDeviceMap, kDevice);
  if (!device || device->size() < 2) return L"";
  device->push_back(0);
  device->push_back(0);
  return std::wstring(reinterpret_cast<const wchar_t*>(device->data()));
}

std::wstring AdapterKeyOf(const std::wstring& device) { return device.substr(18); }
std::wstring ServiceKeyOf(const std::wstring& device) { return device.substr(18, device.size() - 25); }

ScopedKey::ScopedKey(std::wstring path) : _Path(std::move(path)) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, _Path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  _Existed = true;
  for (DWORD index = 0;; ++index) {
    wchar_t name[512];
    DWORD nameChars = 512;
    BYTE data[4096];
    DWORD type = 0;
    DWORD size = sizeof(data);
    if (RegEnumValueW(key, index, name, &nameChars, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    _Values.push_back({name, type, Bytes(data, data + size)});
  }
  RegCloseKey(key);
}

ScopedKey::~ScopedKey() {
  Remove();
  for (const auto& value : _Values) SetValue(_Path, value.name.c_str(), value.type, value.data);
}

void ScopedKey::Remove() {
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, _Path.c_str());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, _Path.c_str());
}

bool ScopedKey::SetValue(const std::wstring& path, const wchar_t* name, DWORD type, const Bytes& data) {
  bool isVolatile =
      path.compare(0, 9, L"HARDWARE\\") == 0 || path.find(L"\\Control\\Video\\") != std::wstring::npos;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr,
                      isVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return false;
  LSTATUS status = RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

MessageBoxCloser::MessageBoxCloser() : _Thread([this] { Run(); }) {}

MessageBoxCloser::~MessageBoxCloser() {
  _Stop = true;
  _Thread.join();
}

void MessageBoxCloser::Run() {
  for (int attempt = 0; attempt < 400 && !_Stop; ++attempt) {
    HWND box = FindWindowW(L"#32770", nullptr);
    DWORD process = 0;
    if (box != nullptr && GetWindowThreadProcessId(box, &process) && process == GetCurrentProcessId()) {
      wchar_t buffer[1024] = {};
      GetWindowTextW(box, buffer, 1024);
      caption = buffer;
      EnumChildWindows(box, &MessageBoxCloser::TakeText, reinterpret_cast<LPARAM>(this));
      _Seen = true;
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      return;
    }
    Sleep(25);
  }
}

// The message is the one static control with text; the icon's has none.
BOOL CALLBACK MessageBoxCloser::TakeText(HWND child, LPARAM self) {
  wchar_t name[32] = {};
  wchar_t buffer[1024] = {};
  GetClassNameW(child, name, 32);
  GetWindowTextW(child, buffer, 1024);
  if (std::wstring(name) == L"Static" && buffer[0] != 0)
    reinterpret_cast<MessageBoxCloser*>(self)->text = buffer;
  return TRUE;
}

}  // namespace winetest
