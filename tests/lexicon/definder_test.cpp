// The German/English finder: endings and flexions through the whole lookup,
// the "zu" infinitive, and the morphology, accent, transliteration and
// grammar hooks on their own.
#include "lexicon/definder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "finder_testutil.h"
#include "foundation/translit.h"

using findertest::Harness;
using findertest::Lemma;
using findertest::Ru;
using findertest::Tran;

namespace {

// A free-standing word record, released at the end of the scope.
struct Rec {
  // Builds the record through enque_word with no queue and the tag '?', so each case starts from
  // an untagged word with the given text, "word" when none is given.
  explicit Rec(const char* text = "word") : w(enque_word(nullptr, '?', text)) {}
  // Releases the record's fields with free_wrd and then the record itself with std::free, the same
  // pair the combine tests call by hand on records they build.
  ~Rec() {
    free_wrd(w);
    std::free(w);
  }
  // Lets a case write w->type as on the record itself, while the raw pointer w goes wherever an
  // in_word* is taken.
  in_word* operator->() { return w; }
  in_word* w;
};

// ---- Endings through the lookup -------------------------------------------------

struct EndingCase {
  const char* word;
  unsigned char type;
  const char* lemma;
  // The expected status, as the cases below show it: 3 where a stripped stem is found as a key, 1
  // where an ending was read but the word stays as written, and 0 where no ending is tried at all.
  unsigned char status;
};

// Each case builds its own Harness, because the finder keeps the ending of the last word it
// analysed (see Features) and a shared one would carry that state into the next case.
TEST(DeFinderEndings, Words) {
  const EndingCase cases[] = {
      {"cats", 'N', "cat", 3},        // "s" stripped, the empty flexion
      {"dogs", 'N', "dog", 3},
      {"played", 'E', "played", 1},   // only "d" is stripped: playe is no key
      {"loved", 'V', "love", 3},      // "d" stripped, love is a verb
      {"quickly", 'D', "quickly", 1}, // 'D' accepts no single-word entry
      {"glasses", 'z', "glasses", 1}, // glasse is no key
      {"eeling", '?', "eeling", 0},   // equal first letters: no endings
      {"fastest", 'A', "fast", 3},
      {"playing", 'g', "play", 3},
  };
  for (const EndingCase& c : cases) {
    Harness<> h;
    h.Find({c.word, "."});
    in_word* w = h.Words()[0];
    EXPECT_EQ(w->type, c.type) << c.word;
    EXPECT_EQ(Lemma(w), c.lemma) << c.word;
    EXPECT_EQ(w->status, c.status) << c.word;
    // The text stays as written even where the lemma differs: a stripped ending shows only in the
    // lemma.
    EXPECT_STREQ(w->text, c.word);
  }
}

// One word for every row of the ending table, straight through MorphAnalys:
// the first row whose ending ends the word is the only one used, so the
// words of rows 9, 11, 13 and 15 are taken by rows 8, 10, 12 and 12.
TEST(DeFinderEndings, EveryRowOfTheTable) {
  struct Case {
    const char* word;
    int row;            // the row the word is meant for
    const char* stem;   // null: no stem (shorter than two letters)
    unsigned char type;
    const char* ending;
    const char* digits;  // the row's class digits
    // The value MorphAnalys leaves in endtype for the row; it is not the ending's length, since
    // "t" gives 2 and "s" gives 1.
    short endtype;
  };
  const Case cases[] = {
      {"fastest", 1, "fast", 'd', "est", "2", 3},
      {"final", 2, "fin", 'd', "al", "2", 2},
      {"basically", 3, "basic", 'd', "ally", "2", 4},
      {"really", 3, "re", 'd', "ally", "2", 4},  // row 3 before "ly" of row 7
      {"john's", 4, "john", 'a', "'s", "2", 2},
      {"quiet", 5, "qui", 'a', "et", "2", 2},    // row 5 before "t" of row 6
      {"cat", 6, "ca", 'a', "t", "2", 2},
      {"quickly", 7, "quick", 'D', "ly", "", 2},
      {"loved", 8, "love", 'E', "d", "", 1},
      {"played", 9, "playe", 'E', "d", "", 1},   // row 8 takes "ed"
      {"playing", 10, "play", 'g', "ing", "", 3},
      {"singing", 11, "sing", 'g', "ing", "", 3},  // row 10 takes every "ing"
      {"cats", 12, "cat", 'z', "s", "", 1},
      {"boxes", 13, "boxe", 'z', "s", "", 1},    // row 12 takes "es"
      {"bigger", 14, "bigg", 'a', "er", "1", 2},
      {"glasses", 15, "glasse", 'z', "s", "", 1},  // and "sses"
      {"at", 6, nullptr, 'a', "t", "2", 2},      // a stem of one letter
  };
  // A fresh finder and record per case, so ending, endclass, endtype and status start empty and
  // each expectation comes from this word's row alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + ", row " + std::to_string(c.row));
    CDeFinder f;
    Rec w(c.word);
    // MorphAnalys takes a writable key, so the word is first copied into a buffer the size of a
    // word field.
    char key[kWordTextSize];
    WordFieldCopy(key, c.word);
    const char* stem = f.MorphAnalys(key, static_cast<short>(std::strlen(key)), w.w, nullptr);
    // The stem "a" of "at" is too short, so nothing is returned and the status stays 0; the row's
    // ending fields and the type are still set, as the checks below show.
    if (c.stem == nullptr) {
      EXPECT_EQ(stem, nullptr);
      EXPECT_EQ(w->status, 0);
    } else {
      ASSERT_NE(stem, nullptr);
      EXPECT_STREQ(stem, c.stem);
      EXPECT_EQ(w->status, 1);
    }
    EXPECT_EQ(w->type, c.type);
    // These fields are checked in both branches because MorphAnalys fills them from the row
    // whether or not it returns a stem.
    EXPECT_STREQ(f.ending, c.ending);
    EXPECT_EQ(f.endlen, static_cast<short>(std::strlen(c.ending)));
    ASSERT_NE(f.endclass, nullptr);
    EXPECT_STREQ(f.endclass, c.digits);
    EXPECT_EQ(f.endtype, c.endtype);
    EXPECT_EQ(f.dicmode, 0);
  }
  // With no row matching, the key comes back unchanged with its full length, the type is '?', and
  // endlen is 0.
  CDeFinder f;  // no row: the word keeps its length and is tagged '?'
  Rec w("book");
  char key[] = "book";
  EXPECT_STREQ(f.MorphAnalys(key, 4, w.w, nullptr), "book");
  EXPECT_EQ(w->type, '?');
  EXPECT_EQ(f.endlen, 0);
}

TEST(DeFinderEndings, Features) {
  // One harness for the whole sentence, so the finder's ending fields checked at the end belong to
  // the last word it analysed.
  Harness<> h;
  h.Find({"loved", "fastest", "cats", "played"});
  in_word* loved = h.Word("loved");
  EXPECT_EQ(loved->person, 3);
  EXPECT_EQ(loved->prevtag, 'V');
  EXPECT_EQ(Tran(loved), Ru("lyubit"));
  in_word* fastest = h.Word("fastest");
  EXPECT_EQ(fastest->tense, 2);
  EXPECT_EQ(fastest->mark, 'a');
  EXPECT_EQ(Tran(h.Word("cats")), Ru("koshka"));
  in_word* played = h.Word("played");
  EXPECT_EQ(played->prevtag, 'E');
  // "playe" is no key, so no translation is written and the record keeps only the 'E' tag from the
  // ending.
  EXPECT_STREQ(played->tranbuf, "");
  // "played" was read through the row of "d", which leaves endtype 1 and endlen 1; "loved",
  // analysed earlier, goes through the same row.
  EXPECT_EQ(h.finder.endtype, 1);  // of the last word analysed
  EXPECT_EQ(h.finder.endlen, 1);
  EXPECT_STREQ(h.finder.ending, "d");
}

// "takes" is stripped to "take" first, and the combination "take off" is then found from that stem
// while the merged text keeps the inflected form.
TEST(DeFinderEndings, CombinationFromAStem) {
  Harness<> h;
  h.Find({"takes", "off", "now"});
  ASSERT_EQ(h.Texts(), "takes off|now");
  in_word* w = h.Words()[0];
  EXPECT_EQ(w->type, 'V');
  EXPECT_EQ(Lemma(w), "take");
  EXPECT_EQ(Tran(w), Ru("snimat"));
  EXPECT_EQ(w->mark, 'w');
}

// ---- The "zu" infinitive ---------------------------------------------------------

TEST(DeFinderZu, SplitAfterAPrefix) {
  // The word is split into a record for "zu" and the rest with "zu" taken out; the prefix before
  // it stays recorded in prefixlen and prefixitem.
  Harness<> h;
  h.Find({"anzufangen", "."});
  ASSERT_EQ(h.Texts(), "zu|anfangen|.");
  in_word* zu = h.Words()[0];
  EXPECT_EQ(zu->type, 'b');
  EXPECT_EQ(zu->status, 1);
  EXPECT_EQ(zu->len, 2);
  in_word* rest = h.Words()[1];
  // Bit 8 of feat_m is set on the remainder, the record the split leaves after the new "zu"
  // record.
  EXPECT_NE(rest->feat_m & 8, 0);
  EXPECT_EQ(rest->type, 'V');
  EXPECT_EQ(Tran(rest), Ru("nachinat"));
  EXPECT_EQ(rest->id, 2);
  EXPECT_EQ(h.finder.prefixlen, 2);
  ASSERT_NE(h.finder.prefixitem, nullptr);
  EXPECT_STREQ(h.finder.prefixitem->word, "an");
}

// "anzuab" leaves too little after "zu" and stays whole, while "aufzuhoeren" splits as above.
TEST(DeFinderZu, OnlyWithRoomAfterThePrefix) {
  Harness<> h;
  h.Find({"anzuab", "aufzuhoeren"});
  EXPECT_EQ(h.Texts(), "anzuab|zu|aufhoeren");
}

// ---- Hooks ------------------------------------------------------------------------

TEST(DeFinderHooks, IsSynMorphOk) {
  CDeFinder f;
  struct Case {
    int cls;
    short type;
    const char* accepted;
    const char* refused;
  };
  const Case cases[] = {
      {'d', 3, "AdIEeG", "NZVh"}, {'d', 2, "AdIEeGNZ", "Vh"}, {'a', 2, "AdIEeGNZ", "V"},
      {'g', 3, "VzZe", "NA"},     {'z', 1, "AdGNEeIhVZ", "PD"}, {'z', 2, "", "NV"},
      {'E', 1, "VZeh", "NA"},     {'D', 2, "", "AVNd"},        {'?', 0, "", "AN"},
  };
  for (const Case& c : cases) {
    // IsSynMorphOk reads endtype as well as the class, which is why 'd' with 3 refuses the N and Z
    // that 'd' with 2 accepts; the zero code is refused for every case in the table.
    f.endtype = c.type;
    for (const char* p = c.accepted; *p; ++p) EXPECT_EQ(f.IsSynMorphOk(*p, c.cls), 1) << char(c.cls) << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_EQ(f.IsSynMorphOk(*p, c.cls), 0) << char(c.cls) << *p;
    EXPECT_EQ(f.IsSynMorphOk(0, c.cls), 0);
  }
}

TEST(DeFinderHooks, WordMorphFlexFound) {
  CDeFinder f;
  struct Case {
    int cls;
    short type;
    const char* info;
    const char* rest;
    short result;
    const char* flex;
  };
  const Case cases[] = {
      {'d', 3, "A x", "", 2, ""},     {'d', 3, "A x", "est", 3, "est"}, {'d', 4, "A x", "ned", 3, "ned"},
      {'d', 3, "A x", "ab", -1, nullptr}, {'d', 3, "$A x", "", -1, nullptr}, {'a', 2, "A x", "en", 3, "en"},
      {'a', 3, "A x", "", 0, nullptr}, {'g', 3, "V x", "d", 3, "d"},     {'z', 1, "N x", "n", 3, "n"},
      {'z', 2, "N x", "x", -1, nullptr}, {'E', 1, "V x", "", 0, nullptr}, {'D', 2, "A x", "x", -1, nullptr},
      {'d', 3, "A x", "es", -1, nullptr},  // a flexion must match with its whole length
  };
  for (const Case& c : cases) {
    f.endtype = c.type;
    // Reset before each case so that a flexion left by the previous case cannot satisfy the check
    // below; endflex is checked only where a case expects one.
    f.endflex = nullptr;
    // Results in the table: 3 with endflex set where the rest is a whole flexion, 2 or 0 for an
    // empty rest depending on class and type, and -1 for a rest that is no flexion or for
    // information starting with '$'.
    EXPECT_EQ(f.WordMorphFlexFound(c.cls, c.info, c.rest, "stem"), c.result) << char(c.cls) << c.rest;
    if (c.flex != nullptr) {
      ASSERT_NE(f.endflex, nullptr);
      EXPECT_STREQ(f.endflex, c.flex);
    }
  }
}

TEST(DeFinderHooks, MorphCorr) {
  // The one finder is shared by every block, so each block sets the endtype, endflex, endclass or
  // accents it relies on.
  CDeFinder f;
  {
    Rec w;
    f.endtype = 1;
    EXPECT_EQ(f.MorphCorr('h', 'E', w.w, ""), 'V');
    EXPECT_EQ(w->tense, 1);
    EXPECT_EQ(w->person, 2);
    EXPECT_EQ(w->number, 1);
  }
  {
    Rec w;
    w->type = 'E';
    EXPECT_EQ(f.MorphCorr('N', 'E', w.w, ""), 'E');  // other codes change nothing
  }
  {
    Rec w;
    f.endtype = 1;
    // With code 'Z' on class 'z', the empty flexion gives a noun and "en" gives a verb.
    f.endflex = "";
    EXPECT_EQ(f.MorphCorr('Z', 'z', w.w, ""), 'N');
    f.endflex = "en";
    EXPECT_EQ(f.MorphCorr('Z', 'z', w.w, ""), 'V');
    // Accents are switched back off after this block so that the blocks after it run without them.
    f.accents = 1;
    EXPECT_EQ(f.MorphCorr('h', 'z', w.w, ""), 'V');
    EXPECT_EQ(w->feat_m & 2, 2);
    EXPECT_EQ(w->tense, 1);
    f.accents = 0;
  }
  {
    Rec w;
    w->type = 'd';
    f.endtype = 3;
    f.endclass = "2";
    EXPECT_EQ(f.MorphCorr('d', 'd', w.w, ""), 'A');
    EXPECT_EQ(w->tense, 2);
    EXPECT_EQ(w->mark, 0);  // no mark for an entry coded 'd'
  }
  {
    Rec w;
    w->type = 'a';
    f.endtype = 2;
    f.endclass = "1";
    EXPECT_EQ(f.MorphCorr('Z', 'a', w.w, ""), 'N');
    EXPECT_EQ(w->number, 1);
    EXPECT_EQ(w->tense, 1);
  }
  {
    Rec w;
    w->type = 'n';
    f.endtype = 3;
    // Only the fields are checked here: tense and number stay 0, feat_c becomes 2, and the
    // record's tag 'n' is left as it was.
    f.endclass = "002";
    f.MorphCorr('V', 'd', w.w, "");
    EXPECT_EQ(w->tense, 0);
    EXPECT_EQ(w->number, 0);
    EXPECT_EQ(w->feat_c, 2);
    EXPECT_EQ(w->type, 'n');
  }
  {
    Rec w;
    w->type = 'g';
    EXPECT_EQ(f.MorphCorr('N', 'g', w.w, ""), 'N');
    w->type = 'g';
    EXPECT_EQ(f.MorphCorr('V', 'g', w.w, ""), 'g');
    w->type = 'D';
    EXPECT_EQ(f.MorphCorr('A', 'D', w.w, ""), 'D');
  }
}

TEST(DeFinderHooks, WcMorphCorrAndMorphCorr1) {
  CDeFinder f;
  Rec w;
  // Code 'n' gives 'N' and sets number 1; for code 'V' the result follows the third argument, as
  // the checks below show.
  EXPECT_EQ(f.WcMorphCorr('n', w.w, 'N', 0, 0, 0), 'N');
  EXPECT_EQ(w->number, 1);
  EXPECT_EQ(f.WcMorphCorr('V', w.w, 'N', 0, 0, 0), 'N');
  EXPECT_EQ(f.WcMorphCorr('V', w.w, 'V', 0, 0, 0), 'V');
  EXPECT_EQ(f.WcMorphCorr('V', w.w, 'X', 0, 0, 0), 'V');
  EXPECT_EQ(f.WcMorphCorr('V', w.w, 'z', 0, 0, 0), 'V');
  EXPECT_EQ(f.WcMorphCorr('P', w.w, 'V', 0, 0, 0), 'P');
  w->type = 'Z';
  // With the flag 0, code 'Z' leaves the tag as it is; with 1 it turns it into 'N'.
  f.MorphCorr1('Z', 0, w.w);
  EXPECT_EQ(w->type, 'Z');
  f.MorphCorr1('Z', 1, w.w);
  EXPECT_EQ(w->type, 'N');
  f.MorphCorr1('h', 1, w.w);
  EXPECT_EQ(w->feat_m & 2, 2);
  w->type = 'A';
  w->feat_g = 0;
  f.MorphCorr1('A', 0, w.w);
  EXPECT_EQ(w->feat_g, 0);  // the override does not set it
}

TEST(DeFinderHooks, SmallOverrides) {
  CDeFinder f;
  char text[] = "caf\x82 \x82t\x82";
  // Source and destination are the same buffer, so the text is converted in place; 3 is the count
  // returned for this text.
  EXPECT_EQ(f.ConvertAccent(text, text), 3);
  EXPECT_STREQ(text, "cafe ete");
  char out[4] = "x";
  // A null source still writes an empty string to the destination and returns 0.
  EXPECT_EQ(f.ConvertAccent(nullptr, out), 0);
  EXPECT_STREQ(out, "");
  f.dicmode = 'E';
  EXPECT_EQ(f.SetDicMode(), 0);
  f.dicmode = 0;
  EXPECT_EQ(f.SetDicMode(), 1);
  // A record tagged 'b', like the "zu" record the split makes, stops the search after
  // morphological analysis; other tags let it go on.
  Rec zu("zu");
  zu->type = 'b';
  EXPECT_EQ(f.ContinueSearchAfterMorphAnalys(zu.w), 0);
  zu->type = 'N';
  EXPECT_EQ(f.ContinueSearchAfterMorphAnalys(zu.w), 1);
  Rec u("Tom");
  f.DefUnknownWord(u.w);
  EXPECT_EQ(u->type, 'N');
  EXPECT_EQ(u->prevtag, 'N');
  EXPECT_EQ(u->etype, 'N');
  EXPECT_EQ(u->person, 3);
  EXPECT_EQ(u->feat_g, 1);
}

TEST(DeFinderHooks, XLiterate) {
  // Both settings are run, since only text after '=' is affected by transliteration.
  for (int on : {0, 1}) {
    Harness<> h;
    h.settings.transliterate = static_cast<short>(on);
    char dest[kWordTranSize] = "old";
    h.finder.XLiterate("abc", dest, sizeof dest, "smith");
    EXPECT_STREQ(dest, "old");  // no '=': nothing
    const std::string ru = "=" + Ru("kot");
    h.finder.XLiterate(ru.c_str(), dest, sizeof dest, "smith");
    EXPECT_EQ(std::string(dest), Ru("kot"));
    // With transliteration on, the result is xliterate of the given name, not the text after '=';
    // with it off, the text after '=' is copied.
    h.finder.XLiterate("=Smith", dest, sizeof dest, "smith");
    char expect[kWordTranSize];
    xliterate(expect, sizeof expect, "smith", 1);
    EXPECT_STREQ(dest, on ? expect : "Smith") << on;
    h.finder.XLiterate("=", dest, sizeof dest, "smith");
    EXPECT_STREQ(dest, on ? expect : "") << on;
    // Bounded by the destination.
    char tiny[4];
    // A long name into a four-byte buffer must still end within it.
    h.finder.XLiterate("=", tiny, sizeof tiny, "smithsonian");
    EXPECT_LT(std::strlen(tiny), sizeof tiny);
  }
}

struct GramCase {
  int code;
  const char* info;
  unsigned char type;
  unsigned char tense;
  unsigned char person;
  unsigned char number;
  unsigned char feat_c;
  unsigned char etype;
};

// Every code is given the information " x": the blank is passed over, "x" becomes the translation,
// the type is copied into syncode[0], and the status becomes 3.
TEST(DeFinderHooks, GetGramCodeFeatures) {
  const GramCase cases[] = {
      {'h', " x", 'V', 1, 0, 0, 8, 'V'}, {'F', " x", 'E', 1, 0, 0, 8, 'V'}, {'V', " x", 'V', 0, 0, 0, 8, 'V'},
      {'E', " x", 'E', 1, 0, 0, 8, 'V'}, {'n', " x", 'N', 0, 0, 1, 0, 0},   {'z', " x", 'Z', 0, 3, 1, 8, 'V'},
      {'v', " x", 'V', 0, 3, 0, 8, 'V'}, {'U', " x", 'U', 0, 3, 0, 8, 0},   {'y', " x", 'y', 0, 0, 0, 2, 0},
      {'S', " x", 'S', 0, 3, 0, 0, 0},   {0xEA, " x", 0xEA, 1, 0, 0, 8, 0},
  };
  Harness<> h;
  for (const GramCase& c : cases) {
    Rec w;
    // GetGram takes writable information, so each case copies it into a local buffer.
    char info[16];
    std::strcpy(info, c.info);
    h.finder.GetGram(info, w.w, c.code, 0);
    EXPECT_EQ(w->type, c.type) << c.code;
    EXPECT_EQ(w->tense, c.tense) << c.code;
    EXPECT_EQ(w->person, c.person) << c.code;
    EXPECT_EQ(w->number, c.number) << c.code;
    EXPECT_EQ(w->feat_c, c.feat_c) << c.code;
    EXPECT_EQ(w->etype, c.etype) << c.code;
    EXPECT_EQ(w->syncode[0], static_cast<char>(c.type)) << c.code;
    EXPECT_EQ(w->status, 3) << c.code;
    EXPECT_STREQ(w->tranbuf, "x") << c.code;
  }
  Rec f;
  char info[] = " x";
  // 'F' also sets sense and prevtag, and 'a' sets the mark, beyond what the table covers.
  h.finder.GetGram(info, f.w, 'F', 0);
  EXPECT_EQ(f->sense, 'n');
  EXPECT_EQ(f->prevtag, 'E');
  Rec a;
  h.finder.GetGram(info, a.w, 'a', 0);
  EXPECT_EQ(a->mark, 'a');
}

TEST(DeFinderHooks, GetGramSpecialWordsAndGrammar) {
  Harness<> h;
  {
    Rec w;
    char info[] = " #ok";
    char* rest = h.finder.GetGram(info, w.w, '#', 0);
    EXPECT_STREQ(rest, "ok");
    EXPECT_EQ(w->type, '#');
    // For a '#' word, GetGram returns the text after the code and writes it as the translation,
    // but the status stays 0.
    EXPECT_EQ(w->status, 0);  // a '#' word is not counted as translated
    EXPECT_STREQ(w->tranbuf, "ok");
  }
  {
    Rec w;
    std::string text = "[]" + Ru("kot");
    char info[32];
    std::strcpy(info, text.c_str());
    // The empty brackets of the grammar codes are passed over, and the text after them is both
    // returned and written as the translation.
    char* rest = h.finder.GetGram(info, w.w, 'N', 0);
    EXPECT_EQ(std::string(rest), Ru("kot"));
    EXPECT_EQ(Tran(w.w), Ru("kot"));
    EXPECT_EQ(w->type, 'N');
  }
  {
    // An extended synonym code before the translation.
    Rec w;
    char info[] = "AB x";
    // Letters before the blank extend the synonym code after the type letter, giving "NAB", while
    // the text after the blank is the translation.
    h.finder.GetGram(info, w.w, 'N', 0);
    EXPECT_STREQ(w->syncode, "NAB");
    EXPECT_STREQ(w->tranbuf, "x");
  }
  {
    // Settings belong to the harness shared by these blocks, so noTranslate is set back to 0
    // afterwards.
    h.settings.noTranslate = 1;
    Rec w;
    char info[] = " x";
    h.finder.GetGram(info, w.w, 'N', 0);
    EXPECT_EQ(w->status, 0);
    EXPECT_STREQ(w->tranbuf, "");
    h.settings.noTranslate = 0;
  }
  {
    // In another mode only a word tagged '?' takes the code.
    Rec w;
    w->type = 'A';
    char info[] = " x";
    // In mode 1 a record already tagged 'A' keeps its tag.
    h.finder.GetGram(info, w.w, 'N', 1);
    EXPECT_EQ(w->type, 'A');
  }
}

}  // namespace
