#include "lexicon/labels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/settings.h"
#include "lexicon/word.h"

namespace {

// Two small label names of code page 866 letters.
const char kRuA[] = "\xE2\xA5";  // two small letters
const char kRuB[] = "\xAC\xA5";

class Labels : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.useLabels = 1;
    engine.settings = &settings;
    engine.labTab[0] = tab[0];
    engine.labTab[1] = tab[1];
    Kernel.engine = &engine;
  }
  void TearDown() override { Kernel.engine = nullptr; }

  std::uint32_t MaskOf(int table, const char* name) {
    for (int i = 0; i < engine.labCount[table]; ++i)
      if (std::strcmp(tab[table][i].name, name) == 0) return tab[table][i].mask;
    return 0;
  }

  SettingsBlock settings{};
  CEngineCore engine;
  LabelEntry tab[2][kLabelSlots] = {};
};

TEST_F(Labels, MasksByPosition) {
  for (int n = 1; n <= 33; ++n) {
    SCOPED_TRACE(n);
    const std::string name = "l" + std::to_string(n);
    const short got = lab_tab_find(&engine, 0, name.c_str(), 0, 0);
    if (n <= 32) {
      EXPECT_EQ(got, n);
      const std::uint32_t want = n == 1 ? 1u : n == 32 ? 1u : (1u << n);
      EXPECT_EQ(tab[0][n - 1].mask, want);
      EXPECT_EQ(tab[0][n - 1].used, 1);
      EXPECT_EQ(tab[0][n - 1].count, 1u);
    } else {
      EXPECT_EQ(got, 0);  // full
    }
  }
  EXPECT_EQ(engine.labCount[0], 32);
  EXPECT_EQ(tab[0][32].used, 0);  // the spare slot is never written
  // A name already held is found, counted, and takes a given mask.
  EXPECT_EQ(lab_tab_find(&engine, 0, "l3", 0, 0), 3);
  EXPECT_EQ(tab[0][2].count, 2u);
  EXPECT_EQ(lab_tab_find(&engine, 0, "l3", 0x40, 1), 3);
  EXPECT_EQ(tab[0][2].mask, 0x40u);
}

TEST_F(Labels, LookupOnlyAndMissingTables) {
  EXPECT_EQ(lab_tab_find(&engine, 0, "abc", 0, 1), 0);
  EXPECT_EQ(engine.labCount[0], 0);
  EXPECT_EQ(lab_tab_find(&engine, 0, "abc", 0x10, 0), 1);
  EXPECT_EQ(tab[0][0].mask, 0x10u);
  // Names are kept and compared with 8 characters at most.
  EXPECT_EQ(lab_tab_find(&engine, 0, "abcdefghij", 0, 0), 2);
  EXPECT_STREQ(tab[0][1].name, "abcdefgh");
  EXPECT_EQ(lab_tab_find(&engine, 0, "abcdefghXX", 0, 0), 2);
  EXPECT_EQ(lab_tab_find(&engine, 2, "abc", 0, 0), 0);
  engine.labTab[0] = nullptr;
  EXPECT_EQ(lab_tab_find(&engine, 0, "abc", 0, 0), 0);
  EXPECT_EQ(lab_tab_find(nullptr, 0, "abc", 0, 0), 0);
}

TEST_F(Labels, GetLabMask) {
  // A one-letter name gets nothing and enters nowhere.
  EXPECT_EQ(GetLabMask(&engine, "a", 0), 0u);
  EXPECT_EQ(GetLabMask(&engine, nullptr, 0), 0u);
  EXPECT_EQ(engine.labCount[0] + engine.labCount[1], 0);
  // Table 1 takes table 0's mask.
  lab_tab_find(&engine, 0, "xx", 0, 0);
  lab_tab_find(&engine, 0, "tech", 0, 0);  // mask 4
  EXPECT_EQ(GetLabMask(&engine, "tech", 0), 4u);
  EXPECT_EQ(MaskOf(1, "tech"), 4u);
  EXPECT_EQ(tab[1][0].number, 1);
  // Lookup only: a name missing from table 0 stays out of it but enters
  // table 1 with the mask of its position there.
  EXPECT_EQ(GetLabMask(&engine, "med", 1), 4u);
  EXPECT_EQ(engine.labCount[0], 2);
  EXPECT_EQ(engine.labCount[1], 2);
  // Without table 1, the mask of table 0.
  engine.labTab[1] = nullptr;
  EXPECT_EQ(GetLabMask(&engine, "xx", 0), 1u);
  // Without table 0, table 1 alone.
  engine.labTab[1] = tab[1];
  engine.labTab[0] = nullptr;
  EXPECT_EQ(GetLabMask(&engine, "new", 0), 8u);
  engine.labTab[1] = nullptr;
  EXPECT_EQ(GetLabMask(&engine, "new", 0), 0u);
}

TEST_F(Labels, SkipLabels) {
  struct Case {
    bool latin;
    std::string text;
    std::string rest;
    std::uint32_t mask;
  };
  const std::string ru2 = std::string(kRuA) + ")" + kRuB + ")";
  const Case cases[] = {
      {false, ru2 + "word", "word", 1u | 4u},
      {false, std::string(kRuA) + "1)x", "x", 1u},           // digits belong to names
      {false, "\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2)x", "\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2)x",
       0u},                                                  // nine letters: no label
      {false, "\xE2\xE2\xE2\xE2\xE2\xE2\xE2\xE2)x", "x", 1u},  // eight letters
      {false, "tech)x", "tech)x", 0u},                         // Latin letters
      {true, "tech)med)house", "house", 1u | 4u},
      {true, "tech);med)x", ";med)x", 1u},                     // stops at ';'
      {true, "a)x", "x", 0u},                                  // too short for a mask
      {true, ")x", "x", 0u},
      {true, "no label", "no label", 0u},
      {true, "", "", 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int t = 0; t < 2; ++t) {
      engine.labCount[t] = 0;
      std::memset(tab[t], 0, sizeof tab[t]);
    }
    std::string buf = c.text;
    std::uint32_t mask = 0;
    char* r = c.latin ? skipsemsr(&engine, buf.data(), &mask, 0) : skipsems(&engine, buf.data(), &mask, 0);
    EXPECT_EQ(std::string(r), c.rest);
    EXPECT_EQ(buf, c.text);  // the text itself is not changed
    EXPECT_EQ(mask, c.mask);

    // The same on a word moves its translation.
    in_word* w = enque_word(nullptr, 'N', c.text.c_str());
    std::uint32_t wmask = 0;
    r = c.latin ? skipsemr(&engine, w, &wmask, 0) : skipsem(&engine, w, &wmask, 0);
    EXPECT_EQ(r, w->tran);
    EXPECT_EQ(std::string(w->tran), c.rest);
    std::free(w);
  }
}

TEST_F(Labels, SkipWithoutLabelsInUse) {
  settings.useLabels = 0;
  char text[] = "tech)house";
  std::uint32_t mask = 0;
  EXPECT_STREQ(skipsemsr(&engine, text, &mask, 0), "house");
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(engine.labCount[0], 0);
  settings.useLabels = 1;
  EXPECT_STREQ(skipsemsr(&engine, text, nullptr, 0), "house");  // no mask asked
  EXPECT_EQ(engine.labCount[0], 0);
  EXPECT_STREQ(skipsemsr(nullptr, text, &mask, 0), "house");
}

TEST_F(Labels, SemParse) {
  char none[] = "house)";
  EXPECT_EQ(sem_parse(none), none);
  lab_tab_find(&engine, 0, "tech", 0, 0);
  lab_tab_find(&engine, 0, "med", 0, 0);
  char text[] = "Haus;med)Arzt;tech)x";
  EXPECT_EQ(sem_parse(text), text + 14);  // table order decides: tech first
  EXPECT_EQ(tab[0][0].count, 2u);
  // A hit on a later entry (med) takes a use from the first one.
  char text2[] = "a;med)b";
  tab[0][0].count = 5;
  EXPECT_EQ(sem_parse(text2), text2 + 2);
  EXPECT_EQ(tab[0][1].count, 2u);
  EXPECT_EQ(tab[0][0].count, 4u);
  // The sentence's labels come first.
  lab_tab_find(&engine, 1, "med", 0, 0);
  char text3[] = "tech)x med)y";
  EXPECT_EQ(sem_parse(text3), text3 + 7);
  EXPECT_EQ(tab[1][0].count, 2u);
  Kernel.engine = nullptr;
  EXPECT_EQ(sem_parse(text3), text3);
}

TEST_F(Labels, GetSem1) {
  struct Case {
    const char* label;
    const char* tran;
    std::string want;
  };
  const Case cases[] = {
      {"tech)", "med)house", "tech);house"},
      {"tech)W", ".house", "tech)W/;house"},
      {"a;x)W", "house", "a;x)W/;house"},
      {"a;Wx", "y", "a;Wx/;y"},
      {"tech)W/", "y", "tech)W/;y"},
      {"tech;", "y", "tech;y"},
      {"", "y", ";y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string label = c.label;
    label.reserve(300);
    in_word* w = enque_word(nullptr, 'N', c.tran);
    get_sem1r(&engine, label.data(), w);
    EXPECT_EQ(label.c_str()[0], '\0');
    EXPECT_EQ(w->tran, w->tranbuf);
    EXPECT_EQ(std::string(w->tran), c.want);
    std::free(w);
  }
  // Cyrillic labels for get_sem1; a long result is cut at the buffer.
  std::string label(170, 'L');
  in_word* w = enque_word(nullptr, 'N', (std::string(kRuA) + ")" + std::string(150, 'x')).c_str());
  get_sem1(&engine, label.data(), w);
  EXPECT_EQ(std::strlen(w->tranbuf), kWordTranSize - 1);
  EXPECT_EQ(std::string(w->tranbuf).substr(170, 2), ";x");
  std::free(w);
}

TEST_F(Labels, SetWordLabelMask) {
  struct Word {
    std::uint32_t labmask;
    bool alts;
  };
  struct Case {
    std::vector<Word> words;
    std::uint32_t want;
    short count;
  };
  const Case cases[] = {
      {{{0x10, true}}, 0, 1},                  // the only labelled word has alternatives
      {{{0x10, true}, {0x20, true}}, 0x30, 2},
      {{{0x10, false}}, 0x10, 1},
      {{{0x10, true}, {0x0, false}}, 0, 1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    QueHead q;
    initque(&q);
    for (const Word& wd : c.words) {
      in_word* w = enque_word(&q, '?', "w");
      w->type = 'N';
      w->status = 3;
      w->labmask = wd.labmask;
      w->hasalts = wd.alts;
    }
    // Not counted: untranslated, '?', delimiters.
    in_word* u = enque_word(&q, '?', "u");
    u->labmask = 0x100;
    u->status = 3;
    in_word* v = enque_word(&q, '?', "v");
    v->type = 'N';
    v->labmask = 0x200;
    enque_dlm(&q, ',', ' ')->labmask = 0x400;
    std::uint32_t mask = 0x1;
    EXPECT_EQ(SetWordLabelMask(&q, &mask), c.count);
    EXPECT_EQ(mask, 0x1 | c.want);
    clrtrans(&q);
  }
  // A transliterated word counts as translated.
  QueHead q;
  initque(&q);
  in_word* t = enque_word(&q, '?', "t");
  t->type = 'N';
  t->mark = '=';
  t->labmask = 0x8;
  std::uint32_t mask = 0;
  EXPECT_EQ(SetWordLabelMask(&q, &mask), 1);
  EXPECT_EQ(mask, 0x8u);
  clrtrans(&q);
}

TEST_F(Labels, SortIndexGetAndReject) {
  lab_tab_find(&engine, 0, "aa", 0, 0);
  lab_tab_find(&engine, 0, "bb", 0, 0);
  lab_tab_find(&engine, 0, "cc", 0, 0);
  lab_tab_find(&engine, 0, "cc", 0, 0);
  lab_tab_find(&engine, 0, "bb", 0, 0);
  lab_tab_find(&engine, 0, "cc", 0, 0);
  EXPECT_EQ(srt_tab(0), 3);
  EXPECT_STREQ(tab[0][0].name, "cc");
  EXPECT_STREQ(tab[0][1].name, "bb");
  EXPECT_EQ(tab[0][0].number, 3);  // numbers stay with their entries
  EXPECT_EQ(print_tab(0), 3);
  EXPECT_EQ(srt_tab(1), 0);
  // A table sorted still finds its names by number and appends after them.
  EXPECT_EQ(lab_tab_find(&engine, 0, "aa", 0, 0), 1);
  EXPECT_EQ(lab_tab_find(&engine, 0, "dd", 0, 0), 4);

  EXPECT_EQ(lab_tab_index(&engine, 0, "bb"), 2);
  EXPECT_EQ(lab_tab_index(&engine, 0, "zz"), 0);
  EXPECT_EQ(engine.labCount[0], 4);
  // Masks: cc 8, bb 4, aa 1, dd 16.
  EXPECT_EQ(lab_tab_get(&engine, 0, 0, 0x5), 2);  // bb at index 1
  EXPECT_EQ(lab_tab_get(&engine, 0, 2, 0x5), 1);  // aa at index 2
  EXPECT_EQ(lab_tab_get(&engine, 0, 0, 0x40), 0);
  EXPECT_EQ(lab_tab_get(&engine, 1, 0, 0xFF), 0);

  EXPECT_EQ(lab_list_reject(&engine, "tech"), 0);  // both lists empty
  std::strcpy(settings.labelList, "tech");
  std::strcpy(settings.labelList + 9, "med");
  EXPECT_EQ(lab_list_reject(&engine, "tech"), 0);
  EXPECT_EQ(lab_list_reject(&engine, "med"), 0);
  EXPECT_EQ(lab_list_reject(&engine, "law"), 1);
  EXPECT_EQ(lab_list_reject(&engine, "te"), 1);
  std::strcpy(settings.labelList2, "med");
  EXPECT_EQ(lab_list_reject(&engine, "med"), 1);
}

}  // namespace
