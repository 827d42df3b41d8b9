// The texts of the command line: UTF-8 inside the tool, UTF-16 as Windows hands the arguments
// over, Latin-1 for the module's 8-bit names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dumpconfig {

// UTF-16 as UTF-8. A lone surrogate, which no UTF-8 can hold, is written as its own three bytes,
// so that no argument changes on the way in; the decoder below reads it back.
std::string Utf16ToUtf8(std::u16string_view text);

// Characters as UTF-8, and as UTF-16 (those beyond the BMP as surrogate pairs).
std::string EncodeUtf8(std::u32string_view text);
std::u16string EncodeUtf16(std::u32string_view text);
// Latin-1 as UTF-8: each byte is the character of that code (the module's 8-bit texts).
std::string Latin1ToUtf8(std::string_view text);

// The characters of UTF-8 text (lone surrogates written as above included); none when the bytes
// are not UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// A text as a terminal shows it (the text views and the error messages): control characters and
// bytes that are not UTF-8 as \xNN, C1 controls and the characters that reorder or hide text
// (U+202E, U+200B, ...) as \uNNNN, so that no host name, argument or line of a file can drive
// the terminal or disguise itself; Quoted puts it in quotes too.
std::string Printable(std::string_view text);
std::string Quoted(std::string_view text);

}  // namespace dumpconfig
