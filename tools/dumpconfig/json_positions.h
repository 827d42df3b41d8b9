// A JSON text read with the JSON library's event parser, keeping where in the text each value and
// each member name starts, so that a message can point to its line and column.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace dumpconfig {

struct PositionedJson {
  nlohmann::ordered_json document;
  // Byte offsets by JSON pointer ("/Rules/0/Operator"): of each value, and of each member's
  // name under its pointer followed by "#name".
  std::map<std::string, std::size_t> offsets;

  std::size_t ValueAt(const std::string& pointer) const;
  std::size_t NameAt(const std::string& pointer) const;
};

struct JsonProblem {
  std::size_t offset = 0;
  std::string what;
};

// The document, or what is wrong with the text and where: not JSON (the parser's words), or a
// member name given twice in one object.
std::optional<PositionedJson> ParsePositioned(std::string_view text, JsonProblem& problem);

// 1-based line and column of a byte offset; columns count characters, not bytes.
struct TextPosition {
  std::size_t line;
  std::size_t column;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

}  // namespace dumpconfig
