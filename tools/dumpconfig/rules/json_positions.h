// A JSON text read with the JSON library's event parser, keeping where in the text each value
// starts, so that a message can point to its line and column.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dumpconfig {

struct PositionedJson {
  nlohmann::ordered_json document;
  // Where each value starts, by node: node 0 is the document, and each other node is a member
  // or an element of the node it is named under. Each name is kept once, with the node that
  // holds it, so what this takes grows with the text, not with its depth.
  std::vector<std::size_t> offsets;
  std::map<std::pair<std::size_t, std::string>, std::size_t> children;  // (node, name or index)

  // The offset of a value by JSON pointer ("/Rules/0/Operator"); 0 for a pointer the document
  // does not hold.
  std::size_t ValueAt(std::string_view pointer) const;
};

struct JsonProblem {
  std::size_t offset = 0;
  std::string what;
};

// The document, or what is wrong with the text and where: not JSON (the parser's words), nested
// deeper than kMaxJsonDepth, or a member name given twice in one object.
std::optional<PositionedJson> ParsePositioned(std::string_view text, JsonProblem& problem);

// 1-based line and column of a byte offset; columns count characters, not bytes.
struct TextPosition {
  std::size_t line;
  std::size_t column;
};
TextPosition PositionOf(std::string_view text, std::size_t offset);

}  // namespace dumpconfig
