#include "tools/dumpconfig/fleet/xlsx.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace dumpconfig {

namespace {

std::uint32_t Crc32(std::string_view data) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : data) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct Part {
  std::string name;
  std::string data;
};

// A ZIP of stored entries, dated 1980-01-01 so that the same workbook is the same bytes. A part
// above 4 GiB, which would need ZIP64, cannot arise from a sheet of reports.
std::string Zip(const std::vector<Part>& parts) {
  constexpr std::uint32_t kDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the format's first day
  std::string out, directory;
  for (const Part& part : parts) {
    const std::uint32_t crc = Crc32(part.data), size = static_cast<std::uint32_t>(part.data.size());
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    auto common = [&](std::string& to) {
      Put16(to, 20);      // version needed: 2.0
      Put16(to, 0x0800);  // the name is UTF-8
      Put16(to, 0);       // stored
      Put16(to, 0);       // time
      Put16(to, kDate);
      Put32(to, crc);
      Put32(to, size);
      Put32(to, size);
      Put16(to, static_cast<std::uint32_t>(part.name.size()));
      Put16(to, 0);  // no extra field
    };
    Put32(out, 0x04034B50);
    common(out);
    out += part.name;
    out += part.data;
    Put32(directory, 0x02014B50);
    Put16(directory, 20);  // made by: 2.0
    common(directory);
    Put16(directory, 0);  // no comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += part.name;
  }
  const std::uint32_t start = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054B50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(parts.size()));
  Put16(out, static_cast<std::uint32_t>(parts.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, start);
  Put16(out, 0);
  return out;
}

// Text as XML character data: the five characters escaped, and the controls XML 1.0 cannot hold
// (all but tab, LF and CR) left out rather than breaking the sheet.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

// The column's letters: A, B, ..., Z, AA, ...
std::string ColumnName(std::size_t index) {
  std::string name;
  for (++index; index > 0; index = (index - 1) / 26)
    name.insert(name.begin(), static_cast<char>('A' + (index - 1) % 26));
  return name;
}

std::string Sheet(const std::vector<std::vector<XlsxCell>>& rows) {
  std::string sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string number = std::to_string(r + 1);
    sheet += "<row r=\"" + number + "\">";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const XlsxCell& cell = rows[r][c];
      if (cell.text.empty()) continue;
      const std::string at = " r=\"" + ColumnName(c) + number + "\"";
      switch (cell.kind) {
        case XlsxCell::Kind::Number:
          sheet += "<c" + at + "><v>" + Escaped(cell.text) + "</v></c>";
          break;
        case XlsxCell::Kind::Boolean:
          sheet += "<c" + at + " t=\"b\"><v>" + std::string(cell.text == "true" ? "1" : "0") + "</v></c>";
          break;
        case XlsxCell::Kind::Text:
          sheet += "<c" + at + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + Escaped(cell.text) +
                   "</t></is></c>";
          break;
      }
    }
    sheet += "</row>";
  }
  return sheet + "</sheetData></worksheet>\n";
}

}  // namespace

void WriteXlsx(const std::vector<std::vector<XlsxCell>>& rows, std::ostream& out) {
  const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string package = "http://schemas.openxmlformats.org/package/2006/";
  const std::string office = "http://schemas.openxmlformats.org/officeDocument/2006/";
  const std::vector<Part> parts = {
      {"[Content_Types].xml",
       xml + "<Types xmlns=\"" + package + "content-types\">" +
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "</Types>\n"},
      {"_rels/.rels", xml + "<Relationships xmlns=\"" + package + "relationships\">" +
                          "<Relationship Id=\"rId1\" Type=\"" + office +
                          "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>\n"},
      {"xl/workbook.xml", xml +
                              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"" +
                              office +
                              "relationships\"><sheets><sheet name=\"report\" sheetId=\"1\" r:id=\"rId1\"/>" +
                              "</sheets></workbook>\n"},
      {"xl/_rels/workbook.xml.rels", xml + "<Relationships xmlns=\"" + package + "relationships\">" +
                                         "<Relationship Id=\"rId1\" Type=\"" + office +
                                         "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                         "</Relationships>\n"},
      {"xl/worksheets/sheet1.xml", Sheet(rows)},
  };
  out << Zip(parts);
}

}  // namespace dumpconfig
