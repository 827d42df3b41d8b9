#include "probe_names.h"

#include <algorithm>
#include <cctype>

#include "text.h"

namespace dumpconfig {

namespace {
// Names the system takes for devices, whatever extension follows.
bool IsDeviceName(std::string_view name) {
  std::string stem(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (stem == device) return true;
  return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}
}  // namespace

std::string ProbeNameProblem(std::string_view name, std::string& latin1) {
  if (name.empty()) return "the name is empty";
  if (name.find_first_not_of(' ') == std::string_view::npos) return "the name is blank";
  if (name.find_first_of("\\/:") != std::string_view::npos)
    return "a name of the system directory holds no \\, / or :";
  if (name == "." || name == "..") return "the name is . or .., not a file";
  if (name.find_first_of("*?\"<>|") != std::string_view::npos) return "the name holds a wildcard or * ? \" < > |";
  if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "the name holds a control character";
  if (name.back() == ' ' || name.back() == '.') return "the name ends in a blank or a dot, which the system drops";
  if (IsDeviceName(name)) return "the name is that of a device";
  std::optional<std::string> narrow = Utf8ToLatin1(name);
  if (!narrow) return "the name holds characters the module's 8-bit text cannot carry";
  if (narrow->size() > 255) return "the name is longer than 255 characters";
  latin1 = *narrow;
  return {};
}

}  // namespace dumpconfig
