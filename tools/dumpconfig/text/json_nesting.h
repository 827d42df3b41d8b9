// How deep a JSON text nests, found before any parser builds a tree of it: a document nested
// without bound would otherwise cost a stack frame or a copy per level wherever it is walked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dumpconfig {

// Far beyond any rules file, report or list the tool writes or reads (they nest six at most).
constexpr std::size_t kMaxJsonDepth = 64;

// The byte offset of the first '[' or '{' that opens a level deeper than kMaxJsonDepth, outside
// strings; none when the text keeps within it. The text need not be valid JSON: what is wrong
// with it otherwise is the parser's to say.
std::optional<std::size_t> TooDeeplyNested(std::string_view json);

// "nested deeper than 64 levels", for the messages that refuse such a text.
std::string TooDeeplyNestedWhat();

}  // namespace dumpconfig
