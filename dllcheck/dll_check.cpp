// CheckDLL: each reference DLL of the system directory against its minimum version, or, for a
// DLL without version resource, against its minimum file date.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "QORDumpConfig.h"
#include "core/system_file.h"
#include "core/version_data.h"
#include "platform/text.h"

namespace {

constexpr long long kOneDay = 86400;

// A half of the minimum version; none when one of its two fields does not convert, which sets
// no requirement for that half.
using Half = std::optional<DWORD>;

struct MinimumVersion {
  Half high;
  Half low;
};

// "6.00.8267.0" gives the high half 6 << 16 plus 00 and the low half 8267 << 16 plus 0. A field
// is the text after any run of dots up to the next dot, read whole as an int; once the text is
// used up a field is empty and does not convert. The arithmetic is unsigned 32-bit, so a field of
// 32768 or more keeps its place in the order; a second field above 65535 carries into the upper
// 16 bits.
MinimumVersion ParseDLLVersion(std::string_view text) {
  std::optional<long> fields[4];
  std::size_t at = 0;
  for (auto& field : fields) {
    at = std::min(text.find_first_not_of('.', at), text.size());
    const std::size_t end = std::min(text.find('.', at), text.size());
    field = qor::WholeDecimal(std::string(text.substr(at, end - at)).c_str(), true);
    at = end;
  }
  auto half = [](const std::optional<long>& upper, const std::optional<long>& lower) -> Half {
    if (!upper || !lower) return std::nullopt;
    return (static_cast<DWORD>(*upper) << 16) + static_cast<DWORD>(*lower);
  };
  return MinimumVersion{half(fields[0], fields[1]), half(fields[2], fields[3])};
}

// The high half (major and minor) decides first; the low half (build and revision) only when
// the high halves are equal.
QORDLLCheck::Status VersionStatus(const MinimumVersion& minimum, DWORD versionMS, DWORD versionLS) {
  if (minimum.high && *minimum.high > versionMS) return QORDLLCheck::MajorOrMinorTooOld;
  if (minimum.high && *minimum.high == versionMS && minimum.low && *minimum.low > versionLS)
    return QORDLLCheck::BuildTooOld;
  return QORDLLCheck::Meets;
}

// The next white-space-delimited word, empty once the text is used up: what `list >> word`
// reads, taken from the stream's buffer without the formatted-input machinery around it. The
// read position advances just as far, so a copy of the object still gets the unread rest.
std::string NextWord(std::istream& list) {
  auto isSpace = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::streambuf& text = *list.rdbuf();
  int c = text.sgetc();
  while (c != std::char_traits<char>::eof() && isSpace(c)) c = text.snextc();
  std::string word;
  while (c != std::char_traits<char>::eof() && !isSpace(c)) {
    word.push_back(static_cast<char>(c));
    c = text.snextc();
  }
  return word;
}

}  // namespace

void QORDumpConfig::CheckDLL(CheckDLLStatus* statuses[]) {
  const qor::SystemDirectory directory;
  std::stringstream& list = *_DllList.Get();
  for (int j = 0; j < _NbDLL; ++j) {
    CheckDLLStatus* record = statuses[j];
    // All three words are read for every entry, so later records stay matched to later entries.
    const std::string name = NextWord(list);
    const std::string minVersion = NextWord(list);
    const std::string minDate = NextWord(list);
    if (name.empty()) continue;
    if (record != nullptr) {
      record->_DLLName = name.c_str();
      record->_MinVersion = minVersion.c_str();
      record->_MinDate = minDate.c_str();
    }

    // No system directory, or a path too long: the DLL counts as missing.
    std::optional<qor::SystemFilePath> path = directory.PathOf(name);
    if (!path) {
      if (record != nullptr) record->_Status = QORDLLCheck::MissingOrTooEarly;
      continue;
    }
    qor::VersionData data(path->wide);
    if (data.HasResource()) {
      DWORD versionMS = 0;
      DWORD versionLS = 0;
      if (!data.FixedFileVersion(&versionMS, &versionLS)) continue;
      if (record != nullptr) {
        record->_Status = VersionStatus(ParseDLLVersion(minVersion.c_str()), versionMS, versionLS);
        record->_FoundVersion = qor::DottedVersion(versionMS, versionLS).c_str();
      }
      continue;
    }

    // A minimum date that does not convert sets no date requirement.
    std::optional<long long> minimum;
    if (std::optional<long> date = qor::WholeDecimal(minDate.c_str(), true)) minimum = *date;
    std::optional<long long> time = qor::FileTime(*path);
    if (record == nullptr) continue;
    if (!time) {
      record->_Status = QORDLLCheck::MissingOrTooEarly;
      record->_FoundDate = "";  // nothing was found to date
      continue;
    }
    if (minimum && *time + kOneDay < *minimum) record->_Status = QORDLLCheck::MissingOrTooEarly;
    record->_FoundDate = std::to_string(*time + kOneDay).c_str();
  }
}
