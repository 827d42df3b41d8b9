#include "tools/dumpconfig/rules/json_positions.h"

#include <iterator>
#include <vector>

namespace dumpconfig {

namespace {

using Json = nlohmann::ordered_json;

// Walks the text for the parser and leaves behind how far it has read.
struct ReadingIterator {
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at;
  const char** furthest;

  reference operator*() const { return *at; }
  ReadingIterator& operator++() {
    *furthest = ++at;
    return *this;
  }
  bool operator==(const ReadingIterator& other) const { return at == other.at; }
  bool operator!=(const ReadingIterator& other) const { return at != other.at; }
};

// Builds the document from the parser's events. Between two events the text holds only blanks,
// commas and colons (a number's end is seen one character late, which is one of those or a
// closing bracket), so a value starts at the first other character after the previous event.
class Builder {
 public:
  Builder(std::string_view text, const char** furthest) : _Text(text), _Furthest(furthest) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool value) { return Value(value); }
  bool number_integer(Json::number_integer_t value) { return Value(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Value(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Value(value); }
  bool string(std::string& value) { return Value(value); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& name) {
    const std::size_t start = Start();
    Frame& frame = _Frames.back();
    if (frame.container->contains(name)) {
      _Problem = JsonProblem{start, "the member \"" + name + "\" is given twice"};
      return false;
    }
    frame.key = name;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    // The library's message, without its own number and place: "syntax error while parsing ...".
    std::string what = error.what();
    const std::size_t words = what.find("syntax error");
    _Problem =
        JsonProblem{position == 0 ? 0 : position - 1, words == std::string::npos ? what : what.substr(words)};
    return false;
  }

  std::optional<PositionedJson> Result(bool parsed, JsonProblem& problem) {
    if (parsed) return std::move(_Positioned);
    problem = _Problem;
    return std::nullopt;
  }

 private:
  struct Frame {
    Json* container;
    std::string pointer;
    std::string key;
  };

  std::size_t Start() {
    std::size_t at = _Consumed;
    while (at < _Text.size() && std::string_view(" \t\r\n,:").find(_Text[at]) != std::string_view::npos) ++at;
    _Consumed = static_cast<std::size_t>(*_Furthest - _Text.data());
    return at;
  }

  // Places a value in the document and returns it, with its pointer.
  std::pair<Json*, std::string> Place(Json value) {
    if (_Frames.empty()) {
      _Positioned.document = std::move(value);
      return {&_Positioned.document, ""};
    }
    Frame& frame = _Frames.back();
    if (frame.container->is_array()) {
      const std::string pointer = frame.pointer + "/" + std::to_string(frame.container->size());
      frame.container->push_back(std::move(value));
      return {&frame.container->back(), pointer};
    }
    Json& member = (*frame.container)[frame.key] = std::move(value);
    return {&member, frame.pointer + "/" + Escaped(frame.key)};
  }

  static std::string Escaped(const std::string& name) {
    if (name.find_first_of("~/") == std::string::npos) return name;
    std::string escaped;
    for (char c : name) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return escaped;
  }

  bool Value(Json value) {
    const std::size_t start = Start();
    _Positioned.offsets[Place(std::move(value)).second] = start;
    return true;
  }

  bool Open(Json container) {
    const std::size_t start = Start();
    auto [placed, pointer] = Place(std::move(container));
    _Positioned.offsets[pointer] = start;
    _Frames.push_back(Frame{placed, pointer, ""});
    return true;
  }

  bool Close() {
    Start();
    _Frames.pop_back();
    return true;
  }

  std::string_view _Text;
  const char** _Furthest;
  std::size_t _Consumed = 0;
  std::vector<Frame> _Frames;
  PositionedJson _Positioned;
  JsonProblem _Problem;
};

}  // namespace

std::size_t PositionedJson::ValueAt(const std::string& pointer) const {
  auto found = offsets.find(pointer);
  return found == offsets.end() ? 0 : found->second;
}

std::optional<PositionedJson> ParsePositioned(std::string_view text, JsonProblem& problem) {
  const char* furthest = text.data();
  Builder builder(text, &furthest);
  ReadingIterator first{text.data(), &furthest}, last{text.data() + text.size(), &furthest};
  const bool parsed = Json::sax_parse(first, last, &builder);
  return builder.Result(parsed, problem);
}

TextPosition PositionOf(std::string_view text, std::size_t offset) {
  TextPosition position{1, 1};
  for (std::size_t at = 0; at < offset && at < text.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte == '\n') {
      ++position.line;
      position.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++position.column;  // one character: its first byte
    }
  }
  return position;
}

}  // namespace dumpconfig
