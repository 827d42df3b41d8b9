// CheckDLL: each reference DLL of the system directory against its minimum version, or, for a
// DLL without version resource, against its minimum file date.
#include <memory>
#include <string>

#include "QORDumpConfig.h"
#include "QORToken.h"
#include "core/system_file.h"
#include "core/version_data.h"

namespace {

constexpr long long kOneDay = 86400;

// A half of the minimum version; none when one of its two fields does not convert, which sets
// no requirement for that half.
using Half = std::optional<DWORD>;

struct MinimumVersion {
  Half high;
  Half low;
};

// "6.00.8267.0" gives the high half 6 << 16 plus 00 and the low half 8267 << 16 plus 0. The
// arithmetic is unsigned 32-bit, so a field of 32768 or more keeps its place in the order; a
// second field above 65535 carries into the upper 16 bits.
MinimumVersion ParseDLLVersion(const QORUnicodeString& text) {
  auto tokens = std::make_unique<QORToken>(text);
  std::optional<long> fields[4];
  for (auto& field : fields) {
    long number = 0;
    if (tokens->GetNextToken(".").ConvertToNum(&number, "%d")) field = number;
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
        record->_Status = VersionStatus(ParseDLLVersion(record->_MinVersion), versionMS, versionLS);
        record->_FoundVersion = qor::DottedVersion(versionMS, versionLS).c_str();
      }
      continue;
    }

    // A minimum date that does not convert sets no date requirement.
    long date = 0;
    std::optional<long long> minimum;
    if (QORUnicodeString(minDate.c_str()).ConvertToNum(&date, "%d")) minimum = date;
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
