// The FILE of --output as a pattern: literal text and placeholders that stand for values of the
// report ({host}, {generated}, {date}), so that one pattern names a file per machine and run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

enum class Placeholder { None, Host, Generated, Date };

struct PatternPiece {
  std::string_view text;  // the literal text, or the placeholder as written
  Placeholder placeholder = Placeholder::None;
};

// The pieces of `pattern` in order. A brace that holds a word ("{...}" of letters, digits and
// "_") is a placeholder; one that is not known leaves `unknown` naming it, and is a literal piece.
std::vector<PatternPiece> PatternPieces(std::string_view pattern, std::string& unknown);

// "{host}, {generated} and {date}", for the messages.
std::string PlaceholderNames();

}  // namespace dumpconfig
