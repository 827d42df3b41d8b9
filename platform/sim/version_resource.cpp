// Version resources of the simulated files: their layout in bytes and the lookup of a value.
#include <cstdio>
#include <cstring>

#include "platform/sim/files.h"
#include "platform/sim/registry.h"
#include "platform/sim/win32/files.h"

namespace sim {

namespace {

constexpr WORD kBinary = 0;
constexpr WORD kText = 1;

void PutWord(Bytes& bytes, std::size_t at, WORD value) {
  bytes[at] = static_cast<BYTE>(value);
  bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

void Align(Bytes& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

// One block: header, key, value and children, each child starting on a 4-byte boundary.
Bytes Block(std::u16string_view key, WORD type, const Bytes& value, WORD valueLength,
            const std::vector<Bytes>& children) {
  Bytes bytes(6, 0);
  Bytes name = Utf16Bytes(key);
  bytes.insert(bytes.end(), name.begin(), name.end());
  Align(bytes);
  bytes.insert(bytes.end(), value.begin(), value.end());
  for (const Bytes& child : children) {
    Align(bytes);
    bytes.insert(bytes.end(), child.begin(), child.end());
  }
  PutWord(bytes, 0, static_cast<WORD>(bytes.size()));
  PutWord(bytes, 2, valueLength);
  PutWord(bytes, 4, type);
  return bytes;
}

Bytes FixedInfoBytes(const FixedFileInfo& fixed) {
  VS_FIXEDFILEINFO info{};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwStrucVersion = VS_FFI_STRUCVERSION;
  info.dwFileVersionMS = fixed.fileVersionMS;
  info.dwFileVersionLS = fixed.fileVersionLS;
  info.dwProductVersionMS = fixed.productVersionMS;
  info.dwProductVersionLS = fixed.productVersionLS;
  info.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  info.dwFileOS = VOS_NT_WINDOWS32;
  info.dwFileType = VFT_DLL;
  Bytes bytes(sizeof(info));
  std::memcpy(bytes.data(), &info, sizeof(info));
  return bytes;
}

WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

std::size_t AlignUp(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

// A block parsed within [start, start + wLength) of the version data.
struct Parsed {
  std::u16string key;
  std::size_t valueAt = 0;
  std::size_t valueBytes = 0;
  std::size_t childrenAt = 0;
  std::size_t end = 0;
  WORD valueLength = 0;
  WORD type = 0;
};

bool Parse(const BYTE* block, std::size_t start, std::size_t limit, Parsed* parsed) {
  if (start + 6 > limit) return false;
  std::size_t length = ReadWord(block + start);
  if (length < 6 || start + length > limit) return false;
  parsed->end = start + length;
  parsed->valueLength = ReadWord(block + start + 2);
  parsed->type = ReadWord(block + start + 4);
  parsed->key.clear();
  std::size_t at = start + 6;
  for (;; at += 2) {
    if (at + 2 > parsed->end) return false;
    char16_t unit = ReadWord(block + at);
    if (unit == 0) break;
    parsed->key.push_back(unit);
  }
  // The value starts on the next 4-byte boundary, and its stated length is answered as it is:
  // either may run past the block, which then has no room for children.
  parsed->valueAt = AlignUp(at + 2);
  parsed->valueBytes = parsed->type == kText ? parsed->valueLength * 2u : parsed->valueLength;
  parsed->childrenAt = AlignUp(parsed->valueAt + parsed->valueBytes);
  return true;
}

}  // namespace

VersionResource VersionResource::Make(WORD a, WORD b, WORD c, WORD d, WORD language, WORD codePage,
                                      std::u16string productVersion, std::u16string fileVersion) {
  VersionResource resource;
  resource.fixed = FixedFileInfo{static_cast<DWORD>(a) << 16 | b, static_cast<DWORD>(c) << 16 | d,
                                 static_cast<DWORD>(a) << 16 | b, static_cast<DWORD>(c) << 16 | d};
  resource.AddTranslation(language, codePage);
  char key[9];
  std::snprintf(key, sizeof(key), "%04X%04X", language, codePage);
  resource.SetString(Widen(key), u"ProductVersion", productVersion);
  resource.SetString(Widen(key), u"FileVersion", fileVersion);
  return resource;
}

void VersionResource::AddTranslation(WORD language, WORD codePage) {
  for (WORD word : {language, codePage}) {
    translations.push_back(static_cast<BYTE>(word));
    translations.push_back(static_cast<BYTE>(word >> 8));
  }
}

void VersionResource::SetString(std::u16string_view key, std::u16string_view name, std::u16string_view text,
                                bool terminated) {
  if (VersionString* string = FindString(key, name)) {
    *string = VersionString{string->name, std::u16string(text), terminated, std::nullopt};
    return;
  }
  StringTable* table = nullptr;
  for (auto& existing : stringTables)
    if (SameName(existing.key, key)) table = &existing;
  if (table == nullptr) table = &stringTables.emplace_back(StringTable{std::u16string(key), {}});
  table->strings.push_back(
      VersionString{std::u16string(name), std::u16string(text), terminated, std::nullopt});
}

VersionString* VersionResource::FindString(std::u16string_view key, std::u16string_view name) {
  for (auto& table : stringTables)
    if (SameName(table.key, key))
      for (auto& string : table.strings)
        if (SameName(string.name, name)) return &string;
  return nullptr;
}

Bytes Serialize(const VersionResource& resource) {
  if (resource.image) return *resource.image;
  std::vector<Bytes> children;
  if (!resource.stringTables.empty()) {
    std::vector<Bytes> tables;
    for (const StringTable& table : resource.stringTables) {
      std::vector<Bytes> strings;
      for (const VersionString& string : table.strings) {
        Bytes value = Utf16Bytes(string.text, string.terminated);
        WORD units = string.statedUnits.value_or(static_cast<WORD>(value.size() / 2));
        strings.push_back(Block(string.name, kText, value, units, {}));
      }
      tables.push_back(Block(table.key, kText, {}, 0, strings));
    }
    children.push_back(Block(u"StringFileInfo", kText, {}, 0, tables));
  }
  if (!resource.translations.empty()) {
    Bytes var = Block(u"Translation", kBinary, resource.translations,
                      static_cast<WORD>(resource.translations.size()), {});
    children.push_back(Block(u"VarFileInfo", kText, {}, 0, {var}));
  }
  Bytes fixed = resource.fixed ? FixedInfoBytes(*resource.fixed) : Bytes{};
  return Block(u"VS_VERSION_INFO", kBinary, fixed, static_cast<WORD>(fixed.size()), children);
}

bool FindVersionValue(const BYTE* block, std::size_t limit, std::u16string_view path, VersionValue* value) {
  if (block == nullptr) return false;
  Parsed current;
  if (!Parse(block, 0, limit, &current)) return false;
  for (const std::u16string& name : SplitPath(path)) {
    bool found = false;
    for (std::size_t at = current.childrenAt; at < current.end && !found;) {
      Parsed child;
      if (!Parse(block, at, current.end, &child)) return false;
      if (SameName(child.key, name)) {
        current = child;
        found = true;
      }
      at = AlignUp(child.end);
    }
    if (!found) return false;
  }
  value->data = block + current.valueAt;
  value->length = current.valueLength;
  value->text = current.type == kText;
  return true;
}

}  // namespace sim
