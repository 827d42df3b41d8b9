// A JSON document read whole into one flat array of values, for the merge that reads thousands of
// stored reports: one pass over the text, no allocation per value, members looked up in place.
// What it accepts is what RFC 8259 allows, in UTF-8: a value with white space around it, a byte
// order mark before it, strings of valid UTF-8 with their escapes and surrogate pairs joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dumpconfig {

// Why a text is not a JSON document.
struct JsonFault {
  enum class Kind {
    EndsEarly,       // the text is the beginning of a document, cut off
    NotJson,         // `byte` (from 1) is where it stops being one
    NumberTooLarge,  // well formed, with a number beyond what a double holds (1e400)
    TooDeep,         // `byte` opens a level beyond kMaxJsonDepth
  };
  Kind kind;
  std::size_t byte;
};

class JsonTree;

// One value of a tree: a view, valid while the tree lives and is not read again.
class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Double, String, Array, Object };

  inline Kind GetKind() const;
  bool IsNull() const { return GetKind() == Kind::Null; }
  bool IsBoolean() const { return GetKind() == Kind::Boolean; }
  bool IsString() const { return GetKind() == Kind::String; }
  bool IsArray() const { return GetKind() == Kind::Array; }
  bool IsObject() const { return GetKind() == Kind::Object; }
  // A whole number as written: Integer when below zero, Unsigned otherwise (each as large as its
  // type holds; beyond that a number is read as a double).
  bool IsWholeNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Unsigned; }
  bool IsNumber() const { return IsWholeNumber() || GetKind() == Kind::Double; }

  bool Boolean() const;
  std::int64_t Integer() const;          // a whole number within the signed range
  std::uint64_t Unsigned() const;        // an Unsigned
  double Number() const;                 // any number
  inline std::string_view Text() const;  // a string, unescaped

  // The elements of an array, or the members of an object (0 for other values).
  std::size_t Size() const;
  // An object's member of that name; the last of them where a name is given twice.
  std::optional<JsonValue> Find(std::string_view key) const;
  // `visit(name, value)` for each member of an object, in order (none for other values).
  template <typename Visit>
  void ForEachMember(Visit visit) const;

  // The elements of an array, in order.
  class Iterator {
   public:
    JsonValue operator*() const { return {_Tree, _At}; }
    inline Iterator& operator++();
    bool operator!=(const Iterator& other) const { return _At != other._At; }

   private:
    friend class JsonValue;
    Iterator(const JsonTree* tree, std::uint32_t at) : _Tree(tree), _At(at) {}
    const JsonTree* _Tree;
    std::uint32_t _At;
  };
  Iterator begin() const;
  Iterator end() const;

 private:
  friend class JsonTree;
  JsonValue(const JsonTree* tree, std::uint32_t at) : _Tree(tree), _At(at) {}
  const JsonTree* _Tree;
  std::uint32_t _At;
};

class JsonTree {
 public:
  JsonTree();  // holds null

  // Reads `text` into the tree, replacing what it held; on a fault the tree holds null. A text
  // nesting deeper than kMaxJsonDepth levels is refused where the level beyond opens.
  std::optional<JsonFault> Read(std::string_view text);
  JsonValue Root() const { return {this, 0}; }

 private:
  friend class JsonValue;
  friend class JsonReading;
  struct Node {
    JsonValue::Kind kind;
    std::uint32_t end;    // the index after this value and all it holds
    std::uint32_t count;  // elements or members; a string's length
    union {
      bool boolean;
      std::int64_t integer;
      std::uint64_t whole;
      double number;
      std::uint32_t offset;  // a string's first byte in _Text
    };
  };
  std::vector<Node> _Nodes;  // each value, then what it holds; a member is its name, then its value
  std::string _Text;         // every string, unescaped, one after another, in room kept between texts
};

// Inline: the merge asks these of every value of thousands of reports.
JsonValue::Kind JsonValue::GetKind() const { return _Tree->_Nodes[_At].kind; }

std::string_view JsonValue::Text() const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  if (node.kind != Kind::String) return {};
  return std::string_view(_Tree->_Text).substr(node.offset, node.count);
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
  _At = _Tree->_Nodes[_At].end;
  return *this;
}

template <typename Visit>
void JsonValue::ForEachMember(Visit visit) const {
  const JsonTree::Node& node = _Tree->_Nodes[_At];
  if (node.kind != Kind::Object) return;
  std::uint32_t at = _At + 1;
  for (std::uint32_t member = 0; member < node.count; ++member) {
    visit(JsonValue(_Tree, at).Text(), JsonValue(_Tree, at + 1));  // a name, then its value
    at = _Tree->_Nodes[at + 1].end;
  }
}

}  // namespace dumpconfig
