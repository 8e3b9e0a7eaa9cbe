#include "parser/lexrules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lexicon/diccompile.h"
#include "lexicon/dicfile.h"
#include "lexicon/dicsys.h"
#include "lexicon/word.h"
#include "parser/parser.h"
#include "sentence_fixture.h"

namespace {

using parser_testing::ChainTags;
using parser_testing::Sentence;

// ---------------------------------------------------------------------------
// Sentences built by hand, with models on their words.

// Keeps a model on the word, as the finder does.
void AddModel(in_word* w, const char* pattern, const char* result) {
  if (w->models == nullptr)
    w->models = static_cast<ModelEntry*>(std::calloc(kMaxModels, sizeof(ModelEntry)));
  ModelEntry& m = w->models[w->nmodels++];
  WordFieldCopy(m.pattern, pattern);
  WordFieldCopy(m.result, result);
}

using parser_testing::Tran;

struct LexHarness {
  CChunkParser p;
  explicit LexHarness(Sentence& s, DictionarySystem* sys = nullptr) {
    p.tags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    p.segtags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    p.que = &s.q;
    p.dicsys = sys;
  }
  short Run() { return RunLexicalPass(&p); }
};

// A dictionary system with one finder dictionary compiled from entry lines.
class Dictionaries {
 public:
  explicit Dictionaries(const std::string& lines) {
    char tmpl[] = "/tmp/lexrulesXXXXXX";
    const char* d = mkdtemp(tmpl);
    dir_ = d != nullptr ? d : "";
    const std::string path = dir_ + "/words.dic";
    DicCompileOptions o;
    o.direction = "ENRU";
    o.time = 1000000000;
    std::string message;
    EXPECT_EQ(DIC_OK, DicCompileText(lines, path.c_str(), o, &message)) << message;
    sys_ = CreateDictionarySystem(1, "ENRU");
    EXPECT_NE(nullptr, dic_load(sys_, 1, path.c_str(), 0));
  }
  ~Dictionaries() {
    DestroyDictionarySystem(sys_);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  Dictionaries(const Dictionaries&) = delete;
  Dictionaries& operator=(const Dictionaries&) = delete;
  DictionarySystem* sys() { return sys_; }

 private:
  std::string dir_;
  DictionarySystem* sys_ = nullptr;
};

const char kEntries[] = "stroll*Vgo for a walk\nwalk*V[P]go on foot\nzero*V\n";

// ---------------------------------------------------------------------------

TEST(LexicalRules, TheShortestMatchWinsAndTiesKeepTheFirst) {
  Sentence s("ZNNV");
  AddModel(s[1], "NN", "A");
  AddModel(s[1], "N", "D");  // ends one word earlier: chosen
  AddModel(s[1], "[NV]", "E");  // ends there too: the earlier one stays
  LexHarness h(s);
  h.Run();
  EXPECT_EQ('D', s[1]->type);
  EXPECT_EQ('Z', s[1]->prevtag);
}

TEST(LexicalRules, DictionaryWordGivesLemmaAndTranslation) {
  Dictionaries dics(kEntries);
  struct Case {
    const char* result;
    const char* lemma;
    const char* tran;
    unsigned char number;
  } cases[] = {
      // The entry's grammar code is read, its text becomes the translation.
      {"V\\\\\\walk", "walk", "go on foot", 1},
      // An entry without a code gives its information as it stands.
      {"V\\\\\\stroll", "stroll", "go for a walk", 0},
      // An own translation wins over the entry's.
      {"Vstride\\\\\\walk", "walk", "stride", 0},
      // An entry without information leaves the translation.
      {"V\\\\\\zero", "zero", "old", 0},
      // A word that is not found: the lemma alone.
      {"V\\\\\\wander", "wander", "old", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    Sentence s("ZN");
    std::strcpy(s[1]->tranbuf, "old");
    s[1]->lemma = strdup("former");
    AddModel(s[1], "N", c.result);
    LexHarness h(s, dics.sys());
    h.Run();
    EXPECT_EQ('V', s[1]->type);
    ASSERT_NE(nullptr, s[1]->lemma);
    EXPECT_STREQ(c.lemma, s[1]->lemma);
    EXPECT_EQ(c.tran, Tran(s[1]));
    EXPECT_EQ(s[1]->tranbuf, s[1]->tran);
    EXPECT_EQ(c.number, s[1]->number);
  }
}

TEST(LexicalRules, FailedConditionStillSetsTheLemma) {
  Dictionaries dics(kEntries);
  Sentence s("ZV");
  std::strcpy(s[1]->tranbuf, "old");
  AddModel(s[1], "V", "N\\@A\\t\\walk");  // 't': the last word must be a noun
  LexHarness h(s, dics.sys());
  h.Run();
  EXPECT_EQ("*ZV*", ChainTags(&s.q));
  ASSERT_NE(nullptr, s[1]->lemma);
  EXPECT_STREQ("walk", s[1]->lemma);
  EXPECT_EQ("old", Tran(s[1]));
}

TEST(LexicalRules, OneBackslashAppliesTheMatchResultWithoutLookup) {
  Dictionaries dics(kEntries);
  dics.sys()->hit[0][0] = nullptr;
  Sentence s("ZVN");
  AddModel(s[1], "VN", "Dmuch\\@A");
  LexHarness h(s, dics.sys());
  EXPECT_EQ(0, h.Run());
  EXPECT_EQ("*DVA*", ChainTags(&s.q));
  EXPECT_EQ("much", Tran(s[1]));
  EXPECT_EQ(nullptr, s[1]->lemma);
  EXPECT_EQ(nullptr, dics.sys()->hit[0][0]);  // nothing was searched
}

TEST(LexicalRules, WordsThatNeverRunTheirModels) {
  Sentence s("gZ,N");
  s[2]->mark = 'W';  // a combination head
  // Each pattern matches the word that follows.
  AddModel(s[1], "Z", "X");
  AddModel(s[2], ",", "X");
  AddModel(s[3], "N", "X");  // a comma record: kind 'D'
  AddModel(s[4], "*", "X");
  s[4]->kind = 'D';  // a delimiter record
  LexHarness h(s);
  h.Run();
  EXPECT_EQ("*gZ,N*", ChainTags(&s.q));
  // The models of the whole sentence are released.
  for (int n = 0; n <= 5; ++n) EXPECT_EQ(nullptr, s[n]->models) << n;
}

TEST(LexicalRules, OwnResult) {
  {
    // '?' and '@' keep the tag; the rest is the translation.
    Sentence s("ZNAN");
    AddModel(s[1], "N", "?walks");
    AddModel(s[3], "N", "@along");
    LexHarness h(s);
    h.Run();
    EXPECT_EQ("*ZNAN*", ChainTags(&s.q));
    EXPECT_EQ("walks", Tran(s[1]));
    EXPECT_EQ("along", Tran(s[3]));
  }
  {
    // A blank deletes the owner; a match result without blank keeps the
    // report.
    Sentence s("ZN");
    AddModel(s[1], "N", " \\A");
    LexHarness h(s);
    EXPECT_EQ(1, h.Run());
    EXPECT_EQ("* A*", ChainTags(&s.q));
  }
  {
    // A blank in the match result reports the change too.
    Sentence s("ZNN");
    AddModel(s[1], "NN", "@\\ @");
    LexHarness h(s);
    EXPECT_EQ(1, h.Run());
    EXPECT_EQ("*Z N*", ChainTags(&s.q));
  }
  {
    // An own translation longer than the buffer is cut to it.
    Sentence s("ZN");
    const std::string longText(250, 'y');
    AddModel(s[1], "N", ("@" + longText).c_str());
    LexHarness h(s);
    h.Run();
    EXPECT_EQ(kWordTranSize - 1, std::strlen(s[1]->tranbuf));
  }
}

// The pass after this one takes the array as it stands only when no model
// matched: a model's own result retags its word in place, and the rebuild
// brings that word up to date (a noun made of a noun-or-verb sheds its
// verbal features).
TEST(LexicalRules, ThePassAfterRebuildsOnlyWhenAModelMatched) {
  {
    Sentence s("ZN");
    GramSet(s[1]->egram, 6, 6);
    AddModel(s[1], "N", "N");
    LexHarness h(s);
    h.Run();
    EXPECT_EQ('N', s[1]->type);
    EXPECT_FALSE(h.p.arrayFresh);
    h.p.RebuildForPass();
    EXPECT_FALSE(GramBit(s[1]->egram, 6, 6));
  }
  {
    Sentence s("ZN");
    AddModel(s[1], "V", "N");  // matches nowhere
    LexHarness h(s);
    h.Run();
    EXPECT_TRUE(h.p.arrayFresh);
  }
}

TEST(LexicalRules, PrepositionsAreMarked) {
  {
    // The owner is a preposition.
    Sentence s("PN");
    AddModel(s[1], "N", "@");
    LexHarness h(s);
    h.Run();
    EXPECT_EQ('w', s[1]->mark);
    EXPECT_EQ(0, s[2]->mark);
  }
  {
    // The match ends on a preposition.
    Sentence s("VNP");
    AddModel(s[1], "NP", "@");
    LexHarness h(s);
    h.Run();
    EXPECT_EQ(0, s[1]->mark);
    EXPECT_EQ('w', s[3]->mark);
    EXPECT_FALSE(GramBit(s[3]->egram, 8, 11));
  }
  {
    // A pattern ending with a set marks the preposition with E8.11 instead.
    Sentence s("VNP");
    AddModel(s[1], "N[P]", "@");
    LexHarness h(s);
    h.Run();
    EXPECT_EQ(0, s[3]->mark);
    EXPECT_TRUE(GramBit(s[3]->egram, 8, 11));
  }
}

TEST(LexicalRules, Conditions) {
  struct Case {
    const char* name;
    const char* tags;  // W, T and what follows
    char condition;
    std::function<void(Sentence&)> setup;
    bool applied;
    std::function<void(Sentence&)> check;
  };
  const auto none = [](Sentence&) {};
  const Case cases[] = {
      {"2 with a number", "NVD", '2', [](Sentence& s) { s[2]->number = 1; }, true, nullptr},
      {"2 without", "NVD", '2', none, false, nullptr},
      {"3 on J", "JVD", '3', none, true, nullptr},
      {"3 on N", "NVD", '3', none, false, nullptr},
      {"a on P", "NPD", 'a', none, true, nullptr},
      {"a on V", "NVD", 'a', none, false, nullptr},
      {"b on V", "NVD", 'b', none, true, nullptr},
      {"b on P", "NPD", 'b', none, false, nullptr},
      {"c", "NVD", 'c', none, true, [](Sentence& s) { EXPECT_EQ(2, s[1]->feat_m); }},
      {"e at the end", "NV", 'e', none, true, nullptr},
      {"e before a word", "NVD", 'e', none, false, nullptr},
      {"f", "NVD", 'f', [](Sentence& s) { s[1]->status = 3; }, true,
       [](Sentence& s) { EXPECT_EQ(0, s[1]->status); }},
      {"n singular", "NVD", 'n', none, true, [](Sentence& s) { EXPECT_EQ(0x8D, s[1]->sense); }},
      {"n plural", "NVD", 'n', [](Sentence& s) { s[2]->number = 1; }, true,
       [](Sentence& s) { EXPECT_EQ(0x8A, s[1]->sense); }},
      {"n on a combination word", "NVD", 'n', [](Sentence& s) { s[1]->mark = 'w'; }, true,
       [](Sentence& s) { EXPECT_EQ(0, s[1]->sense); }},
      {"s on P", "NPD", 's', none, true, [](Sentence& s) { EXPECT_EQ(0xAF, s[1]->sense); }},
      {"s on V", "NVD", 's', none, false, [](Sentence& s) { EXPECT_EQ(0, s[1]->sense); }},
      {"t on N", "NND", 't', none, true, nullptr},
      {"t on V", "NVD", 't', none, false, nullptr},
      {"w plain", "NVD", 'w', none, true, nullptr},
      {"w on a combination owner", "NVD", 'w', [](Sentence& s) { s[1]->mark = 'w'; }, false,
       nullptr},
      {"w on a combination word", "NVD", 'w', [](Sentence& s) { s[2]->mark = 'w'; }, false,
       nullptr},
      {"w on a combination word with E8.11", "NVD", 'w',
       [](Sentence& s) {
         s[2]->mark = 'w';
         GramSet(s[2]->egram, 8, 11);
       },
       true, nullptr},
      {"any other letter", "NVD", 'z', none, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sentence s(c.tags);
    c.setup(s);
    const char t[2] = {static_cast<char>(s[2]->type), '\0'};
    // The owner keeps its tag ('@') and takes a translation; 's' retags it.
    const std::string result = std::string("@done\\\\") + c.condition;
    AddModel(s[1], t, result.c_str());
    const unsigned char before = s[1]->type;
    LexHarness h(s);
    h.Run();
    EXPECT_EQ(c.applied ? "done" : "", Tran(s[1]));
    EXPECT_EQ(c.applied && c.condition == 's' ? 'A' : before, s[1]->type);
    if (c.check) c.check(s);
  }
}

TEST(LexicalRules, FieldsWithoutTheirNulAreReadWithinTheirSize) {
  Sentence s("ZN");
  AddModel(s[1], "N", "X");
  std::memset(s[1]->models[0].result, 'r', sizeof(ModelEntry::result));  // no NUL at all
  s[1]->models[0].result[0] = '@';
  LexHarness h(s);
  h.Run();
  EXPECT_EQ(kWordTranSize - 1, std::strlen(s[1]->tranbuf));
  EXPECT_EQ(nullptr, s[1]->models);
}

TEST(LexicalRules, ParsersWithoutTagsAndWordsWithoutModelArrays) {
  EXPECT_EQ(0, RunLexicalPass(nullptr));
  CChunkParser bare;
  EXPECT_EQ(0, RunLexicalPass(&bare));
  Sentence s("ZN");
  s[1]->nmodels = 3;  // a count left behind by released models
  LexHarness h(s);
  EXPECT_EQ(0, h.Run());
  EXPECT_EQ("*ZN*", ChainTags(&s.q));
}

}  // namespace
