#include "tools/dumpconfig/fleet/packed_fields.h"

namespace dumpconfig {

PackedFields::PackedFields(const std::vector<CsvField>& fields) {
  std::size_t length = 0;
  for (const CsvField& field : fields) length += field.text.size();
  _Texts.reserve(length);
  _Ends.reserve(fields.size());
  _IsText.reserve(fields.size());
  for (const CsvField& field : fields) {
    _Texts += field.text;
    _Ends.push_back(static_cast<std::uint32_t>(_Texts.size()));
    _IsText.push_back(field.isText);
  }
}

CsvField PackedFields::operator[](std::size_t at) const { return {std::string(Text(at)), _IsText[at]}; }

std::string_view PackedFields::Text(std::size_t at) const {
  const std::size_t start = at == 0 ? 0 : _Ends[at - 1];
  return std::string_view(_Texts).substr(start, _Ends[at] - start);
}

std::vector<CsvField> PackedFields::Unpacked() const {
  std::vector<CsvField> fields;
  fields.reserve(size());
  for (std::size_t at = 0; at < size(); ++at) fields.push_back((*this)[at]);
  return fields;
}

void AppendCsvRecord(std::string& text, const PackedFields& fields) {
  CsvRecord record(text);
  for (std::size_t at = 0; at < fields.size(); ++at) record.Add(fields.Text(at), fields.IsText(at));
  record.End();
}

}  // namespace dumpconfig
