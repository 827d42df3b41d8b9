#include "tools/dumpconfig/rules/json_positions.h"

#include <iterator>
#include <unordered_set>
#include <vector>

#include "tools/dumpconfig/text/json_nesting.h"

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
    if (!frame.names.insert(name).second) {
      _Problem = JsonProblem{start, "not JSON: the member \"" + name + "\" is given twice"};
      return false;
    }
    frame.key = name;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
    // The library's message, without its own number and place: "syntax error while parsing ...".
    std::string what = error.what();
    const std::size_t words = what.find("syntax error");
    _Problem = JsonProblem{position == 0 ? 0 : position - 1,
                           "not JSON: " + (words == std::string::npos ? what : what.substr(words))};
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
    std::size_t node;
    std::string key;
    // An object's member names so far: the document's own lookup walks its members one by one,
    // which over a wide object would take the square of its size.
    std::unordered_set<std::string> names;
  };

  std::size_t Start() {
    std::size_t at = _Consumed;
    while (at < _Text.size() && std::string_view(" \t\r\n,:").find(_Text[at]) != std::string_view::npos) ++at;
    _Consumed = static_cast<std::size_t>(*_Furthest - _Text.data());
    return at;
  }

  // Places a value that starts at `start` in the document, and returns it with its node.
  std::pair<Json*, std::size_t> Place(Json value, std::size_t start) {
    const std::size_t node = _Positioned.offsets.size();
    _Positioned.offsets.push_back(start);
    if (_Frames.empty()) {
      _Positioned.document = std::move(value);
      return {&_Positioned.document, node};
    }
    Frame& frame = _Frames.back();
    if (frame.container->is_array()) {
      _Positioned.children.emplace(std::make_pair(frame.node, std::to_string(frame.container->size())), node);
      frame.container->push_back(std::move(value));
      return {&frame.container->back(), node};
    }
    _Positioned.children.emplace(std::make_pair(frame.node, frame.key), node);
    // Appended without a lookup: key() refused a name given twice.
    Json::object_t& members = frame.container->get_ref<Json::object_t&>();
    members.Container::emplace_back(std::move(frame.key), std::move(value));
    return {&members.back().second, node};
  }

  bool Value(Json value) {
    Place(std::move(value), Start());
    return true;
  }

  bool Open(Json container) {
    const std::size_t start = Start();
    // The scan before parsing refused deeper texts; this keeps the builder bounded on its own.
    if (_Frames.size() >= kMaxJsonDepth) {
      _Problem = JsonProblem{start, TooDeeplyNestedWhat()};
      return false;
    }
    auto [placed, node] = Place(std::move(container), start);
    _Frames.push_back(Frame{placed, node, "", {}});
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

std::size_t PositionedJson::ValueAt(std::string_view pointer) const {
  if (offsets.empty()) return 0;
  std::size_t node = 0;
  while (!pointer.empty()) {
    // Each token follows a '/', with "~1" standing for '/' and "~0" for '~'.
    if (pointer.front() != '/') return 0;
    pointer.remove_prefix(1);
    const std::size_t end = std::min(pointer.find('/'), pointer.size());
    std::string name;
    for (std::size_t at = 0; at < end; ++at) {
      if (pointer[at] == '~' && at + 1 < end && (pointer[at + 1] == '0' || pointer[at + 1] == '1'))
        name += pointer[++at] == '0' ? '~' : '/';
      else
        name += pointer[at];
    }
    pointer.remove_prefix(end);
    auto child = children.find({node, name});
    if (child == children.end()) return 0;
    node = child->second;
  }
  return offsets[node];
}

std::optional<PositionedJson> ParsePositioned(std::string_view text, JsonProblem& problem) {
  if (std::optional<std::size_t> deep = TooDeeplyNested(text)) {
    problem = JsonProblem{*deep, TooDeeplyNestedWhat()};
    return std::nullopt;
  }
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
