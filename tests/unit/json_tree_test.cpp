// The flat JSON reader of stored reports: it reads what the JSON library reads, into the same
// values, and refuses what it refuses, saying where and why.
#include "tools/dumpconfig/text/json_tree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "tools/dumpconfig/text/text_encoding.h"

namespace {

using dumpconfig::JsonFault;
using dumpconfig::JsonTree;
using dumpconfig::JsonValue;

nlohmann::json Scalar(const JsonValue& value) {
  switch (value.GetKind()) {
    case JsonValue::Kind::Boolean:
      return value.Boolean();
    case JsonValue::Kind::Integer:
      return value.Integer();
    case JsonValue::Kind::Unsigned:
      return value.Unsigned();
    case JsonValue::Kind::Double:
      return value.Number();
    case JsonValue::Kind::String:
      return std::string(value.Text());
    default:
      return nullptr;
  }
}

// Compares the tree with the library's reading of the same text; an object by looking up each
// member the library holds (the last of a name given twice, in both).
void ExpectSameValue(const JsonValue& value, const nlohmann::json& expected, const std::string& where) {
  if (expected.is_object()) {
    ASSERT_TRUE(value.IsObject()) << where;
    EXPECT_GE(value.Size(), expected.size()) << where;
    for (const auto& [key, member] : expected.items()) {
      const std::optional<JsonValue> found = value.Find(key);
      ASSERT_TRUE(found) << where << "." << key;
      ExpectSameValue(*found, member, where + "." + key);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(value.IsArray()) << where;
    ASSERT_EQ(value.Size(), expected.size()) << where;
    std::size_t at = 0;
    for (const JsonValue element : value) ExpectSameValue(element, expected[at++], where + "[]");
  } else {
    ASSERT_FALSE(value.IsArray() || value.IsObject()) << where;
    EXPECT_EQ(Scalar(value), expected) << where;
    EXPECT_EQ(value.IsNumber(), expected.is_number()) << where;
  }
}

void ExpectSameAsLibrary(const std::string& text) {
  JsonTree tree;
  const std::optional<JsonFault> fault = tree.Read(text);
  nlohmann::json expected;
  bool reads = true, tooLarge = false;
  try {
    expected = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error&) {
    reads = false;
  } catch (const nlohmann::json::out_of_range&) {
    reads = false, tooLarge = true;
  }
  const std::string shown = dumpconfig::Printable(text);
  ASSERT_EQ(!fault, reads) << shown;
  if (fault) {
    EXPECT_EQ(fault->kind == JsonFault::Kind::NumberTooLarge, tooLarge) << shown;
    EXPECT_TRUE(tree.Root().IsNull()) << shown;
  } else {
    ExpectSameValue(tree.Root(), expected, "$");
  }
}

TEST(JsonTree, ReadsWhatTheLibraryReads) {
  const char* const cases[] = {
      // Values, white space, the byte order mark.
      "null", " true ", "false", "\xEF\xBB\xBF{\"a\": 1}", "\t[ ]\r\n", "{}", "[[], {}, [null]]",
      "{\"a\": {\"b\": [1, {\"c\": \"d\"}]}, \"e\": false}", "{\"a\": 1, \"a\": 2}", "\"\"", "\"a\" \"b\"",
      "", " ", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\": 1,}", "{1: 2}", "{\"a\": }", "[", "]", "{\"a\"",
      "\xEF\xBB", "nul", "nulL", "truex", "falsE", "[null,nul]", "\x01", "[1]\x00", "\xEF\xBB\xBF",
      // Numbers.
      "0", "-0", "01", "-", "-a", "1.", "1.5", ".5", "1e", "1e+", "1E-2", "1e5", "-1.25e+3", "+1",
      "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "123456789012345678901234567890", "1e400", "-1e400", "1e-400", "0.00000000001e-400",
      "100000000000000000000e290", "0.0000000001e318", "[1e400, ]", "1.7976931348623157e308",
      // Strings: escapes, surrogate pairs, UTF-8 by RFC 3629, control bytes.
      "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\u0041\\u00e9\\u20AC\\u0000\"", "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"", "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\ude00\"", "\"\\u12\"", "\"\\u12g4\"",
      "\"\\x\"", "\"\\", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\xC0\x80\"", "\"\xC1\xBF\"",
      "\"\xE0\x80\x80\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\"\x80\"",
      "\"\xE2\x82\"", "\"\xE2\x82", "\"\xFF\"", "\"a\x01\"", "\"a\tb\"", "\"a\x7F\"",
      "{\"\xC3\xA9\": \"\\u00e9\"}"};
  for (const char* text : cases) ExpectSameAsLibrary(text);
  ExpectSameAsLibrary(std::string("\"a\0b\"", 5));  // a NUL byte inside a string
}

// Edits of a document of every kind of value, each read by both.
TEST(JsonTree, ReadsEditedDocumentsAsTheLibraryDoes) {
  const std::string document = nlohmann::json::parse(R"({
    "report": {"schema": 3, "host": "WS-\u00e9t\u00e9", "generated": "2026-12-26T02:19:31Z", "skipped": ["gpus"]},
    "memory": {"found_bytes": 68719476736, "free_ratio": 0.4375, "ok": true, "note": null},
    "dlls": [{"name": "a\\b\"c.dll", "version": "10.0.19041.1", "size": -1}, {"name": "\ud83d\ude00"}],
    "limits": [18446744073709551615, -9223372036854775808, 1.5e-300, 0]
  })")
                                   .dump(1);
  const char kBytes[] = "\"\\{}[],:0-e.u \x01\x80\xC3\xE2\xED\xF4\xFF";
  std::mt19937 random(20261226);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string edited = document;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int edit = 0; edit < edits && !edited.empty(); ++edit) {
      const std::size_t at = random() % edited.size();
      switch (random() % 4) {
        case 0:
          edited.erase(at, 1);
          break;
        case 1:
          edited.resize(at);
          break;
        default:
          edited[at] = kBytes[random() % (sizeof(kBytes) - 1)];
      }
    }
    ExpectSameAsLibrary(edited);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(JsonTree, SaysWhereATextStopsBeingADocument) {
  struct Case {
    std::string text;
    JsonFault::Kind kind;
    std::size_t byte;
  };
  const std::string deep = std::string(64, '[') + std::string(64, ']');
  const Case cases[] = {
      {"{\"a\": 1", JsonFault::Kind::EndsEarly, 8},
      {"{\"a\": \"b", JsonFault::Kind::EndsEarly, 9},
      {"\"\xE2\x82", JsonFault::Kind::EndsEarly, 4},
      {"[tr", JsonFault::Kind::EndsEarly, 4},
      {"{\"a\": 1]", JsonFault::Kind::NotJson, 8},
      {"[1,]", JsonFault::Kind::NotJson, 4},
      {"[1] x", JsonFault::Kind::NotJson, 5},
      {"\"\xC0\x80\"", JsonFault::Kind::NotJson, 2},
      {"\"\\ude00\"", JsonFault::Kind::NotJson, 7},
      {"[1e400]", JsonFault::Kind::NumberTooLarge, 2},
      {"[" + deep + "]", JsonFault::Kind::TooDeep, 65},
      {"{\"a\": " + deep.substr(0, 63) + "{}" + deep.substr(64), JsonFault::Kind::TooDeep, 70},
  };
  for (const Case& c : cases) {
    JsonTree tree;
    const std::optional<JsonFault> fault = tree.Read(c.text);
    ASSERT_TRUE(fault) << c.text;
    EXPECT_EQ(fault->kind, c.kind) << c.text;
    EXPECT_EQ(fault->byte, c.byte) << c.text;
  }
  JsonTree tree;
  EXPECT_FALSE(tree.Read(deep));  // 64 levels are within the limit
}

TEST(JsonTree, ReadingAgainReplacesTheTree) {
  JsonTree tree;
  ASSERT_FALSE(tree.Read("{\"a\": [1, 2], \"a\": \"last\"}"));
  EXPECT_EQ(tree.Root().Find("a")->Text(), "last");
  EXPECT_FALSE(tree.Root().Find("b"));
  EXPECT_FALSE(tree.Root().Find("a")->Find("a"));  // a string has no members
  ASSERT_FALSE(tree.Read("[\"x\"]"));
  EXPECT_EQ(tree.Root().Size(), 1u);
  EXPECT_EQ((*tree.Root().begin()).Text(), "x");
  EXPECT_TRUE(tree.Read("[\"x\""));
  EXPECT_TRUE(tree.Root().IsNull());
  EXPECT_EQ(tree.Root().Size(), 0u);
  EXPECT_FALSE(tree.Root().begin() != tree.Root().end());
}

}  // namespace
