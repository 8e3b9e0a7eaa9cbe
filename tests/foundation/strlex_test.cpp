/*
 * Tests CStrLex, which walks a NUL-terminated text token by token and splits it at any character
 * of a delimiter set: the default set, or one given to the constructor or to SetPic. First starts
 * a walk and Next goes on from where the last token ended. Each can copy the token into a caller
 * buffer, cut to that buffer's capacity. The lexer keeps the last token's start, end and length
 * between calls, so the tests check those accessors after each step as well as the copies.
 */
#include "foundation/strlex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All tokens of a text: First, then Next until null.
std::vector<std::string> Tokens(CStrLex& lex, const char* text) {
  std::vector<std::string> out;
  char buf[32];
  // Each pointer returned points into the text, and the copy in buf must match the LastLen
  // characters found there. That only holds while every token fits in 32 bytes, which is true of
  // every table case.
  for (const char* t = lex.First(text, buf, sizeof buf); t != nullptr; t = lex.Next(buf, sizeof buf)) {
    EXPECT_EQ(std::string(t, static_cast<std::size_t>(lex.LastLen())), buf);
    out.push_back(buf);
  }
  return out;
}

TEST(StrLex, DefaultSetWalksTokensAndRemembersPositions) {
  const char text[] = "  ab\tcd ";
  CStrLex lex;
  char buf[16];
  // First skips the two leading blanks and returns a pointer into the text, not into buf.
  EXPECT_EQ(lex.First(text, buf, sizeof buf), text + 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(lex.LastLen(), 2);
  EXPECT_EQ(lex.LastBegin(), text + 2);
  EXPECT_EQ(lex.LastEnd(), text + 4);  // the tab
  EXPECT_EQ(lex.Next(buf, sizeof buf), text + 5);
  EXPECT_STREQ(buf, "cd");
  EXPECT_EQ(lex.LastEnd(), text + 7);  // the final blank
  // When no token is left, the buffer is emptied and the start and end positions are cleared.
  EXPECT_EQ(lex.Next(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(lex.LastBegin(), nullptr);
  EXPECT_EQ(lex.LastEnd(), nullptr);
  EXPECT_EQ(lex.LastLen(), 2);  // kept from the last token
  EXPECT_EQ(lex.Next(), nullptr);  // and stays at the end
}

TEST(StrLex, LastTokenRunsToTheEndOfTheText) {
  const char text[] = "ab cde";
  CStrLex lex;
  lex.First(text);
  EXPECT_EQ(lex.Next(), text + 3);
  EXPECT_EQ(lex.LastLen(), 3);
  // LastEnd is null when the token stops at the terminating NUL rather than at a delimiter.
  EXPECT_EQ(lex.LastEnd(), nullptr);
  EXPECT_EQ(lex.Next(), nullptr);
  EXPECT_EQ(lex.LastLen(), 3);
}

// A run of delimiters gives no empty tokens, so "**a  **b**" yields only a and b. A null set picks
// the default set, which covers blanks and the control whitespace shown.
TEST(StrLex, TokenTables) {
  struct Case {
    const char* pic;  // null: the default set
    const char* text;
    std::vector<std::string> want;
  } cases[] = {
      {nullptr, "word", {"word"}},
      {nullptr, "", {}},
      {nullptr, "   ", {}},
      {nullptr, "\r\n\t\f\va\v\f\t\n\rb", {"a", "b"}},
      {" *", "a*b c", {"a", "b", "c"}},
      {" *", "**a  **b**", {"a", "b"}},
      {"`~<[!", "x<y`~z!", {"x", "y", "z"}},
      {"", "a b", {"a b"}},  // an empty set delimits nothing
      {nullptr, "\x84\xE1 \xA0", {"\x84\xE1", "\xA0"}},  // high bytes are ordinary characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CStrLex lex(c.pic);
    EXPECT_EQ(Tokens(lex, c.text), c.want);
  }
}

TEST(StrLex, EmptyTextLeavesTheBufferEmpty) {
  CStrLex lex;
  char buf[8] = "junk";
  EXPECT_EQ(lex.First("  ", buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(lex.LastBegin(), nullptr);
}

TEST(StrLex, FreshLexerHasNothingToContinue) {
  CStrLex lex;
  char buf[8] = "junk";
  EXPECT_EQ(lex.Next(buf, sizeof buf), nullptr);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(lex.LastLen(), 0);
  EXPECT_EQ(lex.LastEnd(), nullptr);
  EXPECT_EQ(lex.Get(nullptr), nullptr);
}

TEST(StrLex, CopyIsCutToTheBufferButTheLengthIsWhole) {
  const char text[] = "abcdefgh ij";
  CStrLex lex;
  char buf[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(lex.First(text, buf, 4), text);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(buf[4], 'x');  // nothing past the capacity
  // LastLen reports the whole eight-character token, although buf held only three characters and
  // the NUL.
  EXPECT_EQ(lex.LastLen(), 8);
  buf[0] = 'q';
  EXPECT_EQ(lex.Next(buf, 0), text + 9);  // no capacity: nothing written
  EXPECT_EQ(buf[0], 'q');
  EXPECT_EQ(lex.LastLen(), 2);
}

TEST(StrLex, SetPicChangesTheSetAndKeepsThePosition) {
  const char text[] = "a b,c d";
  CStrLex lex;
  EXPECT_EQ(lex.pic, strlex_default_pic);
  char buf[8];
  lex.First(text, buf, sizeof buf);
  EXPECT_STREQ(buf, "a");
  lex.SetPic(",");
  EXPECT_EQ(lex.LastEnd(), text + 1);
  lex.Next(buf, sizeof buf);
  // With ',' as the only delimiter, the blank after "a" is no longer a separator, so it starts the
  // next token.
  EXPECT_STREQ(buf, " b");
  lex.SetPic(nullptr);
  EXPECT_EQ(lex.pic, strlex_default_pic);
  lex.Next(buf, sizeof buf);  // continues at the ',' that ended " b"
  EXPECT_STREQ(buf, ",c");
}

TEST(StrLex, TheTextIsNeverWritten) {
  const std::string original = " one two  three ";
  std::string text = original;
  CStrLex lex;
  EXPECT_EQ(Tokens(lex, text.c_str()), (std::vector<std::string>{"one", "two", "three"}));
  // The text is read through c_str, and every byte must be as before after the full walk.
  EXPECT_EQ(text, original);
}

}  // namespace
