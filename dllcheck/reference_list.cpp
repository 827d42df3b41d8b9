// BuildDLLlist and GetNbDLL: the runtime DLLs that must be present, each with its minimum
// version and minimum file date.
#include "dllcheck/reference_list.h"

#include "QORDumpConfig.h"

namespace {
// Name, minimum version and minimum date (seconds since 1970 UTC), each followed by one space.
constexpr const char* kReferenceEntries[] = {
    "mfc42u.dll 6.00.8267.0 873228520 ", "msvcp60.dll 6.00.8168.0 0 ",  "Msvcrt.dll 6.00.8397.0 878591432 ",
    "psapi.dll 5.00.2134.1 0 ",          "Oleaut32.dll 2.40.4522.0 0 ",
};
}  // namespace

int QORDumpConfig::BuildDLLlist() {
  _DllList = std::make_unique<std::stringstream>();
  int entries = 0;
  for (const char* entry : kReferenceEntries) {
    *_DllList << entry;
    ++entries;
  }
  _NbDLL = entries;
  return entries;
}

int QORDumpConfig::GetNbDLL() { return _NbDLL; }

namespace qor {

std::unique_ptr<std::stringstream> CopyUnreadEntries(std::stringstream* source) {
  auto copy = std::make_unique<std::stringstream>();
  if (source == nullptr) return copy;
  std::streampos position = source->tellg();
  if (position == std::streampos(-1)) return copy;  // the read failed at the end: nothing left
  *copy << source->str().substr(static_cast<std::size_t>(position));
  return copy;
}

}  // namespace qor
