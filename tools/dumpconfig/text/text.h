// The width a text takes on a terminal, by which the text report aligns its columns, and the
// suggestions of near names.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

// The columns a UTF-8 text takes as displayed: East Asian wide and full-width characters take
// two, combining marks none, every other character one. A text that is not UTF-8 counts a column
// a byte.
std::size_t DisplayWidth(std::string_view text);
// The number of single-character edits that turn one text into the other, for suggestions.
std::size_t EditDistance(std::string_view a, std::string_view b);
// Whether two texts are the same but for the case of their letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Of `names`, the one a mistyped `typed` most likely meant, case aside: within two edits, or begun
// by a `typed` of four characters or more; empty when none is.
std::string NearestName(std::string_view typed, const std::vector<std::string>& names);
// The text followed by blanks up to `width` displayed columns.
std::string PadRight(std::string_view text, std::size_t width);

// Rows as columns aligned by the width their texts take as displayed, two blanks apart, each
// line indented by two.
void WriteTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out);

}  // namespace dumpconfig
