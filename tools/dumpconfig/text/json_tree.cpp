#include "tools/dumpconfig/text/json_tree.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "tools/dumpconfig/text/json_nesting.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

using Kind = JsonValue::Kind;

// The bytes a string holds as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (unsigned c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Whether a number that a double cannot hold (from_chars said so) is too large rather than too
// small: where its first significant digit stands, from the decimal point and the exponent.
bool Overflows(std::string_view number) {
  std::size_t at = !number.empty() && number.front() == '-' ? 1 : 0;
  long long place = 0;  // the power of ten of the first significant digit, plus one
  bool significant = false;
  for (; at < number.size() && IsDigit(number[at]); ++at)
    if (significant || number[at] != '0') {
      significant = true;
      ++place;
    }
  if (at < number.size() && number[at] == '.')
    for (++at; at < number.size() && IsDigit(number[at]); ++at) {
      if (number[at] != '0') significant = true;
      if (!significant) --place;
    }
  long long exponent = 0;
  if (at < number.size() && (number[at] == 'e' || number[at] == 'E')) {
    ++at;
    const bool below = at < number.size() && number[at] == '-';
    if (at < number.size() && (number[at] == '-' || number[at] == '+')) ++at;
    for (; at < number.size() && IsDigit(number[at]); ++at)
      if (exponent < 1'000'000) exponent = exponent * 10 + (number[at] - '0');
    if (below) exponent = -exponent;
  }
  return place + exponent > 0;
}

}  // namespace

// One reading of a text into a tree. A fault ends it by an exception that Read catches: a text
// is either a whole document or refused.
class JsonReading {
 public:
  JsonReading(std::string_view text, JsonTree& tree) : _Text(text), _Tree(tree) {}

  void Document() {
    if (_Text.substr(0, 3) == "\xEF\xBB\xBF") _At = 3;
    Value(0);
    SkipSpace();
    if (_At < _Text.size()) Fault();
  }

 private:
  // The byte read next; 0 past the end, which every caller refuses as it would a NUL.
  unsigned char Byte() const { return _At < _Text.size() ? static_cast<unsigned char>(_Text[_At]) : 0; }

  // The byte read next is not what the document needs there; past the end, it was cut off.
  [[noreturn]] void Fault() const {
    throw JsonFault{_At >= _Text.size() ? JsonFault::Kind::EndsEarly : JsonFault::Kind::NotJson, _At + 1};
  }

  void Expect(char c) {
    if (Byte() != static_cast<unsigned char>(c)) Fault();
    ++_At;
  }

  // The loops over the text keep their place in a local: a byte read may alias any member, which
  // would have the compiler store the member back at every byte.
  void SkipSpace() {
    const char* const text = _Text.data();
    std::size_t at = _At;
    while (at < _Text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
      ++at;
    _At = at;
  }

  std::uint32_t Push(Kind kind) {
    const auto at = static_cast<std::uint32_t>(_Tree._Nodes.size());
    _Tree._Nodes.push_back(JsonTree::Node{kind, at + 1, 0, {}});
    return at;
  }

  void Value(std::size_t depth) {
    SkipSpace();
    switch (Byte()) {
      case '{':
        return Container(depth, Kind::Object, '}');
      case '[':
        return Container(depth, Kind::Array, ']');
      case '"':
        return String();
      case 't':
        return Boolean("true", true);
      case 'f':
        return Boolean("false", false);
      case 'n':
        Word("null");
        Push(Kind::Null);
        return;
      default:
        if (Byte() == '-' || IsDigit(Byte())) return Number();
        Fault();
    }
  }

  void Container(std::size_t depth, Kind kind, char close) {
    if (depth + 1 > kMaxJsonDepth) throw JsonFault{JsonFault::Kind::TooDeep, _At + 1};
    const std::uint32_t at = Push(kind);
    ++_At;
    SkipSpace();
    std::uint32_t count = 0;
    if (Byte() == static_cast<unsigned char>(close)) {
      ++_At;
    } else {
      for (;;) {
        if (kind == Kind::Object) {
          SkipSpace();
          if (Byte() != '"') Fault();
          String();
          SkipSpace();
          Expect(':');
        }
        Value(depth + 1);
        ++count;
        SkipSpace();
        if (Byte() == static_cast<unsigned char>(close)) {
          ++_At;
          break;
        }
        Expect(',');
      }
    }
    JsonTree::Node& node = _Tree._Nodes[at];
    node.count = count;
    node.end = static_cast<std::uint32_t>(_Tree._Nodes.size());
  }

  void Word(std::string_view word) {
    for (char c : word) Expect(c);
  }

  void Boolean(std::string_view word, bool value) {
    Word(word);
    _Tree._Nodes[Push(Kind::Boolean)].boolean = value;
  }

  void Digits() {
    while (IsDigit(Byte())) ++_At;
  }

  void Number() {
    const std::size_t start = _At;
    if (Byte() == '-') ++_At;
    if (Byte() == '0')
      ++_At;
    else if (IsDigit(Byte()))
      Digits();
    else
      Fault();
    bool whole = true;
    if (Byte() == '.') {
      ++_At;
      if (!IsDigit(Byte())) Fault();
      Digits();
      whole = false;
    }
    if (Byte() == 'e' || Byte() == 'E') {
      ++_At;
      if (Byte() == '+' || Byte() == '-') ++_At;
      if (!IsDigit(Byte())) Fault();
      Digits();
      whole = false;
    }
    const char* first = _Text.data() + start;
    const char* last = _Text.data() + _At;
    // A whole number as large as its type holds, as written; beyond that, and any other, a double.
    if (whole && *first == '-') {
      std::int64_t value = 0;
      if (std::from_chars(first, last, value).ec == std::errc()) {
        _Tree._Nodes[Push(Kind::Integer)].integer = value;
        return;
      }
    } else if (whole) {
      std::uint64_t value = 0;
      if (std::from_chars(first, last, value).ec == std::errc()) {
        _Tree._Nodes[Push(Kind::Unsigned)].whole = value;
        return;
      }
    }
    double value = 0;
    const std::errc error = std::from_chars(first, last, value).ec;
    if (error == std::errc::result_out_of_range) {
      if (Overflows(std::string_view(first, static_cast<std::size_t>(last - first))))
        throw JsonFault{JsonFault::Kind::NumberTooLarge, start + 1};
      value = *first == '-' ? -0.0 : 0.0;  // too small: zero, as a double rounds it
    } else if (error != std::errc()) {
      _At = start;
      Fault();
    }
    _Tree._Nodes[Push(Kind::Double)].number = value;
  }

  void String() {
    const std::uint32_t at = Push(Kind::String);
    const std::size_t offset = _Written;
    ++_At;  // the opening quote
    for (;;) {
      const char* const text = _Text.data();
      const std::size_t run = _At, size = _Text.size();
      std::size_t at = run;
      while (at < size && kPlain[static_cast<unsigned char>(text[at])]) ++at;
      _At = at;
      Write(text + run, at - run);
      const unsigned char c = Byte();  // 0 past the end: a string cut off
      if (c < 0x20) Fault();
      if (c == '"') break;
      if (c == '\\')
        Escape();
      else
        Utf8();
    }
    ++_At;
    JsonTree::Node& node = _Tree._Nodes[at];
    node.offset = static_cast<std::uint32_t>(offset);
    node.count = static_cast<std::uint32_t>(_Written - offset);
  }

  // Into the tree's room for the strings: what a string holds unescaped is never longer than
  // the bytes it was read from, so `_Written` never passes `_At`.
  void Write(const char* bytes, std::size_t size) {
    std::memcpy(&_Tree._Text[_Written], bytes, size);
    _Written += size;
  }

  void Escape() {
    ++_At;  // the backslash
    const unsigned char c = Byte();
    constexpr std::string_view kEscaped = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
    if (const std::size_t found = kEscaped.find(static_cast<char>(c)); found != kEscaped.npos) {
      Write(&kMeant[found], 1);
      ++_At;
      return;
    }
    Expect('u');
    char32_t code = Hex4();
    if (code >= 0xDC00 && code <= 0xDFFF) {  // the second half of a pair, alone
      --_At;
      Fault();
    }
    if (code >= 0xD800 && code <= 0xDBFF) {
      Expect('\\');
      Expect('u');
      const char32_t low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) {
        --_At;
        Fault();
      }
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    const std::string encoded = EncodeUtf8(std::u32string_view(&code, 1));
    Write(encoded.data(), encoded.size());
  }

  char32_t Hex4() {
    char32_t code = 0;
    for (int digit = 0; digit < 4; ++digit, ++_At) {
      const unsigned char c = Byte();
      int value;
      if (IsDigit(c))
        value = c - '0';
      else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
      else
        Fault();
      code = code << 4 | static_cast<char32_t>(value);
    }
    return code;
  }

  // One character of two to four bytes, as RFC 3629 allows them: no overlong forms, no
  // surrogates, nothing beyond U+10FFFF.
  void Utf8() {
    const std::size_t start = _At;
    const unsigned char lead = Byte();
    unsigned char low = 0x80, high = 0xBF;
    int follow;
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      Fault();
    }
    ++_At;
    for (int at = 0; at < follow; ++at, ++_At) {
      const unsigned char c = Byte();  // 0 past the end, below every continuation byte
      if (c < low || c > high) Fault();
      low = 0x80, high = 0xBF;
    }
    Write(_Text.data() + start, _At - start);
  }

  std::string_view _Text;
  JsonTree& _Tree;
  std::size_t _At = 0;
  std::size_t _Written = 0;  // the bytes of the tree's room that hold strings
};

JsonTree::JsonTree() : _Nodes{Node{Kind::Null, 1, 0, {}}} {}

std::optional<JsonFault> JsonTree::Read(std::string_view text) {
  _Nodes.clear();
  // Every index of the tree is 32 bits: a text of 4 GiB is no document this tool reads.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
    *this = JsonTree();
    return JsonFault{JsonFault::Kind::NotJson, std::numeric_limits<std::uint32_t>::max()};
  }
  // Room for the strings, which unescaped are never longer than the text; kept from one text to
  // the next, since a value's text is read by its offset and length.
  if (_Text.size() < text.size()) _Text.resize(text.size());
  // Room for the values at once, about one in a dozen bytes of a report: grown by doubling, the
  // first document of a thread would touch twice the pages.
  _Nodes.reserve(text.size() / 12 + 1);
  try {
    JsonReading(text, *this).Document();
  } catch (const JsonFault& fault) {
    *this = JsonTree();
    return fault;
  }
  return std::nullopt;
}

bool JsonValue::Boolean() const { return IsBoolean() && _Tree->_Nodes[_At].boolean; }

std::int64_t JsonValue::Integer() const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  if (node.kind == Kind::Integer) return node.integer;
  if (node.kind == Kind::Unsigned && node.whole <= std::uint64_t{std::numeric_limits<std::int64_t>::max()})
    return static_cast<std::int64_t>(node.whole);
  return 0;
}

std::uint64_t JsonValue::Unsigned() const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  return node.kind == Kind::Unsigned ? node.whole : 0;
}

double JsonValue::Number() const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  switch (node.kind) {
    case Kind::Integer:
      return static_cast<double>(node.integer);
    case Kind::Unsigned:
      return static_cast<double>(node.whole);
    case Kind::Double:
      return node.number;
    default:
      return 0;
  }
}

std::size_t JsonValue::Size() const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  return node.kind == Kind::Array || node.kind == Kind::Object ? node.count : 0;
}

std::optional<JsonValue> JsonValue::Find(std::string_view key) const {
  std::optional<JsonValue> found;
  ForEachMember([&](std::string_view name, JsonValue value) {
    if (name == key) found = value;
  });
  return found;
}

JsonValue::Iterator JsonValue::begin() const { return IsArray() ? Iterator(_Tree, _At + 1) : end(); }

JsonValue::Iterator JsonValue::end() const { return Iterator(_Tree, _Tree->_Nodes[_At].end); }

}  // namespace dumpconfig
