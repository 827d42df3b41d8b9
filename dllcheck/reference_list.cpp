// BuildDLLlist and GetNbDLL: the runtime DLLs that must be present, each with its minimum
// version and minimum file date.
#include "QORDumpConfig.h"

namespace {
// Name, minimum version and minimum date (seconds since 1970 UTC), each followed by one space.
constexpr const char* kReferenceEntries[] = {
    "mfc42u.dll 6.00.8267.0 873228520 ", "msvcp60.dll 6.00.8168.0 0 ",  "Msvcrt.dll 6.00.8397.0 878591432 ",
    "psapi.dll 5.00.2134.1 0 ",          "Oleaut32.dll 2.40.4522.0 0 ",
};
// A stream catches what goes wrong as it writes or reads and only marks itself bad. Running out
// of memory must surface as std::bad_alloc instead, not as a list cut short that reads as
// complete.
std::unique_ptr<std::stringstream> NewList() {
  auto list = std::make_unique<std::stringstream>();
  list->exceptions(std::ios::badbit);
  return list;
}
}  // namespace

int QORDumpConfig::BuildDLLlist() {
  std::stringstream& list = _DllList.Reset();
  int entries = 0;
  for (const char* entry : kReferenceEntries) {
    list << entry;
    ++entries;
  }
  _NbDLL = entries;
  return entries;
}

int QORDumpConfig::GetNbDLL() { return _NbDLL; }

QORDLLList::QORDLLList(const QORDLLList& other) : _Stream(NewList()) {
  if (other._Stream == nullptr) return;
  std::streampos position = other._Stream->tellg();
  if (position == std::streampos(-1)) return;  // the read failed at the end: nothing left
  *_Stream << other._Stream->str().substr(static_cast<std::size_t>(position));
}

QORDLLList& QORDLLList::operator=(const QORDLLList& other) {
  if (this != &other) _Stream = QORDLLList(other)._Stream;  // gives up the old list
  return *this;
}

std::stringstream& QORDLLList::Reset() {
  _Stream = NewList();
  return *_Stream;
}
