#include "tools/dumpconfig/facts/gpu_list.h"

#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

constexpr std::size_t kFields = 4;
constexpr std::string_view kHeader = "vendor_id,device,minimum_driver_version,note";

struct Field {
  std::string text;
  std::size_t column;  // 1-based, in bytes of the line
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A line's fields, split at commas outside quotes; a quoted field's "" is one quote. False, with
// the column of the fault, for a quote left open or text after a closing quote.
bool SplitFields(std::string_view line, std::vector<Field>& fields, std::size_t& faultColumn) {
  std::size_t at = 0;
  while (true) {
    Field field{"", at + 1};
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        if (at >= line.size()) {
          faultColumn = field.column;
          return false;
        }
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field.text += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field.text += line[at++];
      }
      if (at < line.size() && line[at] != ',') {
        faultColumn = at + 1;
        return false;
      }
    } else {
      while (at < line.size() && line[at] != ',') field.text += line[at++];
    }
    fields.push_back(std::move(field));
    if (at >= line.size()) return true;
    ++at;  // the comma
  }
}

// Hexadecimal digits, 0x first or not, of at most 8 digits.
std::optional<std::uint32_t> HexId(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && Lower(text[1]) == 'x') text.remove_prefix(2);
  if (text.empty() || text.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const char lower = Lower(c);
    const int digit = c >= '0' && c <= '9' ? c - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// "*" matches any run of characters; the rest matches itself without case.
bool Matches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && Lower(pattern[p]) == Lower(name[n])) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string ParseGpuList(std::string_view text, const std::string& path, GpuList& list) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    auto fault = [&](std::size_t column, const std::string& what) {
      return Printable(path) + ":" + std::to_string(number) + ":" + std::to_string(column) + ": " + what;
    };
    if (list.rows.empty() && line == kHeader) continue;
    std::vector<Field> fields;
    std::size_t faultColumn = 0;
    if (!SplitFields(line, fields, faultColumn))
      return fault(faultColumn, "a quoted field is not closed where it ends");
    if (fields.size() != kFields)
      return fault(
          fields.size() > kFields ? fields[kFields].column : line.size() + 1,
          "a row has four fields: vendor id, device id or name pattern, minimum driver version, note; "
          "this one has " +
              std::to_string(fields.size()));
    GpuListRow row;
    row.origin = path + ":" + std::to_string(number);
    std::optional<std::uint32_t> vendor = HexId(fields[0].text);
    if (!vendor || *vendor > 0xFFFF)
      return fault(fields[0].column,
                   "the vendor id is four hexadecimal digits, such as 10DE, not " + Quoted(fields[0].text));
    row.vendorId = *vendor;
    const std::string& device = fields[1].text;
    if (device.empty()) return fault(fields[1].column, "a device id (0x2230) or a name pattern is needed");
    if (device.size() > 2 && device[0] == '0' && Lower(device[1]) == 'x') {
      row.deviceId = HexId(device);
      if (!row.deviceId || *row.deviceId > 0xFFFF)
        return fault(fields[1].column,
                     "the device id is 0x and four hexadecimal digits, not " + Quoted(device));
    } else {
      row.namePattern = device;
    }
    if (!fields[2].text.empty()) {
      row.minimumDriver = ParseVersion(fields[2].text);
      if (!row.minimumDriver)
        return fault(fields[2].column,
                     "the minimum driver version is two to four numbers joined by dots, not " +
                         Quoted(fields[2].text));
    }
    row.note = fields[3].text;
    list.rows.push_back(std::move(row));
  }
  return {};
}

const GpuListRow* CertifyingRow(const GpuList& list, std::uint32_t vendorId, std::uint32_t deviceId,
                                std::string_view name, const Version* driver) {
  for (const GpuListRow& row : list.rows) {
    if (row.vendorId != vendorId) continue;
    if (row.deviceId ? *row.deviceId != deviceId : !Matches(row.namePattern, name)) continue;
    if (row.minimumDriver && (driver == nullptr || CompareVersions(*driver, *row.minimumDriver) < 0))
      continue;
    return &row;
  }
  return nullptr;
}

}  // namespace dumpconfig
