#include "tools/dumpconfig/facts/probe_names.h"

#include <algorithm>
#include <cstdio>

#include "QORSystemInfo.h"
#include "tools/dumpconfig/text/device_names.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// The module puts the system directory and "\" before a name and takes paths up to this long.
constexpr std::size_t kMaxPath = 255;

std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof(text), "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string Utf8Of(char32_t c) { return EncodeUtf8(std::u32string(1, c)); }

// The upper case of a letter of Latin-1 that has one there (not y with diaeresis, whose upper
// case is beyond it, nor the division sign).
char32_t Upper(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

}  // namespace

std::string ProbeNameProblem(std::string_view name, std::string& latin1) {
  if (name.empty()) return "the name is empty; give a file of the system directory, such as msvcrt.dll";
  std::optional<std::u32string> text = DecodeUtf8(name);
  if (!text) return "the name is not UTF-8 text";
  if (text->find_first_not_of(U' ') == std::u32string::npos) return "the name is blank";
  if (*text == U"." || *text == U"..") return "\".\" and \"..\" name directories, not files";
  for (char32_t c : *text) {
    if (c == U'\\' || c == U'/' || c == U':')
      return "a name with \"\\\", \"/\" or \":\" is a path; give the name of a file of the system "
             "directory alone";
    if (c < 0x20 || c == 0x7F) return "the name holds the control character " + CodePoint(c);
    if (std::u32string_view(U"<>\"|?*").find(c) != std::u32string_view::npos)
      return "no file name holds the character " + Utf8Of(c);
    if (c > 0xFF)
      return "the module takes 8-bit names, which cannot carry " + Utf8Of(c) + " (" + CodePoint(c) + ")";
  }
  if (text->back() == U' ' || text->back() == U'.')
    return "the name ends in a blank or a dot, which the system drops, naming another file";
  if (std::u32string device = DeviceName(*text); !device.empty())
    return "the system takes " + EncodeUtf8(device) + " for a device, not a file";
  if (text->size() > kMaxPath) return "the name is longer than " + std::to_string(kMaxPath) + " characters";
  latin1.clear();
  for (char32_t c : *text) latin1.push_back(static_cast<char>(c));  // every one is below 0x100 by now
  return {};
}

bool SameFileName(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const std::optional<std::u32string> left = DecodeUtf8(a), right = DecodeUtf8(b);
  if (!left || !right || left->size() != right->size()) return false;
  for (std::size_t at = 0; at < left->size(); ++at)
    if (Upper((*left)[at]) != Upper((*right)[at])) return false;
  return true;
}

std::string FindProbes(std::vector<Probe>& probes) {
  if (probes.empty()) return {};  // the system directory is not asked for nothing
  char directory[kMaxPath + 1];
  const bool known = QORGetSystemDirectory(directory, sizeof(directory)) == 0;
  const std::string prefix = std::string(directory) + "\\";
  QORFileInfo record{};
  for (Probe& probe : probes) {
    probe.found = false;
    if (!known) continue;
    if (prefix.size() + probe.latin1.size() > kMaxPath)
      return ProbeError(probe, "with the system directory before it the path is longer than the " +
                                   std::to_string(kMaxPath) + " characters the module takes");
    if (QORGetFileInfo((prefix + probe.latin1).c_str(), &record) != 0) continue;
    if ((record.Attributes & QORFileAttributeDirectory) != 0)
      return ProbeError(probe, "the system directory holds a directory of that name, not a file");
    probe.found = true;
  }
  return {};
}

std::string ProbeError(const Probe& probe, const std::string& problem) {
  return probe.origin + " " + Quoted(probe.name) + ": " + problem;
}

}  // namespace dumpconfig
