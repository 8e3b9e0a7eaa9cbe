// Word combinations: merged and word-by-word entries, the gap word, the
// longest key, models, the second pass, and the bounds of merged records.
#include "lexicon/combine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "finder_testutil.h"

using findertest::Harness;
using findertest::Lemma;
using findertest::Ru;
using findertest::Tran;

namespace {

int ModelNodes(const in_word* w) { return static_cast<int>(findertest::ModelEntries(w).size()); }

// ---- Merged entries -------------------------------------------------------------

TEST(CombineMerged, WordsBecomeOneRecord) {
  Harness<> h;
  h.Find({"in", "front", "of", "the", "house"});
  ASSERT_EQ(h.Texts(), "in front of|the|house");
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'P');
  EXPECT_EQ(w->prevtag, 'P');
  EXPECT_EQ(w->len, 11);
  EXPECT_EQ(w->mark, 'w');
  EXPECT_EQ(w->status, 3);
  EXPECT_EQ(Tran(w), Ru("pered"));
  EXPECT_NE(h.Word("the")->lemma, nullptr);  // the walk went on after "of"
}

TEST(CombineMerged, LongestKeyWins) {
  Harness<> h;
  h.Find({"to", "be", "sure", "."});
  ASSERT_EQ(h.Texts(), "to be sure|.");
  EXPECT_EQ(h.Words()[0]->type, 'D');
  EXPECT_EQ(Tran(h.Words()[0]), Ru("konechno"));
  h.Find({"to", "be", "here"});
  ASSERT_EQ(h.Texts(), "to be|here");
  EXPECT_EQ(h.Words()[0]->type, 'V');
}

TEST(CombineMerged, CombinationInTheNextDictionary) {
  Harness<> h({"main.txt", "second.txt"});
  h.Find({"take", "away", "."});
  ASSERT_EQ(h.Texts(), "take away|.");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("unosit"));
}

// Entries as the shipped English dictionary has them: a combination reached
// through an inflected form of its first word that has a reading writing it
// as it stands (a past's F, an -ing form's N, a comparative's A) is marked
// with that reading's code, and its information stays the combination's; a
// form without one ("relies") and the base form leave no mark.
TEST(CombineMerged, ReachedThroughAnInflectedFormIsMarked) {
  Harness<> h({"go*V[]Vgo\ngo on*V[]Vgo on\ngo out*V[]Vgo out\ngoing*g[]VgoAgoingNgoing\\go\\\n"
               "long*A[]long\nlong time*N[T]long time\nlonger*d[]AlongerDlonger\\long\\\n"
               "relied*E[]FreliedVrely\\rely\\\nrelies*v[]Vrely\\rely\\\n"
               "rely*V[]Vrely\nrely on*V[]Vrely on\nwent*h FwentVgo\\go\\\n"});
  struct Case {
    std::vector<std::string> words;
    const char* texts;
    const char* tran;
    unsigned char mark;
  } cases[] = {
      {{"relied", "on", "it"}, "relied on|it", "Vrely on", 'F'},
      {{"Went", "out", "."}, "Went out|.", "Vgo out", 'F'},
      {{"going", "on", "."}, "going on|.", "Vgo on", 'A'},
      {{"a", "longer", "time"}, "a|longer time", "long time", 'A'},
      {{"rely", "on", "it"}, "rely on|it", "Vrely on", 0},
      {{"relies", "on", "it"}, "relies on|it", "Vrely on", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts);
    h.Find(c.words);
    ASSERT_EQ(h.Texts(), c.texts);
    in_word* w = h.Words()[0]->mark == 'w' ? h.Words()[0] : h.Words()[1];
    EXPECT_EQ(Tran(w), c.tran);
    EXPECT_EQ(w->writtenmark, c.mark);
  }
}

// A noun combination whose head is its last word has the codes of its own
// entry, or none, not those of its first word, a modifier; a first word that
// stands for the whole (an adjective, a noun before "of") keeps its codes
// where the entry has none.  Codes: H sets 1.10 and K 5.9 on a noun, K 6.29
// on an adjective.
TEST(CombineMerged, NounCombinationTakesTheCodesOfItsHead) {
  Harness<> h({"bad*A[K]bad\nbad weather*N[]bad weather\ncup*N[K]cup\ncup of tea*N[]cup of tea\n"
               "kitchen*N[K]kitchen\nkitchen table*N[H]kitchen table\n"
               "kitchen tables*n[H]kitchen tables\\kitchen table\\\n"
               "phone*Z[K]VphoneNphone\nphone call*N[]phone call\n"});
  struct Case {
    std::vector<std::string> words;
    const char* texts;
    bool person, apparatus, adjective;
  } cases[] = {
      {{"the", "kitchen", "table"}, "the|kitchen table", true, false, false},
      {{"the", "kitchen", "tables"}, "the|kitchen tables", true, false, false},
      {{"a", "phone", "call"}, "a|phone call", false, false, false},
      {{"a", "cup", "of", "tea"}, "a|cup of tea", false, true, false},
      {{"bad", "weather", "."}, "bad weather|.", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts);
    h.Find(c.words);
    ASSERT_EQ(h.Texts(), c.texts);
    in_word* w = h.Words()[0]->mark == 'w' ? h.Words()[0] : h.Words()[1];
    EXPECT_EQ(GramBit(w->egram, 1, 10), c.person);
    EXPECT_EQ(GramBit(w->egram, 5, 9), c.apparatus);
    EXPECT_EQ(GramBit(w->egram, 6, 29), c.adjective);
  }
}

// The lines of the combinations a walk read are kept for the next walk
// that begins at the same place: the same sentences again give the same
// records, translations and kept entries; a dictionary loaded between the
// walks is read.
TEST(CombineMerged, WalksAgainAsTheFirstTime) {
  const std::vector<std::vector<std::string>> sentences = {
      {"in", "front", "of", "the", "house"}, {"take", "care", "."}, {"take", "it", "off", "."},
      {"to", "be", "sure", "."},            {"to", "be", "here"},  {"take", "the", "house", "."},
  };
  Harness<> h;
  std::vector<std::string> first;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < sentences.size(); ++i) {
      h.Find(sentences[i]);
      std::string got = h.Texts();
      for (in_word* w : h.Words()) got += "|" + Tran(w) + "|" + std::to_string(ModelNodes(w)) + "|" + std::to_string(w->nmodels);
      if (round == 0)
        first.push_back(got);
      else
        EXPECT_EQ(got, first[i]) << i;
    }
  }
  // A word of its own (the walk after its line) and a word no dictionary
  // holds alone (the walk from a lookup).
  h.Find({"take", "away", "."});
  EXPECT_EQ(h.Texts(), "take|away|.");
  h.Find({"z.k", "away", "."});
  EXPECT_EQ(h.Texts(), "z.k|away|.");
  std::string path = dictest::Compile(h.dir, "later.dic", "take away*V <unosit>\nz.k away*V <unosit>\n",
                                      dictest::Options("ENRU"));
  ASSERT_NE(dic_load(h.sys, 2, path.c_str(), 6), nullptr);
  h.Find({"take", "away", "."});
  EXPECT_EQ(h.Texts(), "take away|.");
  h.Find({"z.k", "away", "."});
  EXPECT_EQ(h.Texts(), "z.k away|.");
}

TEST(CombineMerged, LengthAndTextStayInBounds) {
  Harness<> h;
  h.Sentence({"in", "front", "of"});
  h.Words()[2]->pos = 300;  // a position far behind the text
  h.finder.FindWords(0, nullptr);
  ASSERT_EQ(h.Texts(), "in front of");
  EXPECT_EQ(h.Words()[0]->len, 11);

  // Three words of 39 letters: the merged text is cut at 79 characters.
  const std::string a(39, 'a'), b(39, 'b'), c(39, 'c');
  h.Sentence({a, b, c});
  std::vector<in_word*> w = h.Words();
  in_word* prev = static_cast<in_word*>(h.Queue()->head);
  char entry[] = "x y*N t";
  in_word* r = h.finder.HandleWc(entry, w[0], &prev, w[2], nullptr, 0);
  EXPECT_EQ(r, static_cast<in_word*>(h.Queue()->tail));
  EXPECT_EQ(std::strlen(w[0]->text), 79u);
  EXPECT_LE(w[0]->len, 79);
  EXPECT_EQ(prev, w[0]);
  EXPECT_EQ(h.Words().size(), 1u);
}

// ---- The gap word ----------------------------------------------------------------

TEST(CombineGap, MergedEntryReleasesTheGapWord) {
  Harness<> h;
  h.Find({"put", "it", "on"});
  ASSERT_EQ(h.Texts(), "put on");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("nadevat"));
  h.Find({"put", "on"});
  ASSERT_EQ(h.Texts(), "put on");
}

TEST(CombineGap, WordByWordPlacesTheGapWord) {
  Harness<> h;
  h.Find({"take", "off"});
  ASSERT_EQ(h.Texts(), "take off");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("snimat"));

  h.Find({"take", "it", "off", "."});
  ASSERT_EQ(h.Texts(), "take|it|off|.");
  std::vector<in_word*> w = h.Words();
  EXPECT_EQ(Tran(w[0]), Ru("snyat"));
  EXPECT_EQ(w[0]->mark, 'w');
  EXPECT_EQ(w[0]->status, 3);
  EXPECT_EQ(w[1]->mark, 'W');
  EXPECT_EQ(w[1]->type, '#');  // looked up after the combination
  EXPECT_EQ(Tran(w[2]), Ru("s"));
  EXPECT_EQ(w[2]->mark, 'w');
  EXPECT_EQ(w[2]->type, 'w');
}

TEST(CombineGap, GapWordFirst) {
  Harness<> h({"combine.txt"});
  h.Find({"pick", "them", "up", "."});
  ASSERT_EQ(h.Texts(), "them|pick up|.");
  EXPECT_EQ(Tran(h.Word("pick up")), Ru("podnyat"));
  EXPECT_EQ(h.Word("them")->mark, 'W');
}

TEST(CombineGap, EntryWithoutCodePutsTheGapBack) {
  Harness<> h;
  h.Sentence({"take", "it", "off"});
  std::vector<in_word*> w = h.Words();
  in_word* gap = nullptr;
  in_word* last = h.finder.FindWc(w[0], "~ off*", &gap);
  ASSERT_EQ(last, w[2]);
  ASSERT_EQ(gap, w[1]);
  EXPECT_EQ(h.Texts(), "take|off");
  in_word* prev = static_cast<in_word*>(h.Queue()->head);
  char entry[] = "~ off*";
  EXPECT_EQ(h.finder.HandleWc(entry, w[0], &prev, last, gap, 0), nullptr);
  EXPECT_EQ(h.Texts(), "take|it|off");

  // The base class applies nothing and leaves the sentence whole.
  Harness<CFinder> base;
  base.Find({"take", "it", "off", "."});
  EXPECT_EQ(base.Texts(), "take|it|off|.");
}

// ---- Word by word -------------------------------------------------------------------

TEST(CombineWordByWord, MorePartsThanWords) {
  Harness<> h;
  h.Find({"give", "up", "now"});
  ASSERT_EQ(h.Texts(), "give|up||now");
  std::vector<in_word*> w = h.Words();
  EXPECT_EQ(Tran(w[0]), Ru("brosit"));
  EXPECT_EQ(Tran(w[1]), Ru("vse"));
  EXPECT_EQ(Tran(w[2]), Ru("eto"));
  EXPECT_EQ(w[2]->kind, 'W');
  EXPECT_EQ(w[2]->mark, 'w');
  EXPECT_EQ(w[2]->type, 'w');
  EXPECT_EQ(w[2]->id, 2);
  EXPECT_NE(h.Word("now")->lemma, nullptr);
}

// A part of up to six Latin small letters reads as a synonym code: the new
// record keeps the part as its translation all the same.
TEST(CombineWordByWord, NewRecordKeepsAShortLatinPart) {
  Harness<> h({"ahead*Dahead\ngo*Vgo\ngo ahead*WVgoDaheadDmore\nnow*Dnow\n"});
  h.Find({"go", "ahead", "now"});
  ASSERT_EQ(h.Texts(), "go|ahead||now");
  in_word* more = h.Words()[2];
  EXPECT_EQ(Tran(more), "more");
  EXPECT_EQ(more->type, 'D');
  EXPECT_EQ(more->mark, 'w');

  // A part with grammar codes gets the text after them.
  Harness<> g({"ahead*Dahead\ngo*Vgo\ngo ahead*WVgoDaheadD[]more\nnow*Dnow\n"});
  g.Find({"go", "ahead", "now"});
  ASSERT_EQ(g.Texts(), "go|ahead||now");
  EXPECT_EQ(Tran(g.Words()[2]), "more");
}

TEST(CombineWordByWord, FewerPartsThanWords) {
  Harness<> h;
  h.Find({"kick", "the", "bucket", "today"});
  ASSERT_EQ(h.Texts(), "kick the bucket|today");
  in_word* w = h.Words()[0];
  EXPECT_EQ(Tran(w), Ru("umeret"));
  EXPECT_EQ(w->len, 15);
  EXPECT_EQ(w->mark, 'w');
}

TEST(CombineWordByWord, CodesAndWhatFollowsTheParts) {
  Harness<> m;
  m.Find({"make", "up", "stories"});
  ASSERT_EQ(m.Texts(), "make|up|stories");
  std::vector<in_word*> w = m.Words();
  EXPECT_EQ(w[0]->type, 'V');
  EXPECT_EQ(Tran(w[0]), Ru("sostavit"));
  EXPECT_EQ(Lemma(w[0]), "compose");  // the source form after the backslash
  EXPECT_EQ(w[1]->type, 'w');
  EXPECT_EQ(Tran(w[1]), Ru("vverh"));
  EXPECT_EQ(w[1]->status, 3);

  Harness<> h({"combine.txt"});
  h.Find({"get", "up", "."});
  ASSERT_EQ(h.Texts(), "get up|.");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("vstat") + ";" + Ru("podnyatsya"));

  h.Find({"turn", "on", "."});
  ASSERT_EQ(h.Texts(), "turn on|.");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("vklyuchit") + "/" + Ru("zajech"));

  h.Find({"hold", "on", "."});
  ASSERT_EQ(h.Texts(), "hold|on|.");
  EXPECT_EQ(Tran(h.Words()[0]), Ru("derjat"));  // 'w': the first word keeps its own
  EXPECT_EQ(Tran(h.Words()[1]), Ru("jdat"));

  h.Find({"let", "us", "."});
  ASSERT_EQ(h.Texts(), "let|" + Ru("my") + "|.");
  in_word* literal = h.Words()[1];
  EXPECT_EQ(literal->type, '#');
  EXPECT_EQ(literal->status, 2);
}

// ---- Models -----------------------------------------------------------------------

TEST(CombineModels, DollarEntryIsKeptNeverMerged) {
  Harness<> h;
  h.Find({"look", "after", "it"});
  ASSERT_EQ(h.Texts(), "look|after|it");
  in_word* look = h.Words()[0];
  ASSERT_EQ(look->nmodels, 1);
  ASSERT_NE(look->models, nullptr);
  EXPECT_STREQ(look->models[0].pattern, "after");
  EXPECT_EQ(std::string(look->models[0].result), "V " + Ru("zabotitsya"));
  EXPECT_EQ(look->type, 'V');
}

TEST(CombineModels, NotSearchedForTheLastWord) {
  Harness<> h;
  h.Find({"take"});
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'V');
  EXPECT_EQ(ModelNodes(w), 0);
  h.Find({"take", "."});
  EXPECT_EQ(ModelNodes(h.Words()[0]), 3);  // care, off, ~ off
}

// Entries kept on one word come back in the order they were kept, whatever
// their lengths: short ones share blocks, one longer than a block's room
// gets a block of its own, and the entries after it go on in order.
TEST(CombineModels, EntriesKeepTheirOrderAcrossBlocks) {
  Harness<> h;
  in_word* w = enque_word(nullptr, '?', "word");
  std::vector<std::string> kept;
  for (std::size_t len : {10u, 200u, 90u, 400u, 3u, 250u, 30u, 30u}) {
    std::string e = "k" + std::to_string(kept.size()) + "*V " + std::string(len, 'x');
    ASSERT_EQ(h.finder.GetModel(w, e.c_str()), 1);
    kept.push_back(e);
  }
  EXPECT_EQ(findertest::ModelEntries(w), kept);
  free_wrd(w);
  std::free(w);
}

// A walk leaves the entries that did not match on the word in the order of
// the dictionary, whether the next word's first letter rules all of them
// out at once, only some of them, or none (a gap entry is read in full);
// the second pass then applies the one the looser comparison matches.
TEST(CombineModels, WalkLeavesItsEntriesInOrder) {
  const std::string head = "around*Daround\nlook*Vlook\nlook after*Vx\nlook at*Vy\nlook into*Vz\n";
  const std::string plain = head + "now*Dnow\n";
  const std::string gap = head + "look ~ up*Vu\nnow*Dnow\n";
  const struct {
    const std::string* dictionary;
    std::vector<std::string> sentence;
    std::vector<std::string> models;
  } cases[] = {
      {&plain, {"look", "now", "."}, {"after*Vx", "at*Vy", "into*Vz"}},
      {&plain, {"look", "around", "."}, {"after*Vx", "at*Vy", "into*Vz"}},
      {&gap, {"look", "now", "."}, {"after*Vx", "at*Vy", "into*Vz", "~ up*Vu"}},
      {&gap, {"look", "around", "."}, {"after*Vx", "at*Vy", "into*Vz", "~ up*Vu"}},
  };
  for (const auto& c : cases) {
    Harness<> h({*c.dictionary});
    h.Find(c.sentence);
    EXPECT_EQ(findertest::ModelEntries(h.Words()[0]), c.models) << c.sentence[1];
  }
  // An accented capital is not the key word's letter for the walk, but is
  // for the second pass.
  Harness<> h({plain});
  h.Find({"look", "\x8e" "t", "."});
  EXPECT_EQ(h.Texts(), "look \x8e" "t|.");
}

// Lines side by side whose key words begin with one letter are passed over
// together when the next word begins with another; those whose letter it
// shares are compared one by one, and a match among them ends the walk as
// before.  A stretch ends where a dictionary ends.
TEST(CombineModels, StretchesOfOneLetterKeepTheirEntries) {
  const std::string words = "around*Daround\nbold*Abold\nby*Dby\nlook*Vlook\n";
  const std::string one = words + "look after*Vx\nlook at*Vy\nlook behind*Vb\nlook below*Vc\nlook by*Vd\nlook into*Vz\n";
  const std::string first = words + "look after*Vx\nlook behind*Vb\nlook below*Vc\n";
  const std::string second = "look by*Vd\nlook bye*Ve\nlook into*Vz\n";
  const std::vector<std::string> all = {"after*Vx", "at*Vy", "behind*Vb", "below*Vc", "by*Vd", "into*Vz"};
  const struct {
    std::vector<std::string> dictionaries;
    std::vector<std::string> sentence;
    std::string texts;
    std::vector<std::string> models;
  } cases[] = {
      {{one}, {"look", "around", "."}, "look|around|.", all},
      {{one}, {"look", "bold", "."}, "look|bold|.", all},
      {{one}, {"look", "by", "."}, "look by|.", {}},
      {{first, second},
       {"look", "around", "."},
       "look|around|.",
       {"after*Vx", "behind*Vb", "below*Vc", "by*Vd", "bye*Ve", "into*Vz"}},
      {{first, second}, {"look", "by", "."}, "look by|.", {}},
      // A line of the stretch that keeps no model ('w') leaves a gap in none.
      {{words + "look after*Vx\nlook at*wy\nlook away*Vz\nlook by*Vd\n"},
       {"look", "bold", "."},
       "look|bold|.",
       {"after*Vx", "away*Vz", "by*Vd"}},
  };
  for (const auto& c : cases) {
    Harness<> h(c.dictionaries);
    for (int round = 0; round < 2; ++round) {  // read, then from the kept lines
      h.Find(c.sentence);
      EXPECT_EQ(h.Texts(), c.texts) << c.sentence[1] << " " << round;
      if (!c.models.empty()) {
        EXPECT_EQ(findertest::ModelEntries(h.Words()[0]), c.models) << c.sentence[1] << " " << round;
      }
    }
  }
}

TEST(CombineModels, GetModel) {
  Harness<> h;
  in_word* w = enque_word(nullptr, '?', "word");
  for (int i = 0; i < 31; ++i) EXPECT_EQ(h.finder.GetModel(w, " next*$A rule"), 1);
  EXPECT_EQ(w->nmodels, 30);  // a 31st model is dropped
  EXPECT_STREQ(w->models[29].pattern, "next");
  EXPECT_STREQ(w->models[29].result, "A rule");
  EXPECT_EQ(h.finder.GetModel(w, "next*w x"), 1);  // 'w': nothing kept
  EXPECT_EQ(h.finder.GetModel(w, "no star"), 1);
  EXPECT_EQ(ModelNodes(w), 0);
  EXPECT_EQ(h.finder.GetModel(w, "next*V x"), 1);
  EXPECT_EQ(findertest::ModelEntries(w), std::vector<std::string>{"next*V x"});
  EXPECT_EQ(h.finder.GetModel(w, ""), 0);
  EXPECT_EQ(h.finder.GetModel(w, nullptr), 0);
  // A pattern longer than its field is cut.
  in_word* other = enque_word(nullptr, '?', "other");
  const std::string longPattern(100, 'p');
  EXPECT_EQ(h.finder.GetModel(other, (longPattern + "*$r").c_str()), 1);
  EXPECT_EQ(std::strlen(other->models[0].pattern), 79u);
  free_wrd(other);
  std::free(other);
  in_word* d = enque_dlm(nullptr, ',', 0);
  EXPECT_EQ(h.finder.GetModel(d, "next*V x"), 0);
  free_wrd(w);
  std::free(w);
  free_wrd(d);
  std::free(d);
}

// ---- The second pass --------------------------------------------------------------

TEST(CombineSecondPass, LemmaOfTheKeyWord) {
  Harness<> h;
  h.Find({"take", "cares"});
  ASSERT_EQ(h.Texts(), "take cares");
  in_word* w = h.Words()[0];
  EXPECT_EQ(Tran(w), Ru("zabotitsya"));
  EXPECT_EQ(w->prevtag, 'V');
  EXPECT_EQ(w->type, 'V');
}

TEST(CombineSecondPass, AccentedSpelling) {
  Harness<> h;
  h.Find({"gross", "\x81" "ber"});
  ASSERT_EQ(h.Texts(), "gross \x81" "ber");
  in_word* w = h.Words()[0];
  EXPECT_EQ(Tran(w), Ru("sverh"));
  EXPECT_EQ(w->prevtag, 'N');
  EXPECT_EQ(w->type, 'A');  // the second pass keeps the tag
}

TEST(CombineSecondPass, LooseComparisonKeepsNoModel) {
  Harness<> h;
  h.Sentence({"take", "Off", "now"});
  std::vector<in_word*> w = h.Words();
  in_word* gap = nullptr;
  EXPECT_EQ(h.finder.FindWcw(w[0], "off*V x", &gap), w[1]);
  EXPECT_EQ(h.finder.FindWcw(w[0], "up*V x", &gap), nullptr);
  EXPECT_EQ(gap, nullptr);
  EXPECT_EQ(ModelNodes(w[0]), 0);
  EXPECT_EQ(h.finder.FindWc(w[0], "up*V x", &gap), nullptr);
  EXPECT_EQ(ModelNodes(w[0]), 1);
  // The closing frame does not match a key word: a model is kept.
  EXPECT_EQ(h.finder.FindWc(w[1], "now later*V x", &gap), nullptr);
  EXPECT_EQ(ModelNodes(w[1]), 1);  // "now" mismatches the frame
  EXPECT_EQ(h.finder.FindWc(w[0], "*V x", &gap), nullptr);  // no key words
  EXPECT_EQ(ModelNodes(w[0]), 1);
  // Blanks and stars between the key words are passed over; the key ends at
  // the star after its last word.
  EXPECT_EQ(h.finder.FindWc(w[0], "  off   now *V x", &gap), w[2]);
  EXPECT_EQ(h.finder.FindWc(w[0], "off *V now", &gap), w[1]);
  EXPECT_EQ(h.finder.FindWc(w[0], "off now", &gap), w[2]);  // a key without information
  EXPECT_EQ(ModelNodes(w[0]), 1);
}

// A walk whose next word begins with none of its lines' letters leaves
// them all to the second pass, which tries them where the next word's
// lemma fits, the first time and from the kept lines alike.
TEST(CombineSecondPass, LinesLeftWholeAreTriedByTheLemma) {
  const std::string d = "go*V <idti>\nlook*V <smotret>\nlook after*V <x>\nlook at*V <y>\nlook go*V <z>\n"
                        "now*D <sejchas>\nwent*V <poshel>\\go\\\n";
  Harness<> h({d});
  for (int round = 0; round < 2; ++round) {
    h.Find({"look", "went", "."});
    EXPECT_EQ(Tran(h.Words()[0]), Ru("z")) << round;
    h.Find({"look", "now", "."});
    EXPECT_EQ(h.Texts(), "look|now|.") << round;
    EXPECT_EQ(findertest::ModelEntries(h.Words()[0]),
              (std::vector<std::string>{"after*V " + Ru("x"), "at*V " + Ru("y"), "go*V " + Ru("z")}))
        << round;
  }
}

// The first letters of a key word and a sentence word decide only where
// the whole comparison would: a letter in another case or with an accent
// is the same letter, and in the second pass a word whose lemma begins as
// the key word does may still match.
TEST(CombineSecondPass, FirstLettersDecideAsTheWholeWords) {
  Harness<> h;
  h.Sentence({"we", "Went", "\x81" "ber", "now"});
  std::vector<in_word*> w = h.Words();
  std::free(w[1]->lemma);
  w[1]->lemma = strdup("go");
  const struct {
    int from;
    const char* entry;
    bool loose;
    int last;  // -1: no match
  } cases[] = {
      {0, "went*V x", false, 1},  {0, "go*V x", true, 1},  {0, "go*V x", false, -1},
      {0, "gone*V x", true, -1},  {1, "uber*V x", true, 2}, {1, "uber*V x", false, -1},
      {1, "\x81" "ber now*V x", false, 3}, {0, "walked*V x", true, -1},
  };
  for (const auto& c : cases) {
    in_word* gap = nullptr;
    in_word* from = w[static_cast<std::size_t>(c.from)];
    in_word* last = c.loose ? h.finder.FindWcw(from, c.entry, &gap) : h.finder.FindWc(from, c.entry, &gap);
    EXPECT_EQ(last, c.last < 0 ? nullptr : w[static_cast<std::size_t>(c.last)]) << c.entry << (c.loose ? " loose" : "");
  }
  // Every strict mismatch, at the first letter or later, keeps its model.
  EXPECT_EQ(ModelNodes(w[0]), 1);
  EXPECT_EQ(ModelNodes(w[1]), 1);
}

}  // namespace
