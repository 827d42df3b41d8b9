// A JSON text read with the JSON library's event parser, keeping where in the text each value
// starts, so that a message can point to its line and column.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dumpconfig {

struct PositionedJson {
  nlohmann::ordered_json document;
  // Byte offsets of the values by JSON pointer ("/Rules/0/Operator").
  std::unordered_map<std::string, std::size_t> offsets;

  // The offset of a value; 0 for a pointer the document does not hold.
  std::size_t ValueAt(const std::string& pointer) const;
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
