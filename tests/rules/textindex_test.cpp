#include "rules/textindex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Numbers in the order of adding, the same number for a text added again,
// and -1 for a text never added: empty texts, texts that differ only in a
// byte above 0x7F or in their length, and enough texts to make the table
// grow several times.  The same with room reserved first: for none, for
// some (the table then grows past it) and for every text.
TEST(TextIndex, NumbersTextsAndFindsThemAfterGrowing) {
  for (std::size_t reserved : {std::size_t{0}, std::size_t{100}, std::size_t{2010}}) {
    SCOPED_TRACE(reserved);
    TextIndex index;
    index.Reserve(reserved);
    EXPECT_EQ(index.Find("a"), -1);
    EXPECT_TRUE(index.empty());
    const std::string texts[] = {"", "a", "A", "ab", std::string("a\0", 2), "\x8E", "\x8F",
                                 "walking", "walking about", "walking abouts"};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) EXPECT_EQ(index.Add(texts[i]), i);
    for (int i = 0; i < 2000; ++i) index.Add("w" + std::to_string(i));
    EXPECT_EQ(index.size(), std::size(texts) + 2000);
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
      EXPECT_EQ(index.Find(texts[i]), i) << i;
      EXPECT_EQ(index.Add(texts[i]), i) << i;
    }
    for (int i = 0; i < 2000; ++i)
      ASSERT_EQ(index.Find("w" + std::to_string(i)), static_cast<int>(std::size(texts)) + i);
    for (const char* absent : {"b", "walk", "w2000", "\x8D", "w-1"}) EXPECT_EQ(index.Find(absent), -1) << absent;
  }
}

// The hash of a text of any length reads its bytes and no other: the same
// text between other bytes hashes alike, and a change of any one of its
// bytes (or of its length) changes the hash.
TEST(TextHash64, ReadsEveryByteOfTheTextAndNoOther) {
  for (std::size_t n = 0; n <= 24; ++n) {
    SCOPED_TRACE(n);
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>('a' + i);
    const std::string left = "XXXXXXXX" + text + "YYYYYYYY";
    const std::string right = "\x01\x02\x03\x04\x05\x06\x07\x08" + text + "\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8";
    const std::uint64_t h = TextHash64(text);
    EXPECT_EQ(TextHash64(std::string_view(left).substr(8, n)), h);
    EXPECT_EQ(TextHash64(std::string_view(right).substr(8, n)), h);
    for (std::size_t i = 0; i < n; ++i) {
      std::string changed = text;
      changed[i] = static_cast<char>(changed[i] ^ 0x80);
      EXPECT_NE(TextHash64(changed), h) << i;
    }
    EXPECT_NE(TextHash64(text + '\0'), h);
  }
}

// Every ending a text ends with, the shortest first, by its number: endings
// that end others, bytes above 0x7F (the last byte value among them), an
// ending added again, an empty one (never added), texts shorter than an
// ending or equal to one, texts whose last byte ends no ending.
TEST(SuffixIndex, FindsEveryEndingOfATextShortestFirst) {
  SuffixIndex index;
  EXPECT_EQ(index.View().nnodes, 0u);
  const char* endings[] = {"ing", "g", "walking", "\216a", "a", "ng", "x\377"};
  for (int i = 0; i < static_cast<int>(std::size(endings)); ++i) EXPECT_EQ(index.Add(endings[i]), i);
  EXPECT_EQ(index.Add("ing"), 0);
  EXPECT_EQ(index.Add(""), -1);
  EXPECT_EQ(index.size(), std::size(endings));
  const struct {
    std::string text;
    std::vector<int> ids;
  } cases[] = {
      {"walking", {1, 5, 0, 2}}, {"talking", {1, 5, 0}}, {"ng", {1, 5}},  {"g", {1}},
      {"\216a", {4, 3}},      {"xa", {4}},            {"ingx", {}},    {"", {}},
      {"G", {}},             {"ax\377", {6}},        {"\377", {}},    {"x\376", {}},
      {std::string(1, '\0'), {}},
  };
  const SuffixIndexView v = index.View();
  for (const auto& c : cases) {
    std::vector<int> ids;
    v.Each(c.text.data(), c.text.size(), [&](int id) { ids.push_back(id); });
    EXPECT_EQ(ids, c.ids) << c.text;
  }
  // Only the bytes given are read: the ending of a longer text's beginning.
  std::vector<int> ids;
  v.Each("singer", 4, [&](int id) { ids.push_back(id); });
  EXPECT_EQ(ids, (std::vector<int>{1, 5, 0}));
}

}  // namespace
