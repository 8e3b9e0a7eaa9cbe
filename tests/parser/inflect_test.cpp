// English inflection: regular and irregular forms, consonant doubling,
// articles, the texts put before a word, and the walk of GenerateForms.
#include "parser/inflect.h"

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/settings.h"
#include "sentence_fixture.h"

namespace {

using parser_testing::NewRecord;

// A word ready for GenerateWord: tag, previous tag and translation; the
// source text, its entry (lemma) and the base-form mark where a case needs them.
struct Form {
  unsigned char type;
  unsigned char prevtag;
  const char* tran;
  unsigned char tense = 0;
  unsigned char number = 0;
  unsigned char person = 0;
  unsigned char etype = 0;
  short code_no = 0;
  unsigned char varflags = 0;
  const char* text = "word";
  const char* lemma = nullptr;
  unsigned char basemark = 0;
};

std::string Generate(const Form& f, in_word** keep = nullptr) {
  in_word* w = NewRecord('W', f.type, f.text);
  w->prevtag = f.prevtag;
  w->status = 4;
  w->tense = f.tense;
  w->number = f.number;
  w->person = f.person;
  w->etype = f.etype;
  w->code_no = f.code_no;
  w->varflags = f.varflags;
  w->basemark = f.basemark;
  if (f.lemma != nullptr) w->lemma = strdup(f.lemma);
  WordFieldCopy(w->tranbuf, f.tran);
  CEnGener g;
  g.GenerateWord(w);
  std::string out = w->tran;
  if (keep != nullptr) {
    *keep = w;
  } else {
    free_wrd(w);
    std::free(w);
  }
  return out;
}

struct Case {
  Form form;
  const char* expected;
};

class InflectTest : public ::testing::TestWithParam<Case> {};


TEST_P(InflectTest, BuildsTheForm) {
  const Case& c = GetParam();
  EXPECT_EQ(Generate(c.form), c.expected) << c.form.tran;
}

// Past tense of tag 'V': tense 1 and a code number other than -1.
INSTANTIATE_TEST_SUITE_P(
    PastTense, InflectTest,
    ::testing::Values(Case{{'V', 'V', "stop", 1}, "stopped"}, Case{{'V', 'V', "travel", 1}, "travelled"},
                      Case{{'V', 'V', "rain", 1}, "rained"},  // "ai" blocks doubling
                      Case{{'V', 'V', "open", 1}, "openned"},  // one vowel before 'n'
                      Case{{'V', 'V', "love", 1}, "loved"}, Case{{'V', 'V', "try", 1}, "tried"},
                      Case{{'V', 'V', "play", 1}, "played"}, Case{{'V', 'V', "taught", 1}, "taught"},
                      Case{{'V', 'V', "walked", 1}, "walked"}, Case{{'V', 'V', "visit", 1}, "visitted"},
                      Case{{'V', 'V', "refer", 1}, "refered"},  // "efer" keeps one 'r'
                      Case{{'V', 'V', "fix-", 1}, "fixed"},     // a final '-' is dropped
                      Case{{'V', 'V', "stop", 1, 0, 0, 0, -1}, "stop"}));  // code number -1

// Third person singular present of tag 'V' (tense 0, number 0, person 3).
INSTANTIATE_TEST_SUITE_P(
    ThirdPerson, InflectTest,
    ::testing::Values(Case{{'V', 'V', "try", 0, 0, 3}, "tries"}, Case{{'V', 'V', "play", 0, 0, 3}, "plays"},
                      Case{{'V', 'V', "buy", 0, 0, 3}, "buys"}, Case{{'V', 'V', "box", 0, 0, 3}, "boxes"},
                      Case{{'V', 'V', "fish", 0, 0, 3}, "fishes"}, Case{{'V', 'V', "go", 0, 0, 3}, "goes"},
                      Case{{'V', 'V', "buzz", 0, 0, 3}, "buzzes"}, Case{{'V', 'V', "read", 0, 0, 3}, "reads"},
                      Case{{'V', 'V', "is", 0, 0, 3}, "is"}, Case{{'V', 'V', "read", 0, 1, 3}, "read"},
                      Case{{'V', 'V', "read2red", 0, 0, 1}, "read"},  // the text is cut at a digit
                      Case{{'V', 'V', "idea", 0, 0, 3}, "ide"},       // a final 'a' is dropped
                      // Only the text before the first blank is inflected.
                      Case{{'V', 'V', "give up", 0, 0, 3, 'V'}, "gives up"},
                      // The past: the verb is inflected, the particle kept (an
                      // irregular verb's past comes from the form dictionary, see
                      // the generator's tests).
                      Case{{'V', 'V', "walk out", 1, 0, 0, 'V'}, "walked out"},
                      Case{{'V', 'V', "stop by", 1, 0, 0, 'V'}, "stopped by"},
                      // An entry coded as a verb form keeps its particle too.
                      Case{{'V', 'E', "look forward", 1, 0, 0, 'E'}, "looked forward"},
                      Case{{'G', 'G', "look forward", 0, 0, 0, 'G'}, "looking forward"},
                      Case{{'G', 'G', "carry on", 0, 0, 0, 'g'}, "carrying on"},
                      Case{{'A', 'V', "carry on", 0, 0, 0, 'g'}, "carrying on"},
                      Case{{'V', 'v', "look forward", 0, 0, 3, 'v'}, "looks forward"}));

// -ing forms (tags 'g' and 'G') and the verb after a verb (tag 'v').
INSTANTIATE_TEST_SUITE_P(
    IngForms, InflectTest,
    ::testing::Values(Case{{'g', 'V', "make"}, "making"}, Case{{'g', 'V', "see"}, "seeing"},
                      Case{{'g', 'V', "run"}, "running"}, Case{{'G', 'V', "go4going!"}, "going!"},
                      Case{{'g', 'V', "sing"}, "sing"},         // ends in 'g': nothing appended
                      Case{{'g', 'V', "make", 1}, "make"},      // tense 1: nothing appended,
                      Case{{'G', 'V', "set", 1}, "set"},        // and no stem alone ("mak", "sett")
                      Case{{'g', 'V', "be", 1}, "be"},
                      Case{{'G', 'V', "lie"}, "lying"},         // "ie" becomes "y"
                      Case{{'g', 'V', "die awake", 0, 0, 0, 'V'}, "dying awake"},
                      Case{{'g', 'V', "steal"}, "stealing"},    // a vowel pair keeps 'l' single
                      Case{{'g', 'V', "travel"}, "travelling"},
                      Case{{'g', 'P', "make"}, "make"},         // after 'P' nothing changes
                      Case{{'v', 'V', "swim"}, "swimming"}, Case{{'A', 'v', "shine2shone"}, "shining"}));

// Participles (tags 'E', 'e', 'h').
INSTANTIATE_TEST_SUITE_P(
    Participles, InflectTest,
    ::testing::Values(Case{{'E', 'V', "go\\went2gone3goes"}, "gone"}, Case{{'E', 'V', "do2done"}, "done"},
                      Case{{'E', 'V', "be23been"}, "been"},  // past a second digit
                      Case{{'E', 'V', "walk"}, "walked"}, Case{{'E', 'V', "love"}, "loved"},
                      Case{{'E', 'V', "carry"}, "carried"}, Case{{'E', 'V', "put"}, "put"},
                      Case{{'E', 'V', "done"}, "done"}, Case{{'E', 'V', "stop"}, "stopped"},
                      Case{{'e', 'N', "walk"}, "walk"},  // 'e' after a noun stays
                      Case{{'h', 'G', "walk"}, "walked"}));

// Plural nouns and the verb forms of tag 'v'.
INSTANTIATE_TEST_SUITE_P(
    Others, InflectTest,
    ::testing::Values(Case{{'R', 'R', "i"}, "I"}, Case{{'R', 'R', "it"}, "it"},
                      Case{{'D', 'D', "fast2x"}, "fast"},  // other tags: only the cut at a digit
                      Case{{'A', 'N', "tall"}, "tall"},
                      Case{{'v', 'D', "\\went2gone", 1}, "went"}, Case{{'v', 'D', "1went2gone", 1}, "went"},
                      Case{{'v', 'D', "hope", 1}, "hoped"}, Case{{'v', 'D', "be3is4being", 0, 0, 3}, "is"},
                      Case{{'v', 'D', "carry", 0, 0, 3}, "carries"}, Case{{'v', 'D', "pass", 0, 0, 3}, "passes"},
                      Case{{'v', 'X', "go", 0, 0, 3}, "go"},  // after 'X' nothing changes
                      // No translation, no ending.
                      Case{{'V', 'V', "", 0, 0, 3}, ""}, Case{{'V', 'V', "", 1}, ""},
                      Case{{'g', 'V', ""}, ""}, Case{{'E', 'V', ""}, ""}, Case{{'A', 'V', ""}, ""}));

struct NounCase {
  const char* tran;
  unsigned char number;
  const char* expected;
};

class PluralTest : public ::testing::TestWithParam<NounCase> {};

TEST_P(PluralTest, BuildsThePlural) {
  const NounCase& c = GetParam();
  in_word* w = NewRecord('W', 'N', "word");
  w->status = 4;
  w->number = c.number;
  GramSet(w->egram, 8, 24);
  WordFieldCopy(w->tranbuf, c.tran);
  CEnGener g;
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, c.expected);
  free_wrd(w);
  std::free(w);
}

INSTANTIATE_TEST_SUITE_P(Nouns, PluralTest,
                         ::testing::Values(NounCase{"city", 1, "cities"}, NounCase{"boy", 1, "boys"},
                                           NounCase{"box", 1, "boxes"}, NounCase{"church", 1, "churches"},
                                           NounCase{"child3children", 1, "children"},
                                           NounCase{"house", 1, "houses"}, NounCase{"house", 0, "house"},
                                           NounCase{"child3children", 0, "child"}, NounCase{"", 1, ""}));

TEST(Inflect, PluralNeedsItsGrammar) {
  // Each of these bits refuses the plural of a noun with number 1.
  struct Bit {
    bool egram;
    int word, bit;
  } bits[] = {{false, 8, 24}, {false, 9, 0}, {true, 4, 10}, {true, 1, 6},
              {true, 1, 16},  {false, 1, 6}, {true, 8, 31}, {false, 7, 21}};
  for (const Bit& b : bits) {
    in_word* w = NewRecord('W', 'N', "word");
    w->status = 4;
    w->number = 1;
    GramSet(w->egram, 8, 24);
    GramSet(b.egram ? w->egram : w->rgram, b.word, b.bit);
    WordFieldCopy(w->tranbuf, "house");
    CEnGener g;
    g.GenerateWord(w);
    EXPECT_STREQ(w->tran, "house") << b.egram << b.word << "." << b.bit;
    free_wrd(w);
    std::free(w);
  }
  // A '=' mark refuses it too; 1.7 of the E side asks for it without number.
  in_word* w = NewRecord('W', 'n', "word");
  w->status = 4;
  GramSet(w->egram, 8, 24);
  GramSet(w->egram, 1, 7);
  WordFieldCopy(w->tranbuf, "day");
  CEnGener g;
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, "days");
  w->mark = '=';
  WordFieldCopy(w->tranbuf, "day");
  w->tran = w->tranbuf;
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, "day");
  free_wrd(w);
  std::free(w);
}

TEST(Inflect, TextsAroundNounsAndParticiples) {
  in_word* w = nullptr;
  // A noun phrase keeps its preposition part uninflected.
  Form noun{'N', 'N', "piece of cake"};
  noun.etype = 'N';
  EXPECT_EQ(Generate(noun, &w), "piece of cake");
  free_wrd(w);
  std::free(w);

  w = NewRecord('W', 'N', "word");
  w->status = 4;
  w->feat_tf = 2;
  w->feat_m = 3;
  w->sense = 0xA1;
  WordFieldCopy(w->pretext, "-like");
  WordFieldCopy(w->tranbuf, "way");
  CEnGener g;
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, "way-like to");
  EXPECT_STREQ(w->pretext, "the ");
  free_wrd(w);
  std::free(w);

  w = NewRecord('W', 'E', "word");
  w->status = 4;
  w->prevtag = 'V';
  w->feat_tf = 1;
  GramSet(w->rgram, 7, 21);
  WordFieldCopy(w->tranbuf, "see2seen");
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, "seen");
  EXPECT_STREQ(w->pretext, "having ");
  free_wrd(w);
  std::free(w);
}

TEST(Inflect, ComparativesAndVerbAfterNoun) {
  for (unsigned char tense : {1, 2}) {
    in_word* w = NewRecord('W', 'A', "word");
    w->status = 4;
    w->prevtag = 'N';
    w->tense = tense;
    GramSet(w->rgram, 9, 8);
    WordFieldCopy(w->tranbuf, "tall");
    CEnGener g;
    g.GenerateWord(w);
    EXPECT_STREQ(w->tran, tense == 1 ? "taller" : "tallest");
    free_wrd(w);
    std::free(w);
  }
  in_word* w = NewRecord('W', 'v', "word");
  w->status = 4;
  w->prevtag = 'N';
  GramSet(w->rgram, 7, 21);
  WordFieldCopy(w->tranbuf, "walking");
  CEnGener g;
  g.GenerateWord(w);
  EXPECT_STREQ(w->tran, "walk");
  free_wrd(w);
  std::free(w);
}

TEST(Inflect, DoubleConsonant) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"stop", "stopp"}, {"travel", "travell"}, {"call", "call"}, {"rain", "rain"},
      {"consider", "consider"}, {"refer", "refer"}, {"limit", "limit"}, {"deliver", "deliver"},
      {"beg", "begg"}, {"fix", "fix"}, {"up", "up"},  // two letters are too short
      {"ban", "bann"}, {"el", "ell"},                  // a final 'l' after one vowel doubles
      {"boil", "boil"}, {"feel", "feel"}, {"steal", "steal"}, {"curl", "curl"},  // not after a pair or a consonant
  };
  for (const Case& c : cases) {
    CEnGener g;
    char buf[16] = {};
    std::strcpy(buf, c.text);
    g.DoubleConsonant(buf, sizeof(buf), static_cast<short>(std::strlen(buf)));
    EXPECT_STREQ(buf, c.expected) << c.text;
  }
  // The letter is kept in dblbuf; it is written only when it fits.
  CEnGener g;
  char small[5] = "stop";
  g.DoubleConsonant(small, sizeof(small), 4);
  EXPECT_STREQ(small, "stop");
  EXPECT_STREQ(g.dblbuf, "p");
}

TEST(Inflect, ArticleChoosesAnBeforeAVowel) {
  struct Case {
    const char* article;
    const char* next;
    const char* expected;
    unsigned char tagAfter;
    const char* prefix = "";  // the next word's prefix, written before it
  } cases[] = {{"a", "apple", "an", ' '},
               {"a", "pear", "a", ' '},
               {"an", "Ice", "an", ' '},
               {"the", "apple", "the", 'T'},
               {"an", "doubted", "an", ' ', "un"},
               {"a", "apple", "a", ' ', "pre"},
               {"a", "apple", "an", ' ', " "}};  // a blank prefix is no letter
  for (const Case& c : cases) {
    in_word* t = NewRecord('W', 'T', "ein");
    t->status = 4;
    WordFieldCopy(t->tranbuf, c.article);
    in_word* n = NewRecord('W', 'N', "x");
    n->status = 4;
    n->number = 1;
    WordFieldCopy(n->tranbuf, c.next);
    WordFieldCopy(n->pretext, c.prefix);
    t->next = n;
    CEnGener g;
    g.GenerateWord(t);
    EXPECT_STREQ(t->tran, c.expected) << c.next;
    EXPECT_EQ(t->type, c.tagAfter) << c.next;
    EXPECT_EQ(n->number, c.tagAfter == ' ' ? 0 : 1) << c.next;
    std::free(t);
    std::free(n);
  }
}

// The article hears the first word written after it: a word that writes
// nothing and an opening quote are passed over, a word left untranslated is
// written (and heard) as its source text, and the sound of the word decides
// ("an hour", "a union").
TEST(Inflect, ArticleHearsTheWordWrittenAfterIt) {
  struct Case {
    const char* next;        // texts of the records after the article
    const char* nextTran;    // their translations ("-": untranslated)
    const char* expected;
  } cases[] = {
      {"entirely old", "|old", "an"},  // the adverb writes nothing here
      {"entirely new", "|new", "a"},
      {"inforced smile", "-|smile", "an"},  // unknown: its source text is written
      {"\" honest", "|honest", "an"},       // an opening quote is passed over
      {"hour", "hour", "an"},
      {"union", "union", "a"},
      {", apple", "|apple", "a"},            // another mark ends the search
  };
  for (const Case& c : cases) {
    std::vector<in_word*> rec;
    rec.push_back(NewRecord('W', 'T', "ein"));
    rec[0]->status = 4;
    WordFieldCopy(rec[0]->tranbuf, "a");
    std::string texts = c.next, trans = c.nextTran;
    std::size_t a = 0, b = 0;
    while (a <= texts.size()) {
      const std::size_t ea = std::min(texts.find(' ', a), texts.size());
      const std::size_t eb = std::min(trans.find('|', b), trans.size());
      const std::string text = texts.substr(a, ea - a), tran = trans.substr(b, eb - b);
      const bool mark = text.size() == 1 && std::strchr("\",", text[0]) != nullptr;
      in_word* r = NewRecord(mark ? 'D' : 'W', mark ? text[0] : 'N', text.c_str());
      r->status = tran == "-" ? 1 : 4;
      WordFieldCopy(r->tranbuf, tran == "-" ? "" : tran.c_str());
      rec.back()->next = r;
      rec.push_back(r);
      a = ea + 1;
      b = eb + 1;
    }
    CEnGener g;
    g.GenerateWord(rec[0]);
    EXPECT_STREQ(rec[0]->tran, c.expected) << c.next;
    for (in_word* r : rec) std::free(r);
  }
}

// A word tagged as a verb whose entry has no verb reading (the generator took
// its first reading: bit 0 of varflags) is written as that reading; a verb
// whose text a rule replaced (form class still a verb) is inflected.
TEST(Inflect, VerbEndingsOnlyForAVerbReading) {
  struct Case {
    const char* tran;
    unsigned char etype;
    unsigned char varflags;
    unsigned char tense;
    const char* expected;
  } cases[] = {
      {"jennings", 'N', 1, 0, "jennings"},  // a name: "Mrs. Jennings sat"
      {"due", 'A', 1, 0, "due"},            // "Due to"
      {"good", 'd', 1, 1, "good"},
      {"dismiss", 'E', 1, 1, "dismissed"},  // a rule's text for a verb
      {"fire", 'V', 0, 1, "fired"},
      {"fire", 'V', 0, 0, "fires"},
  };
  for (const Case& c : cases) {
    const Form f{.type = 'V', .prevtag = 'V', .tran = c.tran, .tense = c.tense, .person = 3,
                 .etype = c.etype, .code_no = 0, .varflags = c.varflags};
    EXPECT_EQ(Generate(f), c.expected) << c.tran;
  }
}

// A present verb is written in the person its source word shows: the
// third-person form of its entry keeps its -s whatever number and person it
// carries (the plural of its noun reading, the noun of an "of" phrase
// before it), the entry itself stays without it (a name read as singular:
// "Confucius say", "God bless"); a source that shows neither ("has") goes
// by the number.
TEST(Inflect, PresentVerbInThePersonItsSourceShows) {
  struct Case {
    const char* text;
    const char* lemma;
    const char* tran;
    unsigned char number;
    const char* expected;
  } cases[] = {
      {"sleeps", "sleep", "sleep", 1, "sleeps"},    // "The cat sleeps": noun plural "sleeps"
      {"Watches", "watch", "watch", 1, "watches"},  // in any case
      {"flies", "fly", "fly", 1, "flies"},
      {"gets out", "get", "get", 1, "gets"},        // "One of the men gets out"
      {"sleep", "sleep", "sleep", 1, "sleep"},      // "The cats sleep"
      {"sleeps", "sleep", "sleep", 0, "sleeps"},
      {"say", "say", "say", 0, "say"},              // "Confucius say"
      {"Bless", "bless", "bless", 0, "bless"},
      {"has", "have", "have", 1, "have"},           // neither: the plural number decides
  };
  for (const Case& c : cases) {
    const Form f{.type = 'V', .prevtag = 'Z', .tran = c.tran, .number = c.number, .person = 3,
                 .etype = 'Z', .code_no = -1, .text = c.text, .lemma = c.lemma};
    EXPECT_EQ(Generate(f), c.expected) << c.text;
  }
}

// The -s of the source stays on a word read as a noun or as an auxiliary
// "do", with the source's own ending ("Parrys", not "Parries"); a text that
// is already that form is not given it twice.
TEST(Inflect, SourceEndingWhateverTheWordIsReadAs) {
  struct Case {
    unsigned char tag;
    const char* text;
    const char* lemma;
    const char* tran;
    const char* expected;
  } cases[] = {
      {'N', "consists", "consist", "consist", "consists"},  // "A jury consists of"
      {'N', "Parrys", "parry", "parry", "parrys"},
      {'N', "flies", "fly", "fly", "flies"},
      {'N', "guys", "guy", "guys", "guys"},
      {'N', "guy", "guy", "guy", "guy"},
      {'x', "does", "do", "do", "does"},                    // "as it does in speeches"
      {'x', "DOES", "do", "do", "does"},
      {'x', "do", "do", "do", "do"},
  };
  for (const Case& c : cases) {
    const Form f{.type = c.tag, .prevtag = c.tag, .tran = c.tran, .code_no = -1, .text = c.text, .lemma = c.lemma};
    EXPECT_EQ(Generate(f), c.expected) << c.text;
  }
}

// The base form that a modal or "make" asks for is written where the source
// has it; a source in another form of its entry says the verb was misread
// ("make these calls", "make you pleased").
TEST(Inflect, BaseFormAskedForOnlyWhereTheSourceHasIt) {
  struct Case {
    const char* text;
    const char* lemma;
    unsigned char number;
    const char* expected;
  } cases[] = {
      {"go", "go", 0, "go"},  // "let the boy go"
      {"calls", "call", 1, "calls"},
      {"amends", "amend", 0, "amends"},
  };
  for (const Case& c : cases) {
    const Form f{.type = 'V', .prevtag = 'V', .tran = c.lemma, .number = c.number, .person = 3,
                 .code_no = -1, .text = c.text, .lemma = c.lemma, .basemark = 1};
    EXPECT_EQ(Generate(f), c.expected) << c.text;
  }
}

// An -ing form is written only for a source word that is not its entry
// itself: a base form that the rules read as a progressive (after a
// split-off "'s" read as "is": "my father's last request", "you are very
// welcome") keeps its form; an entry that ends in "ing" and a source in
// "-ing" are written as before.
TEST(Inflect, NoParticipleOfABaseFormInTheSource) {
  struct Case {
    unsigned char tag, prevtag;
    const char* text;
    const char* lemma;
    const char* tran;
    const char* expected;
  } cases[] = {
      {'G', 'G', "last", "last", "last", "last"},
      {'G', 'G', "lasting", "last", "last", "lasting"},
      {'G', 'G', "pleasing", "pleasing", "please", "pleasing"},
      {'A', 'V', "welcome", "welcome", "welcome", "welcome"},
      {'A', 'V', "welcoming", "welcome", "welcome", "welcoming"},
  };
  for (const Case& c : cases) {
    const Form f{.type = c.tag, .prevtag = c.prevtag, .tran = c.tran, .code_no = -1, .text = c.text, .lemma = c.lemma};
    EXPECT_EQ(Generate(f), c.expected) << c.text;
  }
}

// A participle is formed whatever the case of the source word (the first
// word of a sentence, a title): an English capital does not make a noun.  A
// name, which has no verb reading, keeps its text.
TEST(Inflect, ParticipleOfACapitalisedWord) {
  struct Case {
    const char* text;
    const char* tran;
    unsigned char etype;
    unsigned char varflags;
    const char* expected;
  } cases[] = {
      {"Encouraged", "encourage", 'E', 0, "encouraged"},
      {"Blessed", "bless", 'E', 0, "blessed"},
      {"encouraged", "encourage", 'E', 0, "encouraged"},
      {"Walked", "walk", 'V', 0, "walked"},
      {"Jennings", "jennings", 'N', 1, "jennings"},
  };
  for (const Case& c : cases) {
    const Form f{.type = 'E', .prevtag = 'E', .tran = c.tran, .etype = c.etype, .code_no = -1,
                 .varflags = c.varflags, .text = c.text};
    EXPECT_EQ(Generate(f), c.expected) << c.text;
  }
}

// A possessive found through its "'s" (its base form the word without it)
// that no rule split is written with its "'s"; a contraction (an entry of
// its own: "it's", "let's"), a possessive whose "'s" was split off (it
// follows, or was kept after the word) and a word without "'s" are not.
TEST(Inflect, PossessiveThatNoRuleSplitKeepsItsApostropheS) {
  struct Case {
    const char* text;
    const char* tran;
    const char* lemma;
    unsigned char tag;
    const char* keptafter;
    const char* next;  // the translation of the record after it, or null
    const char* expected;
  } cases[] = {
      {"Grey's", "grey", "grey", 'A', "", nullptr, "grey's"},
      {"children's", "children", "child", 'N', "", nullptr, "children's"},
      {"it's", "it", "it's", 'R', "", nullptr, "it"},
      {"Let's", "let", "let's", 'x', "", nullptr, "let"},
      {"man's", "man", "man", 'N', "", "'s", "man"},
      {"man's", "man", "man", 'N', "'s", nullptr, "man"},
      {"boss", "boss", "boss", 'N', "", nullptr, "boss"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    in_word* w = NewRecord('W', c.tag, c.text);
    w->prevtag = c.tag;
    w->status = 4;
    w->lemma = strdup(c.lemma);
    WordFieldCopy(w->keptafter, c.keptafter);
    WordFieldCopy(w->tranbuf, c.tran);
    in_word* next = c.next != nullptr ? NewRecord('W', 'X', "") : nullptr;
    if (next != nullptr) {
      WordFieldCopy(next->tranbuf, c.next);
      w->next = next;
    }
    CEnGener g;
    g.GenerateWord(w);
    EXPECT_STREQ(w->tran, c.expected);
    free_wrd(w);
    std::free(w);
    std::free(next);
  }
}

TEST(Inflect, TranslationIsCutAtItsBuffer) {
  std::string longText(kWordTranSize - 1, 'x');
  in_word* w = NewRecord('W', 'V', "word");
  w->status = 4;
  w->person = 3;
  std::memcpy(w->tranbuf, longText.data(), longText.size());
  CEnGener g;
  g.GenerateWord(w);
  EXPECT_EQ(std::strlen(w->tran), kWordTranSize - 1);
  std::free(w);
}


struct InflectSentence : CEngineCore {
  SettingsBlock block{};
  InflectSentence() {
    settings = &block;
    initque(&queues[0]);
  }
  ~InflectSentence() override { clrtrans(&queues[0]); }
  in_word* Add(unsigned char kind, unsigned char type, unsigned char status, const char* tran) {
    in_word* w = NewRecord(kind, type, "w");
    w->status = status;
    w->person = 3;
    WordFieldCopy(w->tranbuf, tran);
    enque(&queues[0], w);
    return w;
  }
};

}  // namespace

TEST(Inflect, GenerateFormsDropsBlankRecordsAndInflectsAlternatives) {
  InflectSentence s;
  s.Add('W', ' ', 3, "gone");  // first
  in_word* verb = s.Add('W', 'V', 3, "walk");
  in_word* number = s.Add('W', 'H', 3, "walk");
  in_word* special = s.Add('W', '#', 3, "walk");
  in_word* unknown = s.Add('W', 'V', 1, "walk");
  in_word* dlm = s.Add('D', 'V', 3, "walk");
  s.Add('W', ' ', 3, "gone");  // last
  in_word* alt = NewRecord('W', 'V', "w");
  alt->person = 3;
  WordFieldCopy(alt->tranbuf, "go");
  verb->alts = alt;

  CEnGener g;
  ASSERT_EQ(g.OpenGener(&s), 1);
  g.GenerateForms();
  EXPECT_EQ(s.queues[0].head, verb);
  EXPECT_EQ(s.queues[0].tail, dlm);
  EXPECT_EQ(dlm->next, nullptr);
  EXPECT_STREQ(verb->tran, "walks");
  EXPECT_STREQ(alt->tran, "goes");
  EXPECT_STREQ(number->tranbuf, "walk");
  EXPECT_STREQ(special->tranbuf, "walk");
  EXPECT_STREQ(unknown->tranbuf, "walk");
  EXPECT_STREQ(dlm->tranbuf, "walk");

  // The base generator inflects nothing, and a queue of blanks empties.
  InflectSentence t;
  t.Add('W', ' ', 3, "x");
  CGener base;
  base.OpenGener(&t);
  base.GenerateForms();
  EXPECT_EQ(t.queues[0].head, nullptr);
  EXPECT_EQ(t.queues[0].tail, reinterpret_cast<QUE*>(&t.queues[0]));
}

// Without a reader of the inflected texts the records still leave, and the
// forms are made only where a special character of the language stands in
// a word's texts (the inflection could bring it to a word's front).
TEST(Inflect, FormsUnreadAreMadeOnlyWhereASpecialCharacterStands) {
  // Where the other word's text goes: its source text, its pretext, its
  // translation (in its own buffer or elsewhere), or its source text with
  // the bytes after its end set to a special character.
  enum Field { kText, kPretext, kTran, kTranElsewhere, kAfterEnd };
  struct Case {
    const char* direction;
    bool formsRead;
    Field field;
    const char* otherText;  // a text of another word of the sentence
    const char* verb;       // the verb's text after GenerateForms
  };
  const Case cases[] = {
      {"DEEN", true, kText, "w", "walks"},
      {"DEEN", false, kText, "w", "walk"},
      {"DEEN", false, kText, "M\x84" "dchen", "walks"},  // a German special character
      {"DEEN", false, kText, "Kindergarten-M\x84" "dchen", "walks"},  // past the first eight bytes
      {"DEEN", false, kText, "Kindergarten-Maedchen", "walk"},
      {"DEEN", false, kPretext, "sch\x94n ", "walks"},
      {"DEEN", false, kTran, "the sister of the girl \x84", "walks"},
      {"DEEN", false, kTran, "the sister of the girl", "walk"},
      {"DEEN", false, kTranElsewhere, "the sister of the girl \x84", "walks"},
      {"DEEN", false, kTranElsewhere, "the sister", "walk"},
      {"DEEN", false, kAfterEnd, "girl", "walk"},        // the byte after the end counts not
      {"DEEN", false, kAfterEnd, "girlfriend", "walk"},  // nor in the next eight bytes
      {"RUEN", false, kText, "M\x84" "dchen", "walk"},   // none of the Russian source
      {"RUEN", false, kText, "\xF1", "walks"},
      {"RUEN", false, kText, "Kindergarten-\xF1", "walks"},
      {"ENDE", false, kText, "M\x84" "dchen", "walk"},   // English has none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.direction) + " " + std::to_string(c.field) + " " + c.otherText);
    InflectSentence s;
    std::memcpy(s.block.direction, c.direction, 5);
    s.Add('W', ' ', 3, "gone");
    in_word* verb = s.Add('W', 'V', 3, "walk");
    in_word* other = s.Add('W', 'N', 3, "girl");
    std::string elsewhere = c.otherText;
    switch (c.field) {
      case kText:
        WordFieldCopy(other->text, c.otherText);
        break;
      case kPretext:
        WordFieldCopy(other->pretext, c.otherText);
        break;
      case kTran:
        WordFieldCopy(other->tranbuf, c.otherText);
        other->tran = other->tranbuf;
        break;
      case kTranElsewhere:
        other->tran = elsewhere.data();
        break;
      case kAfterEnd: {
        WordFieldCopy(other->text, c.otherText);
        const std::size_t n = std::strlen(c.otherText);
        for (std::size_t i = n + 1; i < n + 9 && i < sizeof other->text; ++i) other->text[i] = '\x84';
        break;
      }
    }
    in_word* joined = s.Add('W', 'D', 3, "other");
    joined->joinedmark = 1;
    CEnGener g;
    ASSERT_EQ(g.OpenGener(&s), 1);
    g.formsRead = c.formsRead;
    g.GenerateForms();
    EXPECT_EQ(s.queues[0].head, verb);
    EXPECT_EQ(s.queues[0].tail, other);
    EXPECT_STREQ(verb->tran, c.verb);
    other->tran = other->tranbuf;
  }
}

// A word and a dash whose texts a later word's pretext writes ("well-" of
// "well-known") leave the sentence before the article reads its next word.
TEST(Inflect, GenerateFormsDropsJoinedRecordsBeforeTheArticle) {
  InflectSentence s;
  in_word* article = s.Add('W', 'T', 3, "a");
  in_word* joined = s.Add('W', 'D', 3, "other");  // "an" if it were read
  in_word* dash = s.Add('W', '-', 3, "-");
  in_word* known = s.Add('W', 'A', 3, "known");
  in_word* last = s.Add('W', 'N', 3, "oak");
  joined->joinedmark = 1;
  dash->joinedmark = 1;
  last->joinedmark = 1;  // the last record: the tail follows
  WordFieldCopy(known->pretext, "well-");
  CEnGener g;
  ASSERT_EQ(g.OpenGener(&s), 1);
  g.GenerateForms();
  EXPECT_STREQ(article->tran, "a");
  EXPECT_EQ(s.queues[0].head, article);
  EXPECT_EQ(article->next, known);
  EXPECT_EQ(s.queues[0].tail, known);
  EXPECT_EQ(known->next, nullptr);
}

// A word the dictionaries lack before a dash stays to be counted, with its
// dash, but writes nothing: the article reads the next word's pretext.
TEST(Inflect, GenerateFormsEmptiesJoinedRecordsKeptToBeCounted) {
  InflectSentence s;
  in_word* article = s.Add('W', 'T', 3, "a");
  in_word* unknown = s.Add('W', '?', 1, "intra");
  in_word* dash = s.Add('W', '-', 1, "-");
  in_word* college = s.Add('W', 'N', 3, "college");
  unknown->joinedmark = 2;
  dash->joinedmark = 2;
  WordFieldCopy(college->pretext, "intra-");
  CEnGener g;
  ASSERT_EQ(g.OpenGener(&s), 1);
  g.GenerateForms();
  EXPECT_STREQ(article->tran, "an");
  EXPECT_EQ(article->next, unknown);
  EXPECT_STREQ(unknown->text, "");
  EXPECT_STREQ(dash->text, "");
}

// A word whose entry has no reading for its verbal tag (bit 0 of `varflags`:
// no variant of that code) is written as its entry gives it; "be" takes its
// own forms.
TEST(Inflect, WritesNoVerbFormOfAWordWithoutAVerbReadingAndBeByItsOwnForms) {
  struct Case {
    unsigned char type, prevtag;
    const char* tran;
    unsigned char varflags, tense, number, person;
    const char* expected;
    unsigned char etype;  // the entry's code letter
  } cases[] = {
      {'G', 'G', "word", 1, 0, 0, 3, "word", 'N'},   {'V', 'A', "worth", 1, 0, 0, 3, "worth", 'A'},
      {'V', 'X', "was", 1, 0, 0, 3, "was", 'X'},     {'V', 'V', "good", 1, 1, 0, 0, "good", 'A'},
      {'E', 'V', "angel", 1, 0, 0, 0, "angel", 'N'}, {'A', 'V', "angel", 1, 0, 0, 0, "angel", 'N'},
      {'G', 'V', "give", 1, 0, 0, 3, "give", 'V'},   // an -ing tag without its reading
      {'V', 'V', "walk", 0, 0, 0, 3, "walks", 'V'},  // found: inflected as before
      {'V', 'V', "be born", 0, 0, 0, 3, "is born", 'V'}, {'V', 'V', "be born", 0, 1, 0, 3, "was born", 'V'},
      {'V', 'V', "be born", 0, 1, 1, 3, "were born", 'V'}, {'E', 'V', "be", 0, 0, 0, 0, "been", 'V'},
  };
  for (const Case& c : cases) {
    const Form f{c.type, c.prevtag, c.tran, c.tense, c.number, c.person, c.etype, 0, c.varflags};
    EXPECT_EQ(Generate(f), c.expected) << c.tran << " tagged " << c.type;
  }
}

// The verb after a modal or an auxiliary "do" (the word itself or a deleted
// word kept before a later one), across its subject, adverbs and "not", and
// after "let"/"make"/"help" and their object, is written in its base form;
// "do" after "to" is the verb itself, and a relative word ends the search.
TEST(Inflect, BaseFormAfterAModalOrDo) {
  struct Case {
    const char* words;  // text/tag pairs; "+kept" puts kept words on the word, "=tran" a translation
    const char* expected;
  } cases[] = {
      {"How/Q could/U he/R answer/V it/M", "answer"},
      {"Does/V Elinor/N expect/V", "expect"},
      {"he/R not/K+did stipulate/V", "stipulate"},
      {"let/V the/T boy/N go/V", "go"},
      {"make/V amend/V", "amends"},                // right after: no object, no infinitive
      {"to/P do/V anything/O lose/V", "loses"},    // "do" is the verb
      {"did/V the/T man/N who/S run/V", "runs"},   // a relative clause ends it
      {"could/U ,/, he/R answer/V", "answers"},        // so does a mark
      {"he/R answer/V", "answers"},
      // A contracted negation is its verb ("=" gives the translation).
      {"Why/Q doesn't=does/x she/R answer/V", "answer"},
      {"Can't=can/U he/R see/V", "see"},
      {"he/R won't=will/x not/K go/V", "go"},
      {"We/R =will/x cross/V", "cross"},  // split off "We'll": no text
      // A deleted "have" or "be" took the base form: the verb keeps the
      // form the analysis gave it.
      {"he/R will/x finish/V+have", "finishes"},
      {"you/R must/U tell/V+be", "tells"},
      {"he/R keep/V+will", "keep"},  // a deleted modal still asks for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    InflectSentence s;
    in_word* last = nullptr;
    in_word* verb = nullptr;
    std::string all = c.words;
    for (std::size_t a = 0; a < all.size();) {
      const std::size_t e = std::min(all.find(' ', a), all.size());
      std::string item = all.substr(a, e - a);
      a = e + 1;
      std::string kept;
      if (const std::size_t k = item.find('+'); k != std::string::npos) {
        kept = item.substr(k + 1) + " ";
        item.resize(k);
      }
      const std::size_t slash = item.find('/');
      std::string text = item.substr(0, slash);
      std::string tran = text;
      if (const std::size_t eq = text.find('='); eq != std::string::npos) {
        tran = text.substr(eq + 1);
        text.resize(eq);
      }
      const unsigned char tag = static_cast<unsigned char>(item[slash + 1]);
      last = s.Add(tag == ',' ? 'D' : 'W', tag, 3, tran.c_str());
      WordFieldCopy(last->text, text.c_str());
      WordFieldCopy(last->keptwords, kept.c_str());
      last->number = 0;
      if (tag == 'V') verb = last;
    }
    // The last verb, a third person singular present.
    CEnGener g;
    ASSERT_EQ(g.OpenGener(&s), 1);
    g.GenerateForms();
    ASSERT_NE(verb, nullptr);
    EXPECT_STREQ(verb->tran, c.expected);
  }
}

// "have" and "be" right after a modal keep the base form the source gives
// them, also after a modal the rules read as a noun ("some might have", not
// the "has" its singular asked for); a noun "will" before "has" and a
// "have" after no modal keep the translation the rules gave.
TEST(Inflect, HaveAndBeAfterAModalKeepTheirBaseForm) {
  struct Case {
    unsigned char modalTag;
    const char* modal;
    const char* text;  // the source word after it
    const char* tran;  // its translation from the rules
    const char* expected;
  } cases[] = {
      {'U', "might", "have", "has", "have"},
      {'N', "might", "have", "has", "have"},  // "some might have repressed it"
      {'N', "could", "be", "is", "be"},
      {'N', "will", "has", "has", "has"},     // "the will has been read"
      {'N', "does", "have", "has", "has"},    // no modal
      {'N', "friend", "have", "has", "has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.modal) + " " + c.text);
    InflectSentence s;
    s.Add('W', 'O', 3, "some");
    in_word* modal = s.Add('W', c.modalTag, 3, c.modal);
    WordFieldCopy(modal->text, c.modal);
    in_word* word = s.Add('W', 'Y', 3, c.tran);
    WordFieldCopy(word->text, c.text);
    CEnGener g;
    ASSERT_EQ(g.OpenGener(&s), 1);
    g.GenerateForms();
    EXPECT_STREQ(word->tran, c.expected);
  }
}

// Only the indefinite article takes the sound of the next word: another word
// a rule tags as an article keeps its text.
TEST(Inflect, OnlyTheIndefiniteArticleIsChosenBySound) {
  struct Case {
    const char* tran;
    const char* expected;
  } cases[] = {{"a", "an"}, {"an", "an"}, {"A", "an"}, {"", "an"}, {"from", "from"}, {"the", "the"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tran);
    InflectSentence s;
    in_word* article = s.Add('W', 'T', 3, c.tran);
    s.Add('W', 'N', 3, "hour");
    CEnGener g;
    ASSERT_EQ(g.OpenGener(&s), 1);
    g.GenerateForms();
    EXPECT_STREQ(article->tran, c.expected);
  }
}
