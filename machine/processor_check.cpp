// The processor check: vendor and processor level against a Pentium II reference.
#include <cstdio>
#include <cstring>
#include <string>

#include "QORDumpConfig.h"
#include "QORRegistry.h"
#include "machine/buffer_text.h"
#include "platform/win32.h"

namespace {

constexpr char kReferenceText[] = "Intel Pentium II Family, GenuineIntel";
constexpr char kProcessorKey[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr char kIntelVendor[] = "GenuineIntel";  // compared with its terminator, 13 bytes

std::size_t Capacity(int size) { return size > 0 ? static_cast<std::size_t>(size) : 0; }

// Copies the text and zero-fills the rest of the buffer; a text of `size` bytes or more is cut
// to exactly `size` bytes and is then not terminated.
void BoundedCopy(const std::string& text, char* buffer, int size) {
  std::size_t capacity = Capacity(size);
  std::size_t length = std::min(text.size(), capacity);
  std::memcpy(buffer, text.data(), length);
  std::memset(buffer + length, 0, capacity - length);
}

struct LevelDescription {
  std::string text;
  QORProcessorCheck::Status verdict;
};

// Model and stepping are signed ints taken from logical shifts of the unsigned revision.
LevelDescription DescribeLevel(WORD level, WORD revision) {
  const unsigned bits = revision;
  const char* format = "Intel Pentium  Family Model %-d  Stepping %-d";
  int model = static_cast<int>(bits >> 8);
  int stepping = static_cast<int>(bits & 0xFF);
  QORProcessorCheck::Status verdict = QORProcessorCheck::NotReference;
  switch (level) {
    case 3:
      format = "Intel 80386 Model %-d  Stepping %-d";
      model = static_cast<int>(bits >> 4) - 10;
      stepping = static_cast<int>(bits);
      break;
    case 4:
      format = "Intel 80486 Model %-d  Stepping %-d";
      model = static_cast<int>(bits >> 4) - 10;
      break;
    case 5:
      format = "Intel Pentium Model %-d  Stepping %-d";
      break;
    default:
      verdict = QORProcessorCheck::Reference;
      break;
  }
  char text[256];
  std::snprintf(text, sizeof(text), format, model, stepping);
  return {text, verdict};
}

// "identifier, vendor" replaces the level description as far as it fits with its terminator:
// both, the identifier alone, or nothing.
void DescribeByIdentifier(const std::string& identifier, const std::string& vendor, char* description,
                          int size) {
  std::size_t capacity = Capacity(size);
  if (identifier.size() + 1 > capacity) return;
  std::string text = identifier;
  if (identifier.size() + 2 + vendor.size() + 1 <= capacity) text += ", " + vendor;
  std::memcpy(description, text.c_str(), text.size() + 1);
}

}  // namespace

int QORDumpConfig::IsProcessorOK(char* description, int descriptionSize, char* reference, int referenceSize) {
  // The reference text is written before the machine is asked anything, whatever the verdict.
  if (description != nullptr && reference != nullptr) BoundedCopy(kReferenceText, reference, referenceSize);

  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  if (system.wProcessorArchitecture != PROCESSOR_ARCHITECTURE_INTEL) return QORProcessorCheck::NotReference;

  LevelDescription level = DescribeLevel(system.wProcessorLevel, system.wProcessorRevision);
  if (description != nullptr) BoundedCopy(level.text, description, descriptionSize);

  QORRegistry processor(HKEY_LOCAL_MACHINE, kProcessorKey);
  char vendor[1024] = {};
  if (processor.GetValueEx("VendorIdentifier", vendor, sizeof(vendor)) == 0)
    return QORProcessorCheck::VendorUnreadable;
  if (std::memcmp(vendor, kIntelVendor, sizeof(kIntelVendor)) == 0) return level.verdict;

  // A missing identifier reads as empty.
  char identifier[1024] = {};
  processor.GetValueEx("Identifier", identifier, sizeof(identifier));
  if (description != nullptr)
    DescribeByIdentifier(qor::TextIn(identifier), qor::TextIn(vendor), description, descriptionSize);
  return QORProcessorCheck::NotReference;
}
