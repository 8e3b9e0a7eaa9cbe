// The word finder: opening, the sentence walk, exact lookup, redirects,
// continuations, accents, unknown words, prefixes, splits, sources and the
// base class's own hooks.
#include "lexicon/finder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "finder_testutil.h"
#include "foundation/translit.h"
#include "lexicon/newwords.h"

using findertest::Harness;
using findertest::Lemma;
using findertest::Ru;
using findertest::Tran;

namespace {

// ---- Opening ------------------------------------------------------------------

TEST(FinderOpen, BuffersAndQueue) {
  // The harness's default finder is a CDeFinder. An open finder has every work buffer, key and
  // spare allocated, uses engine queue 0 and has lang set to "DE".
  Harness<> h;
  CDeFinder& f = h.finder;
  EXPECT_EQ(f.opened, 1);
  EXPECT_EQ(f.engine, &h.engine);
  EXPECT_EQ(f.settings, &h.settings);
  EXPECT_EQ(f.dicsys, h.sys);
  EXPECT_EQ(f.que, &h.engine.queues[0]);
  for (char* w : f.work) EXPECT_NE(w, nullptr);
  EXPECT_NE(f.key, nullptr);
  EXPECT_NE(f.spare, nullptr);
  EXPECT_STREQ(f.lang, "DE");
  // Reopening closes first and opens again; a null engine closes.
  EXPECT_EQ(f.OpenFinder(&h.engine), 1);
  EXPECT_EQ(f.opened, 1);
  // A null engine returns 0, frees key and work buffers, and leaves them null.
  EXPECT_EQ(f.OpenFinder(nullptr), 0);
  EXPECT_EQ(f.opened, 0);
  EXPECT_EQ(f.key, nullptr);
  for (char* w : f.work) EXPECT_EQ(w, nullptr);
}

TEST(FinderOpen, MissingPrefixListFails) {
  // The harness here leaves opening to the test. A CDeFinder fails to open without its prefix
  // list, and stays in the closed state.
  Harness<> h({"main.txt"}, false);
  std::remove(h.dir.File("prefde.pre").c_str());
  EXPECT_EQ(h.finder.OpenFinder(&h.engine), 0);
  EXPECT_EQ(h.finder.opened, 0);
  EXPECT_EQ(h.finder.key, nullptr);
  // A list without entries cannot be loaded either.
  dictest::WriteBytes(h.dir.File("prefde.pre"), "* only a comment\n");
  // A list whose only line starts with '*' holds no entry and also fails, while a single entry
  // line suffices.
  EXPECT_EQ(h.finder.OpenFinder(&h.engine), 0);
  dictest::WriteBytes(h.dir.File("prefde.pre"), "an\n");
  EXPECT_EQ(h.finder.OpenFinder(&h.engine), 1);
}

TEST(FinderOpen, BaseFinderNeedsNoPrefixList) {
  // The base CFinder opens without a prefix list and leaves lang empty.
  Harness<CFinder> h({"main.txt"}, false);
  std::remove(h.dir.File("prefde.pre").c_str());
  EXPECT_EQ(h.finder.OpenFinder(&h.engine), 1);
  EXPECT_STREQ(h.finder.lang, "");
}

TEST(FinderOpen, ClosedFinderPassesWordsOver) {
  Harness<> h({"main.txt"}, false);
  h.Sentence({"cat"});
  // A closed finder looks nothing up, so the word keeps type '?'.
  h.finder.FindWords(0, nullptr);
  EXPECT_EQ(h.Word("cat")->type, '?');
}

// ---- The walk -----------------------------------------------------------------

TEST(FinderWalk, OnlyWordsThatNeedTheLookup) {
  // A 40-letter word and a word beginning with an apostrophe get no lookup and no lemma; "cat" is
  // found as 'N', and the comma keeps its own type.
  Harness<> h;
  const std::string forty(40, 'a');
  h.Sentence({forty, "'cat", "cat", ","});
  h.finder.FindWords(0, nullptr);
  std::vector<in_word*> w = h.Words();
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0]->type, '?');  // 40 letters
  EXPECT_EQ(w[0]->lemma, nullptr);
  EXPECT_EQ(w[1]->type, '?');  // begins with punctuation
  EXPECT_EQ(w[1]->lemma, nullptr);
  EXPECT_EQ(w[2]->type, 'N');
  EXPECT_EQ(w[3]->type, ',');
  // A '#' record in the sentence stays as it is.
  h.Sentence({"cat"});
  h.Word("cat")->type = '#';
  h.finder.FindWords(0, nullptr);
  EXPECT_EQ(h.Word("cat")->lemma, nullptr);
  EXPECT_EQ(h.Word("cat")->type, '#');
}

// With a delimiter at each end, 300 commas make 302 records. Each record's id is its position
// modulo 256: the record at position 256 gets 0, and the last, at 301, gets 45.
TEST(FinderWalk, NumbersWrapAfter255) {
  Harness<> h;
  std::vector<std::string> words(300, ",");
  h.Sentence(words);
  h.finder.FindWords(0, nullptr);
  int i = 0;
  for (QUE* q = h.Queue()->head; q != nullptr; q = q->next, ++i) EXPECT_EQ(q->id, i & 0xFF) << i;
  EXPECT_EQ(i, 302);
}

// The queue is built as Sentence builds one, a word between two '*' delimiters; after the call the
// finder points at engine queue 0 again, and clrtrans frees the local queue.
TEST(FinderWalk, GivenQueueReplacesTheEngineQueueForTheCall) {
  Harness<> h;
  QueHead other;
  initque(&other);
  enque_dlm(&other, '*', '*');
  in_word* cat = enque_word(&other, '?', "cat");
  enque_dlm(&other, '*', '*');
  h.finder.FindWords(0, &other);
  EXPECT_EQ(cat->type, 'N');
  EXPECT_EQ(h.finder.que, &h.engine.queues[0]);
  clrtrans(&other);
}

// ---- Exact lookup -------------------------------------------------------------

TEST(FinderLookup, ExactEntry) {
  // "Cat" is found through the lowercase entry, so the lemma is "cat". Its id is 2: the opening
  // delimiter is 0 and "The" is 1.
  Harness<> h;
  h.Find({"The", "Cat"});
  in_word* cat = h.Word("Cat");
  ASSERT_NE(cat, nullptr);
  EXPECT_EQ(cat->type, 'N');
  EXPECT_EQ(cat->prevtag, 'N');
  EXPECT_EQ(cat->status, 3);
  EXPECT_EQ(Tran(cat), Ru("koshka"));
  EXPECT_EQ(cat->tran, cat->tranbuf);
  EXPECT_EQ(Lemma(cat), "cat");
  EXPECT_EQ(cat->id, 2);
  // GetCurrentDicHandler returns the handle that answered the last lookup.
  EXPECT_EQ(h.finder.GetCurrentDicHandler(), h.finder.curdic);
}

TEST(FinderLookup, PriorityAndCurrentDictionary) {
  // "dog" is in both dictionaries; the head of queue 1 answers, and curdic is set to that head.
  Harness<> h({"main.txt", "second.txt"});
  h.Find({"dog"});
  EXPECT_EQ(Tran(h.Word("dog")), Ru("sobaka"));
  DicHandler* first = static_cast<DicHandler*>(h.sys->ques[1].head);
  EXPECT_EQ(h.finder.curdic, first);
}

// The redirect rewrites the word in place: text becomes "color" and len becomes 5 before the
// translation is read.
TEST(FinderLookup, Redirect) {
  Harness<> h;
  h.Find({"colour"});
  in_word* w = h.Words()[0];
  EXPECT_STREQ(w->text, "color");
  EXPECT_EQ(w->len, 5);
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(Tran(w), Ru("cvet"));
  EXPECT_EQ(Lemma(w), "color");
}

// "loopa" and "loopb" redirect to each other, so the text is whichever the chain stopped on, with
// status 0, and "cat" after it is still looked up.
TEST(FinderLookup, RedirectCycleStops) {
  Harness<> h;
  h.Find({"loopa", "cat"});
  std::vector<in_word*> w = h.Words();
  ASSERT_EQ(w.size(), 2u);
  // The chain is given up: the word is left unknown, and the walk goes on.
  EXPECT_TRUE(std::strcmp(w[0]->text, "loopa") == 0 || std::strcmp(w[0]->text, "loopb") == 0);
  EXPECT_EQ(w[0]->status, 0);
  EXPECT_EQ(w[1]->type, 'N');
}

// The entry in the first dictionary is continued in the second, so curdic ends on the second
// handle, the head's next.
TEST(FinderLookup, ContinuationIntoTheNextDictionary) {
  Harness<> h({"main.txt", "second.txt"});
  h.Find({"ambig"});
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(Tran(w), Ru("neyasno"));
  EXPECT_EQ(h.finder.curdic, static_cast<DicHandler*>(h.sys->ques[1].head->next));
  // The same through the stem: the continuation of the first dictionary's
  // entry is read in the second.
  h.Find({"ambigs"});
  w = h.Words()[0];
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(Tran(w), Ru("neyasno"));
  EXPECT_EQ(Lemma(w), "ambig");
}

// Every dictionary only continues "cats", so the exact lookup gives nothing and the ending
// analysis reduces the word to "cat"; with a single dictionary the result is the same.
TEST(FinderLookup, ContinuationEverywhereFallsThroughToTheEndings) {
  Harness<> h({"main.txt", "second.txt"});
  h.Find({"cats"});
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(Lemma(w), "cat");
  EXPECT_EQ(Tran(w), Ru("koshka"));
  // Alone (no next dictionary) it falls through just the same.
  Harness<> one;
  one.Find({"cats"});
  EXPECT_EQ(one.Words()[0]->type, 'N');
}

// The first word is the plain spelling and the second the accented one; both have sense 0. The
// third word has no accented form in its entry, so sense is set to '^'.
TEST(FinderLookup, AccentVariants) {
  Harness<> h;
  h.Find({"cafe", "caf\x82", "\x82" "el"});
  std::vector<in_word*> w = h.Words();
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(Tran(w[0]), Ru("kafe"));  // the plain spelling: cut at "|^"
  EXPECT_EQ(w[0]->sense, 0);
  EXPECT_EQ(Tran(w[1]), Ru("kafe-akcent"));  // the accented spelling
  EXPECT_EQ(w[1]->sense, 0);
  EXPECT_EQ(w[1]->type, 'N');
  EXPECT_EQ(Lemma(w[1]), "cafe");
  // An accented word whose entry has no accented form.
  EXPECT_EQ(w[2]->sense, '^');
  EXPECT_EQ(Tran(w[2]), Ru("ugor"));
}

// "went" keeps its own translation and takes "go" as lemma, while "gone" has no translation of its
// own and takes the source's. "went away" is merged into one record before ".".
TEST(FinderLookup, SourceForm) {
  Harness<> h;
  h.Find({"went", "gone"});
  in_word* went = h.Word("went");
  EXPECT_EQ(Lemma(went), "go");
  EXPECT_EQ(Tran(went), Ru("poshel"));  // its own translation stays
  EXPECT_EQ(went->type, 'V');
  in_word* gone = h.Word("gone");
  EXPECT_EQ(Lemma(gone), "go");
  EXPECT_EQ(gone->prevtag, 'V');
  EXPECT_EQ(Tran(gone), Ru("idti"));  // none of its own: the source's
  // The combinations of the source form are tried too.
  h.Find({"went", "away", "."});
  ASSERT_EQ(h.Texts(), "went away|.");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("uhodit"));
  EXPECT_EQ(h.Words()[0]->type, 'V');
}

// With transliterate on, tranbuf holds xliterate's rendering of "smith" and status is 3; with it
// off, tranbuf stays empty with status 0; mark is '=' in both.
TEST(FinderLookup, Transliteration) {
  for (int on : {1, 0}) {
    Harness<> h;
    h.settings.transliterate = static_cast<short>(on);
    h.Find({"smith"});
    in_word* w = h.Words()[0];
    char expect[kWordTranSize];
    expect[0] = '\0';
    if (on) xliterate(expect, sizeof expect, "smith", 1);
    EXPECT_STREQ(w->tranbuf, expect) << on;
    EXPECT_EQ(w->status, on ? 3 : 0) << on;
    EXPECT_EQ(w->mark, '=') << on;
    EXPECT_EQ(w->type, 'N') << on;
  }
}

// A form met again is answered from what its first lookup found: through
// the shipped dictionary, sentences that repeat their words give every
// record as a finder that meets each sentence first gives it.
TEST(FinderLookup, FormMetAgainAsTheFirstTime) {
  // The shipped dictionary lies in the directory of the path in CONCEPT_BINARY. The "again"
  // harness sees every sentence in turn, while a new harness sees each one only once. In the
  // second round, every word the "again" harness meets has been met before.
  const std::string binary = CONCEPT_BINARY;
  const std::string shipped = binary.substr(0, binary.rfind('/')) + "/basedeen.dic";
  const std::vector<std::vector<std::string>> sentences = {
      {"She", "took", "care", "of", "the", "house", "."},
      {"Take", "the", "house", "in", "front", "of", "it", "."},
      {"She", "went", "out", "of", "the", "house", "."},
      {"take", "care", ",", "she", "said", "."},
      {"in", "front", "of", "the", "houses", "she", "took", "it", "."},
      {"It", "was", "out", "of", "the", "question", "."},
  };
  // Gathers, for each record, the fields a lookup sets, including the number of model entries and
  // nmodels, so any difference between the two harnesses shows in one string.
  auto dump = [](Harness<>& h) {
    std::string s;
    for (in_word* w : h.Words()) {
      const std::size_t models = findertest::ModelEntries(w).size();
      s += std::string(w->text) + "/" + std::to_string(w->type) + "/" + std::to_string(w->prevtag) + "/" +
           std::to_string(w->status) + "/" + std::to_string(w->mark) + "/" + Tran(w) + "/" + Lemma(w) + "/" +
           std::to_string(models) + "/" + std::to_string(w->nmodels) + " ";
    }
    return s;
  };
  Harness<> again(std::vector<std::string>{});
  ASSERT_NE(dic_load(again.sys, 1, shipped.c_str(), 6), nullptr);
  for (int round = 0; round < 2; ++round) {
    for (const auto& words : sentences) {
      SCOPED_TRACE(words[0] + " " + words[1] + " " + words[2]);
      Harness<> fresh(std::vector<std::string>{});
      ASSERT_NE(dic_load(fresh.sys, 1, shipped.c_str(), 6), nullptr);
      fresh.Find(words);
      again.Find(words);
      EXPECT_EQ(dump(again), dump(fresh));
    }
  }
}

// The word is still classified 'N', but status stays 0 and no translation is written.
TEST(FinderLookup, NoTranslateKeepsTheTranslationOut) {
  Harness<> h;
  h.settings.noTranslate = 1;
  h.Find({"cat"});
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(w->status, 0);
  EXPECT_STREQ(w->tranbuf, "");
}

// ---- Unknown words ------------------------------------------------------------

struct UnknownCase {
  const char* word;
  unsigned char deType;    // CDeFinder
  unsigned char baseType;  // CFinder
};

// Each unknown word is followed by "cat" to show the walk goes on. Each gets person 3 and feat_g
// 1. Only the capitalised "Xyzzy" is tagged differently by the two classes: 'N' in CDeFinder and
// 0x89 in CFinder.
TEST(FinderUnknown, Tags) {
  const UnknownCase cases[] = {
      {"xq", '#', '#'},         // two letters
      {"e.g", '#', '#'},        // a dot: no ending analysis
      {"Xyzzy", 'N', 0x89},     // capitalised
      {"xxzy", '#', '#'},       // the first two letters the same
      {"zzzzzzz", '?', '?'},    // no ending, nothing else
  };
  for (const UnknownCase& c : cases) {
    Harness<> de;
    de.Find({c.word, "cat"});
    in_word* w = de.Words()[0];
    EXPECT_EQ(w->type, c.deType) << c.word;
    EXPECT_EQ(w->person, 3) << c.word;
    EXPECT_EQ(w->feat_g, 1) << c.word;
    EXPECT_EQ(de.Words()[1]->type, 'N') << c.word;
    Harness<CFinder> base;
    base.Find({c.word});
    EXPECT_EQ(base.Words()[0]->type, c.baseType) << c.word;
  }
  Harness<CFinder> base;
  base.Find({"Xyzzy"});
  EXPECT_EQ(base.Words()[0]->prevtag, 0x89);
  Harness<> de;
  de.Find({"Xyzzy"});
  // An unknown word leaves no answering dictionary, and CDeFinder also sets prevtag and etype to
  // 'N'.
  EXPECT_EQ(de.finder.curdic, nullptr);
  EXPECT_EQ(de.Words()[0]->prevtag, 'N');
  EXPECT_EQ(de.Words()[0]->etype, 'N');
}

TEST(FinderUnknown, OfferedToTheCollectedWordList) {
  Harness<> h;
  h.settings.logUnknown = 1;
  h.settings.collectNew = 1;
  // Without a list nothing is stored.
  h.Find({"zzzzzzz"});
  // No list is attached yet, so the count stays 0 even with collecting on.
  EXPECT_EQ(h.engine.wordListCount[1], 0);
  WordListEntry list[4] = {};
  h.engine.wordLists[1] = list;
  h.engine.wordListCap[1] = 4;
  // With a four-slot list attached, each unknown word is stored with '*' appended, in sentence
  // order; the known "cat" is not. The stored texts are freed with free.
  h.Find({"zzzzzzz", "cat", "xq"});
  ASSERT_EQ(h.engine.wordListCount[1], 2);
  EXPECT_STREQ(list[0].text, "zzzzzzz*");
  EXPECT_STREQ(list[1].text, "xq*");
  for (WordListEntry& e : list) std::free(e.text);
  // The list is a local array, so it is detached before the harness outlives it.
  h.engine.wordLists[1] = nullptr;
}

// ---- Prefixes -----------------------------------------------------------------

TEST(FinderPrefix, StrippedAndLookedUpAgain) {
  // The prefix "un" is stripped into prefix, its translation goes to pretext, and the rest, "cat",
  // is looked up to status 3.
  Harness<> h;
  h.Find({"uncat"});
  in_word* w = h.Words()[0];
  EXPECT_STREQ(w->text, "cat");
  EXPECT_EQ(w->len, 3);
  EXPECT_STREQ(w->prefix, "un");
  EXPECT_EQ(std::string(w->pretext), Ru("ne"));
  EXPECT_EQ(w->type, 'N');
  EXPECT_EQ(w->status, 3);
}

TEST(FinderPrefix, AWordWrittenAsANameKeepsItsPrefix) {
  // Where the capital is not the sentence's (after a word or a comma) the
  // word is a name; where it is, the prefix goes unless the rest is unknown.
  // A prefix before a hyphen goes as ever.
  struct Case {
    std::vector<std::string> sentence;
    const char* text;
    const char* prefix;
  } cases[] = {
      {{"the", "Uncat"}, "Uncat", ""},
      {{"the", ",", "Overcat"}, "Overcat", ""},
      {{"Uncat"}, "cat", "Un"},
      {{"Unzork"}, "Unzork", ""},
      {{"the", ".", "Unzork"}, "Unzork", ""},
      {{"the", "uncat"}, "cat", "un"},
      {{"the", "UNCAT"}, "CAT", "UN"},
      {{"the", "Un-cat"}, "cat", "Un-"},
  };
  // Trace: "the Uncat" stays whole as a name. "Uncat" alone starts the sentence and loses "Un".
  // "Unzork" alone keeps it because "zork" is unknown. "Un-cat" loses "Un-" even as a name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence.back());
    Harness<> h;
    h.Find(c.sentence);
    in_word* w = h.Words().back();
    EXPECT_STREQ(w->text, c.text);
    EXPECT_EQ(w->len, static_cast<short>(std::strlen(c.text)));
    EXPECT_STREQ(w->prefix, c.prefix);
    if (c.prefix[0] == '\0') {
      EXPECT_STREQ(w->pretext, "");
    }
  }
}

// A word that is only a prefix is tagged 'D' with status 2 and takes the prefix's translation.
TEST(FinderPrefix, BarePrefix) {
  Harness<> h;
  h.Find({"over"});
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'D');
  EXPECT_EQ(w->status, 2);
  EXPECT_EQ(Tran(w), Ru("pere"));
}

// Without a prefix list no stripping is tried.
TEST(FinderPrefix, NoListNoPrefix) {
  Harness<> h;
  h.engine.prefixList = nullptr;
  h.Find({"uncat"});
  EXPECT_STREQ(h.Words()[0]->text, "uncat");
  EXPECT_STREQ(h.Words()[0]->prefix, "");
}

// ---- Splits -------------------------------------------------------------------

TEST(FinderSplit, HyphenAndSlash) {
  // The hyphen becomes its own record, kind 'D' and mark '/'. pos counts characters from the
  // word's start: "blackx" covers 0 to 5, the hyphen is at 6 and "whitex" at 7.
  Harness<> h;
  h.Find({"blackx-whitex"});
  ASSERT_EQ(h.Texts(), "blackx|-|whitex");
  std::vector<in_word*> w = h.Words();
  EXPECT_EQ(w[1]->kind, 'D');
  EXPECT_EQ(w[1]->mark, '/');
  EXPECT_EQ(w[1]->pos, 6);
  EXPECT_EQ(w[2]->pos, 7);
  EXPECT_EQ(w[0]->len, 6);
  EXPECT_NE(w[2]->lemma, nullptr);  // the second part was looked up too

  Harness<> s;
  s.Find({"cat/dog"});
  ASSERT_EQ(s.Texts(), "cat|/|dog");
  w = s.Words();
  EXPECT_EQ(w[0]->mark, '/');
  EXPECT_EQ(w[0]->type, 'N');
  EXPECT_EQ(w[2]->type, 'N');
  EXPECT_EQ(Tran(w[2]), Ru("sobaka"));
}

// Two hyphens stay one record, marked '!', and the part after it goes through ending analysis to
// "dog".
TEST(FinderSplit, TwoHyphens) {
  Harness<> h;
  h.Find({"abc--dogs"});
  ASSERT_EQ(h.Texts(), "abc|--|dogs");
  std::vector<in_word*> w = h.Words();
  EXPECT_EQ(w[1]->mark, '!');
  EXPECT_EQ(w[2]->type, 'N');
  EXPECT_EQ(Lemma(w[2]), "dog");
}

TEST(FinderSplit, LeadingHyphenEnds) {
  Harness<> h;
  h.Find({"-cat"});
  // "-cat" does not begin with a letter: the walk passes it over.
  EXPECT_EQ(h.Texts(), "-cat");
  // In "x-cat" the single letter "x" is tagged '#' as an unknown short word, and "cat" after the
  // hyphen is looked up to 'N'.
  Harness<> g;
  g.Sentence({"x-cat"});
  g.finder.FindWords(0, nullptr);
  EXPECT_EQ(g.Texts(), "x|-|cat");
  EXPECT_EQ(g.Words()[0]->type, '#');
  EXPECT_EQ(g.Words()[2]->type, 'N');
}

// ---- Base-class hooks ---------------------------------------------------------

struct SourceCase {
  const char* info;
  short keep;
  const char* source;   // null: none
  const char* pointer;  // the source pointer afterwards ("key": unchanged)
  const char* infoAfter;
};

// The source is the text between the first '\' and the next one. With keep 0 the info is cut at
// the first '\' and the source is terminated at its closing '\'. With keep 1 both stay intact. A
// "\\" pair moves the pointer to the text after it; with no '\' the pointer stays unchanged.
TEST(FinderHooks, GetSource) {
  const SourceCase cases[] = {
      {"V went", 0, nullptr, "key", "V went"},
      {"V went\\go\\", 0, "go", "go", "V went"},
      {"V went\\go\\", 1, "go\\", "go\\", "V went\\go\\"},
      {"V went\\go\\\\gone", 0, "go", "gone", "V went"},
      {"V went\\\\gone", 0, nullptr, "gone", "V went"},
      {"V\\go", 0, "go", "go", "V"},
  };
  CFinder f;
  for (const SourceCase& c : cases) {
    char info[64];
    std::strcpy(info, c.info);
    char key[] = "key";
    char* p = key;
    char* s = f.GetSource(info, &p, c.keep);
    if (c.source == nullptr)
      EXPECT_EQ(s, nullptr) << c.info;
    else
      EXPECT_STREQ(s, c.source) << c.info;
    EXPECT_STREQ(p, c.pointer) << c.info;
    EXPECT_STREQ(info, c.infoAfter) << c.info;
  }
}

// lexcmp gives 1 when the pattern matches the start of the text. '?' matches any character, and
// '&' matches any character of the given set. Without a set, '&' matches only itself.
TEST(FinderHooks, Lexcmp) {
  CFinder f;
  const char* v = "aeiouy";
  EXPECT_EQ(f.lexcmp("abc", "abc", nullptr), 1);
  EXPECT_EQ(f.lexcmp("abcd", "abc", nullptr), 1);  // the text may be longer
  EXPECT_EQ(f.lexcmp("ab", "abc", nullptr), 0);
  EXPECT_EQ(f.lexcmp("axc", "a?c", nullptr), 1);
  EXPECT_EQ(f.lexcmp("aec", "a&c", v), 1);
  EXPECT_EQ(f.lexcmp("abc", "a&c", v), 0);
  EXPECT_EQ(f.lexcmp("a&c", "a&c", nullptr), 1);
  EXPECT_EQ(f.lexcmp("", "", v), 1);
  EXPECT_EQ(f.lexcmp("abc", "abd", v), 0);
}

// After the common start "walk", the output is the second word's ending, '*', then the first
// word's ending. Words with no common start give whole words, "went*go". A five-byte buffer holds
// four characters, so "ing*ed" becomes "ing*".
TEST(FinderHooks, StrflxIsBounded) {
  CFinder f;
  char buf[32];
  EXPECT_STREQ(f.strflx("walked", "walking", buf, sizeof buf), "ing*ed");
  EXPECT_STREQ(f.strflx("go", "went", buf, sizeof buf), "went*go");
  char small[5];
  EXPECT_STREQ(f.strflx("walked", "walking", small, sizeof small), "ing*");
}

// In the base class: ConvertAccent changes nothing and returns 0, and with a null source it
// empties the output. SetDicMode returns 1, and a leading apostrophe is not a valid word start.
TEST(FinderHooks, Defaults) {
  CFinder f;
  char text[] = "Caf\x82";
  EXPECT_EQ(f.ConvertAccent(text, text), 0);
  EXPECT_STREQ(text, "Caf\x82");
  char out[8] = "x";
  EXPECT_EQ(f.ConvertAccent(nullptr, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(f.stricmp("Cat", "cAT"), 0);
  EXPECT_NE(f.stricmp("cat", "cut"), 0);
  EXPECT_EQ(f.SetDicMode(), 1);
  EXPECT_EQ(f.IsValidWordBegin("Cat"), 1);
  EXPECT_EQ(f.IsValidWordBegin("'cat"), 0);
  f.SetAccent(2);
  EXPECT_EQ(f.GetAccent(), 2);
  char dest[16] = "old";
  // A leading '=' is dropped and the rest copied, truncated to the buffer size minus one, so
  // "=abcdef" becomes "ab" in three bytes.
  f.XLiterate("=abc", dest, sizeof dest, "word");
  EXPECT_STREQ(dest, "abc");
  f.XLiterate("abc", dest, sizeof dest, "word");
  EXPECT_STREQ(dest, "abc");
  char tiny[3];
  f.XLiterate("=abcdef", tiny, sizeof tiny, "word");
  EXPECT_STREQ(tiny, "ab");
  // enque_word with a null queue makes a detached word, which the test releases with free_wrd and
  // then free.
  in_word* w = enque_word(nullptr, '?', "big");
  w->type = 'A';
  f.MorphCorr1('A', 0, w);
  EXPECT_EQ(w->feat_g, 1);
  EXPECT_EQ(f.PrefAnalys(w->text, w), nullptr);  // no engine, no list
  free_wrd(w);
  std::free(w);
}

// GetGram copies the info into tranbuf, sets status 3 and puts the tag in syncode[0]. When tranbuf
// ends in ';', new info is appended as an alternative, and info starting with '=' sets mark '='.
TEST(FinderHooks, BaseGetGram) {
  Harness<CFinder> h;
  in_word* w = enque_word(nullptr, '?', "cat");
  w->type = 'N';
  char info[] = "koshka";
  h.finder.GetGram(info, w, 'N', 0);
  EXPECT_EQ(w->status, 3);
  EXPECT_STREQ(w->tranbuf, "koshka");
  EXPECT_EQ(w->syncode[0], 'N');
  // A translation ending in ';' takes the next one as an alternative.
  char more[] = ";kot";
  std::strcpy(w->tranbuf, "koshka;");
  h.finder.GetGram(more, w, 'N', 0);
  EXPECT_STREQ(w->tranbuf, "koshka;kot");
  char eq[] = "=kot";
  h.finder.GetGram(eq, w, 'N', 0);
  EXPECT_EQ(w->mark, '=');
  free_wrd(w);
  std::free(w);
}

}  // namespace
