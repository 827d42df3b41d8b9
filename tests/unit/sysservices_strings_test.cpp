// QX0BASE's value types: strings, lists, the int collection and the tokenizer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QORListValQORUnicodeString.h"
#include "QORRawCollint.h"
#include "QORToken.h"
#include "QORUnicodeString.h"

namespace {

std::vector<unsigned short> Wide(const QORUnicodeString& text) {
  std::vector<unsigned short> units(static_cast<std::size_t>(text.GetLengthInChar()) + 1, 0xFFFF);
  text.ConvertToWChar(units.data());
  return units;
}

TEST(UnicodeString, EightBitAndUtf16ConvertBothWays) {
  QORUnicodeString text("caf\xe9 x");
  EXPECT_EQ(text.GetLengthInChar(), 6);
  EXPECT_EQ((Wide(text)), (std::vector<unsigned short>{'c', 'a', 'f', 0xE9, ' ', 'x', 0}));

  const unsigned short wide[] = {'A', 0xE9, 0x263A, 'z', 0};
  QORUnicodeString built;
  built.BuildFromWChar(wide);
  EXPECT_EQ(built.GetLengthInChar(), 4);
  EXPECT_STREQ(built.ConvertToChar(), "A\xe9?z");  // no 8-bit form above U+00FF
  EXPECT_EQ(Wide(built), (std::vector<unsigned short>{'A', 0xE9, 0x263A, 'z', 0}));
}

TEST(UnicodeString, NullAndEmptyTextsMakeEmptyStrings) {
  QORUnicodeString fromNull(static_cast<const char*>(nullptr));
  QORUnicodeString empty("");
  QORUnicodeString built("old");
  built.BuildFromWChar(nullptr);
  for (const QORUnicodeString* text : {&fromNull, &empty, &built}) {
    EXPECT_EQ(text->GetLengthInChar(), 0);
    EXPECT_STREQ(text->ConvertToChar(), "");
  }
}

TEST(UnicodeString, ValueSemanticsAndAppend) {
  QORUnicodeString a("abc");
  QORUnicodeString b(a);
  b.Append(QORUnicodeString("def"));
  EXPECT_STREQ(a.ConvertToChar(), "abc");
  EXPECT_STREQ(b.ConvertToChar(), "abcdef");
  a = b;
  b = "x";
  EXPECT_STREQ(a.ConvertToChar(), "abcdef");
  a.Append(a);
  EXPECT_STREQ(a.ConvertToChar(), "abcdefabcdef");
  a = a;
  EXPECT_STREQ(a.ConvertToChar(), "abcdefabcdef");
}

TEST(UnicodeString, ConvertToCharFollowsChanges) {
  QORUnicodeString text("one");
  EXPECT_STREQ(text.ConvertToChar(), "one");
  text.Append(QORUnicodeString("two"));
  EXPECT_STREQ(text.ConvertToChar(), "onetwo");
  text = "three";
  EXPECT_STREQ(text.ConvertToChar(), "three");
}

TEST(UnicodeString, ConvertToNumAcceptsOnlyWholeNumbers) {
  struct Case {
    const char* text;
    int ok;
    long value;
  } cases[] = {
      {"8267", 1, 8267},    {"00", 1, 0},
      {"-12", 1, -12},      {" 7 ", 1, 7},
      {"", 0, 0},           {"abc", 0, 0},
      {"6a", 0, 0},         {"2147483647", 1, 2147483647},
      {"2147483648", 0, 0}, {"99999999999999999999", 0, 0},
      {"-", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    long value = -777;
    EXPECT_EQ(QORUnicodeString(c.text).ConvertToNum(&value, "%d") != 0, c.ok != 0);
    EXPECT_EQ(value, c.ok ? c.value : -777);  // a failure writes nothing
  }
}

TEST(Token, SplitsVersionFieldsThenRunsDry) {
  QORToken* token = new QORToken(QORUnicodeString("6.00.8267.0"));
  const QORUnicodeString dot(".");
  for (const char* expected : {"6", "00", "8267", "0"})
    EXPECT_STREQ(token->GetNextToken(dot).ConvertToChar(), expected);
  long value = -1;
  for (int i = 0; i < 2; ++i) {
    QORUnicodeString rest = token->GetNextToken(dot);
    EXPECT_EQ(rest.GetLengthInChar(), 0);
    EXPECT_EQ(rest.ConvertToNum(&value, "%d"), 0);
  }
  delete token;  // through the virtual destructor, as callers release it
}

TEST(Token, SkipsRunsOfSeparators) {
  QORToken token(QORUnicodeString("..1..2."));
  const QORUnicodeString dot(".");
  EXPECT_STREQ(token.GetNextToken(dot).ConvertToChar(), "1");
  EXPECT_STREQ(token.GetNextToken(dot).ConvertToChar(), "2");
  EXPECT_STREQ(token.GetNextToken(dot).ConvertToChar(), "");
}

TEST(Lists, AppendAndOneBasedIndex) {
  QORListValQORUnicodeString list;
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list[1].GetLengthInChar(), 0);
  QORUnicodeString first("first");
  list.Append(first);
  first = "changed";  // the list holds a copy
  list.Append(QORUnicodeString("second"));
  EXPECT_EQ(list.Size(), 2);
  EXPECT_STREQ(list[1].ConvertToChar(), "first");
  EXPECT_STREQ(list[2].ConvertToChar(), "second");
  EXPECT_EQ(list[0].GetLengthInChar(), 0);
  EXPECT_EQ(list[3].GetLengthInChar(), 0);

  QORRawCollint numbers(0);
  EXPECT_EQ(numbers.Size(), 0);
  numbers.Append(4);
  EXPECT_EQ(numbers[1], 4);
  EXPECT_EQ(numbers[2], 0);
}

}  // namespace
