/*
 * Checks how new words and entries are collected into the engine's numbered word lists. The
 * fixture turns collection on, sets direction "DEEN" and entry types "all", and attaches its
 * settings to the engine. Give backs one slot with vector storage of a given capacity, and Texts
 * reads back the stored texts of a slot. The texts are allocated by the code under test, and the
 * fixture frees them. Without a Give call, a slot has no array and nothing is stored in it.
 */
#include "lexicon/newwords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/settings.h"

namespace {

class WordLists : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.collectNew = 1;
    std::strcpy(settings.direction, "DEEN");
    std::strcpy(settings.entryTypes, "all");
    engine.settings = &settings;
  }
  void TearDown() override {
    // Every stored text is released with `std::free`, matching the allocation done by the list
    // code.
    for (auto& list : lists)
      for (WordListEntry& e : list) std::free(e.text);
  }
  // Gives list i an array of the capacity.
  void Give(int i, int cap) {
    // Texts from an earlier Give on the same slot are freed before the vector is reassigned, so
    // reusing a slot does not leak.
    for (WordListEntry& e : lists[i]) std::free(e.text);
    lists[i].assign(static_cast<std::size_t>(cap), WordListEntry{});
    // The engine points into the vector's storage, so this must come after `assign`, which may
    // move the storage.
    engine.wordLists[i] = lists[i].data();
    engine.wordListCap[i] = cap;
    engine.wordListCount[i] = 0;
  }
  std::vector<std::string> Texts(int i) {
    std::vector<std::string> out;
    for (int k = 0; k < engine.wordListCount[i]; ++k) {
      // Each stored entry is expected to carry flag 1.
      EXPECT_EQ(lists[i][k].flag, 1);
      out.push_back(lists[i][k].text);
    }
    return out;
  }

  SettingsBlock settings{};
  CEngineCore engine;
  std::vector<WordListEntry> lists[kWordListSlots];
};

TEST_F(WordLists, NothingIsStoredWithoutArrays) {
  for (const char* w : {"a", "b", "house"}) EXPECT_EQ(save_new(&engine, w), 0);
  EXPECT_EQ(save_entry(&engine, const_cast<char*>("x"), 'N'), 0);
  EXPECT_EQ(save_rus(&engine, "x", 'A'), 0);
  for (int i = 0; i < kWordListSlots; ++i) EXPECT_EQ(engine.wordListCount[i], 0);
}

TEST_F(WordLists, EachTextOnceUpToTheCapacity) {
  Give(1, 2);
  // The text is stored with '*' appended, going by the read-back texts.
  EXPECT_EQ(save_new(&engine, "a"), 1);
  EXPECT_EQ(save_new(&engine, "b"), 1);
  // With capacity 2 already used, even a text that is already held returns 0.
  EXPECT_EQ(save_new(&engine, "a"), 0);  // the list is full
  EXPECT_EQ(save_new(&engine, "c"), 0);
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"a*", "b*"}));

  Give(1, 3);
  EXPECT_EQ(save_new(&engine, "a"), 1);
  // A text that is already held still returns 1 but is stored only once.
  EXPECT_EQ(save_new(&engine, "a"), 1);  // already held: stored once
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"a*"}));
  // A very long word is cut to the formatting area, never overrun.
  EXPECT_EQ(save_new(&engine, std::string(300, 'w').c_str()), 1);
  // The 300-character word comes back as 87 characters.
  EXPECT_EQ(Texts(1)[1].size(), 87u);
}

TEST_F(WordLists, Switches) {
  Give(1, 4);
  Give(2, 4);
  // With collection off, both `save_new` and `save_rus` refuse.
  settings.collectNew = 0;
  EXPECT_EQ(save_new(&engine, "a"), 0);
  EXPECT_EQ(save_rus(&engine, "a", 'B'), 0);
  settings.collectNew = 1;
  // `save_rus` fills list 2, storing the text, then '*', then the type letter.
  EXPECT_EQ(save_rus(&engine, "a", 'B'), 1);
  EXPECT_EQ(Texts(2), (std::vector<std::string>{"a*B"}));
  // Direction "RUEN" makes `save_rus` refuse.
  std::strcpy(settings.direction, "RUEN");
  EXPECT_EQ(save_rus(&engine, "b", 'B'), 0);
  EXPECT_EQ(save_new(&engine, ""), 1);  // the text "*" is not empty
  EXPECT_EQ(Texts(1), (std::vector<std::string>{"*"}));
  // Without settings, nothing is stored.
  engine.settings = nullptr;
  EXPECT_EQ(save_new(&engine, "c"), 0);
}

TEST_F(WordLists, EntryTypes) {
  struct Case {
    const char* types;
    int type;
    short want;
  };
  // "VN" admits 'N' but not 'A'. "all" in either case and the empty string admit any type, but
  // "alle" does not. Types 0, 'W' and 'w' are stored under "VN".
  const Case cases[] = {
      {"VN", 'N', 1}, {"VN", 'A', 0}, {"all", 'A', 1}, {"ALL", 'N', 1}, {"", 'A', 1},
      {"VN", 0, 1},   {"VN", 'W', 1}, {"VN", 'w', 1},  {"alle", 'A', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.types) + " " + static_cast<char>(c.type));
    Give(0, 4);
    std::strcpy(settings.entryTypes, c.types);
    char text[] = "entry";
    EXPECT_EQ(save_entry(&engine, text, c.type), c.want);
    EXPECT_EQ(engine.wordListCount[0], c.want);
    // Texts are freed and set to null here, so the next Give does not free them a second time.
    for (WordListEntry& e : lists[0]) {
      std::free(e.text);
      e.text = nullptr;
    }
  }
}

TEST_F(WordLists, AddRefusals) {
  Give(3, 2);
  EXPECT_EQ(save_list_add(&engine, 3, "x"), 1);
  EXPECT_EQ(save_list_add(&engine, 3, ""), 0);
  EXPECT_EQ(save_list_add(&engine, 3, nullptr), 0);
  // Slots 5 and -1 are refused as out of range, and slot 4 is refused because it has no array.
  EXPECT_EQ(save_list_add(&engine, 5, "x"), 0);
  EXPECT_EQ(save_list_add(&engine, -1, "x"), 0);
  EXPECT_EQ(save_list_add(&engine, 4, "x"), 0);  // no array
  EXPECT_EQ(save_list_add(nullptr, 3, "x"), 0);
  // The "x" already held is not stored again, so "y" takes the second place and "z" finds the list
  // full.
  EXPECT_EQ(save_list_insert(&engine, 3, "x"), 1);
  EXPECT_EQ(save_list_insert(&engine, 3, "y"), 1);
  EXPECT_EQ(save_list_insert(&engine, 3, "z"), 0);
  EXPECT_EQ(engine.wordListCount[3], 2);
}

}  // namespace
