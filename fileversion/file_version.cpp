// GetVersion: the version texts and fixed file version of one file of the system directory,
// or its file time as ctime text when it has no version resource.
#include <cstdio>
#include <ctime>

#include "QORDumpConfig.h"
#include "core/system_file.h"
#include "core/version_data.h"
#include "platform/text.h"

namespace {

// The sub-block path of one text in the first translation's string table: the language and
// then the code page, each most significant byte first.
void SubBlockPath(const BYTE entry[4], const char* name, char (&path)[80]) {
  std::snprintf(path, sizeof(path), "\\StringFileInfo\\%02X%02X%02X%02X\\%s", entry[1], entry[0], entry[3],
                entry[2], name);
}

QORUnicodeString TranslatedText(const qor::VersionData& data, const char* name) {
  BYTE entry[4];
  if (!data.FirstTranslation(entry)) return QORUnicodeString();
  char path[80];
  SubBlockPath(entry, name, path);
  std::optional<std::string> text = data.Text(path);
  return text ? QORUnicodeString(text->c_str()) : QORUnicodeString();
}

// A time that ctime cannot render (before 1970 on some systems, past year 9999) gives no text.
QORUnicodeString CtimeText(long long seconds) {
  std::time_t time = static_cast<std::time_t>(seconds);
  const char* text = std::ctime(&time);
  return text != nullptr ? QORUnicodeString(text) : QORUnicodeString();
}

}  // namespace

int QORDumpConfig::GetVersion(char* fileName) {
  const qor::SystemDirectory directory;
  _ProductVersion = "";
  _FileVersion = "";
  _File = "";
  _Date = "";
  _VersionFileName = fileName;
  std::optional<qor::SystemFilePath> path = directory.PathOf(_VersionFileName.ConvertToChar());
  if (!path) return 0;  // no system directory, or a path too long: the file counts as missing

  qor::VersionData data(path->wide);
  if (data.HasResource()) {
    if (!data.IsRead()) return 0;
    _ProductVersion = TranslatedText(data, "ProductVersion");
    _FileVersion = TranslatedText(data, "FileVersion");
    DWORD versionMS = 0;
    DWORD versionLS = 0;
    if (data.FixedFileVersion(&versionMS, &versionLS))
      _File = qor::DottedVersion(versionMS, versionLS).c_str();
    return 0;
  }
  if (std::optional<long long> time = qor::FileTime(*path)) _Date = CtimeText(*time);
  return 0;
}
