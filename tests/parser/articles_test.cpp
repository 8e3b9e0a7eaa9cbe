// The sound that begins a written word, for "a" or "an": the shipped table
// of exceptions and its notation.
#include "parser/articles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The table decides by sound, not by first letter. "hour" and "honest" take "an" while "house" and
// "one" take "a". "11" and "18th" take "an" but "110" and "111" do not. The empty text gives
// false, the "a" answer.
TEST(ArticleSounds, ShippedTableDecidesBySound) {
  // The table's status must be 0, the value Load gives a good text below, before any lookup is
  // checked.
  ASSERT_EQ(ArticleSoundTableStatus(), 0);
  struct Case {
    const char* word;
    bool an;
  } cases[] = {
      {"apple", true},     {"pear", false},      {"Ice", true},       {"", false},
      {"hour", true},      {"hours", true},      {"honest", true},    {"Honour", true},
      {"heir", true},      {"house", false},     {"honey", false},    {"hotel", false},
      {"one", false},      {"one-way", false},   {"once", false},     {"onerous", true},
      {"union", false},    {"unique", false},    {"unicorn", false},  {"university", false},
      {"unusual", true},   {"uninteresting", true}, {"umbrella", true}, {"useful", false},
      {"usual", false},    {"usher", true},      {"European", false}, {"eulogy", false},
      {"egg", true},       {"8-oz", true},       {"80", true},        {"11", true},
      {"110", false},     {"11th", true},   {"111", false},      {"18th", true},      {"f", true},         {"F", true},
      {"x-ray", true},     {"u-turn", false},    {"b", false},        {"m", true},
  };
  // Each word is looked up on a fresh ArticleSounds object. The streamed word names the case that
  // fails.
  for (const Case& c : cases) EXPECT_EQ(ArticleSounds().TakesAn(c.word), c.an) << c.word;
  // A null word gives false rather than failing.
  EXPECT_FALSE(ArticleSounds().TakesAn(nullptr));
}

TEST(ArticleSounds, BadRowsAreRefusedWithTheirLine) {
  const std::string head = "| written word | match | sound |\n|---|---|---|\n";
  struct Case {
    std::string text;
    int bad;
  } cases[] = {
      {head + "| \"hour\" | start | vowel |\n", 0},
      {head + "| hour | start | vowel |\n", 3},        // the word is a quoted text
      {head + "| \"hour\" | begin | vowel |\n", 3},    // start or word
      {head + "| \"hour\" | start | open |\n", 3},     // vowel or consonant
      {head + "| \"hour\" | start |\n", 3},            // three cells
      {head + "| \"\" | word | vowel |\n", 3},          // an empty word
      {"| written word | match | sound |\n|---|--|---|\n", 2},
      {"", 1},
  };
  for (const Case& c : cases) {
    ArticleSoundTable t;
    // Load takes a pointer and a byte count, not a NUL-terminated string.
    EXPECT_EQ(t.Load(c.text.data(), c.text.size()), c.bad) << c.text;
    // Rows are empty exactly when the load was refused. A bad text therefore keeps none of the
    // rows before its faulty line.
    EXPECT_EQ(t.Rows().empty(), c.bad != 0) << c.text;
  }
}

}  // namespace
