// A machine's fields held in one block of text: a field apiece would cost a fleet of 100,000
// machines far more in string and allocation headers than in the texts themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/fleet/csv.h"

namespace dumpconfig {

class PackedFields {
 public:
  PackedFields() = default;
  explicit PackedFields(const std::vector<CsvField>& fields);

  std::size_t size() const { return _Ends.size(); }
  CsvField operator[](std::size_t at) const;
  std::string_view Text(std::size_t at) const;
  bool IsText(std::size_t at) const { return _IsText[at]; }
  std::vector<CsvField> Unpacked() const;

 private:
  std::string _Texts;
  std::vector<std::uint32_t> _Ends;  // where each field's text ends in _Texts
  std::vector<bool> _IsText;
};

// The fields as one CSV record at the end of `text`, without a string apiece.
void AppendCsvRecord(std::string& text, const PackedFields& fields);

}  // namespace dumpconfig
