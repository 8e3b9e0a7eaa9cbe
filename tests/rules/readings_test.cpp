/*
 * Tests three functions from rules/readings.h, each through a table of cases looped under
 * SCOPED_TRACE so that a failure names its case. SettleReading gets a SentenceMatch built by hand
 * around one word of a fixture sentence. It may change that word's tag, and after an infinitive's
 * "to" also its tense, and it returns whether it changed anything. IngFormScope rewrites an -ing
 * word's number and person while it lives and puts them back when it ends. NounReadingOf parses
 * one dictionary line into noun codes, a sem value and a singular. The third text of a W is the
 * word's dictionary text, its readings written as a code letter followed by a text.
 */
#include "rules/readings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "editfixture.h"

namespace {

using editfixture::Sentence;
using editfixture::W;

// A sentence of tagged words, the word at `at` (its position in the word
// array; 1 is the first word) with the number given; the tag the word has
// after SettleReading, and whether it said it retagged.
struct Case {
  // Shown by SCOPED_TRACE when a check in the loop fails.
  const char* what;
  // Built into a Sentence in order. The match is also handed s[at - 1] as the word before, so a
  // case at 1 passes s[0], the start of the sentence.
  std::initializer_list<W> words;
  int at;
  // Written into the settled word's number before the call.
  unsigned char number;
  // When this equals the tag given in the words list, SettleReading must report no change.
  unsigned char tag;  // after
  // Only positive positions are applied, so 0 leaves every other word's number as built; in "base
  // form after a plural noun" the 1 puts number 1 on "data".
  int plural = 0;     // the position of a word before it whose number is 1
  // Applied like plural: in the "tennis champion" case the 4 gives "lost" tense 1.
  int past = 0;       // the position of a word whose tense is the past
};

// Each case settles one word from what surrounds it (a modal, a pronoun, "and", "that", a leading
// word or the start of the sentence) and checks the tag it ends with.
TEST(Readings, NeighboursSettleNounOrVerbAndVerbsAfterDeterminers) {
  // Both shared words are tagged 'Z' and carry a verb and a noun reading; support lists its verb
  // first, counts its -s noun first and "count" as its verb.
  const W support{'Z', "support", "VsupportNsupport"};
  // Every case using counts gives it number 1, and every case using support gives it 0.
  const W counts{'Z', "counts", "NcountsVcount"};
  const Case cases[] = {
      {"modal, adverbs between", {{'U', "can"}, {'D', "always"}, {'D', "still"}, support}, 4, 0, 'V'},
      {"modal, not", {{'U', "must"}, {'K', "not"}, support}, 3, 0, 'V'},
      {"modal, adverbs joined by and",
       {{'U', "can"}, {'D', "quickly"}, {'C', "and"}, {'D', "easily"}, support, {'T', "the"}}, 5, 0, 'V'},
      {"modal, adverbs joined by a comma",
       {{'U', "can"}, {'D', "slowly"}, {',', ","}, {'D', "carefully"}, support}, 5, 0, 'V'},
      {"and after a noun, not an adverb, is no join",
       {{'U', "can"}, {'N', "tea"}, {'C', "and"}, {'D', "often"}, support}, 5, 0, 'Z'},
      {"modal before an -s form", {{'U', "can"}, counts}, 2, 1, 'Z'},
      {"future auxiliary", {{'x', "will"}, {'D', "seriously"}, support}, 3, 0, 'V'},
      {"noun with a verb reading after a modal", {{'U', "might"}, {'N', "miss", "TmissVmiss"}}, 2, 0, 'V'},
      {"noun without a verb reading after a modal", {{'U', "must"}, {'N', "book", "book"}}, 2, 0, 'N'},
      {"a name after a modal", {{'x', "will"}, {'N', "Vince", "Vince"}}, 2, 0, 'N'},
      {"noun after a verb", {{'V', "need"}, {'N', "miss", "TmissVmiss"}}, 2, 0, 'N'},
      {"subject pronoun, agreeing", {{'R', "they"}, support}, 2, 0, 'V'},
      {"subject pronoun, -s form", {{'R', "she"}, counts}, 2, 1, 'V'},
      {"subject pronoun, not agreeing", {{'R', "she"}, support}, 2, 0, 'Z'},
      {"you may be the object", {{'V', "give"}, {'R', "you"}, support}, 3, 0, 'Z'},
      {"you with an adverb between", {{'R', "you"}, {'D', "often"}, support}, 3, 0, 'V'},
      {"you after if", {{'C', "if"}, {'R', "you"}, support, {'N', "peace"}}, 3, 0, 'V'},
      {"you before something", {{'V', "do"}, {'R', "you"}, support, {'R', "something"}}, 3, 0, 'V'},
      {"do, not, base form", {{'V', "does"}, {'K', "not"}, support}, 3, 0, 'V'},
      {"do right before a base form", {{'V', "do"}, support}, 2, 0, 'Z'},
      {"noun, adverb, agreeing form", {{'N', "ship"}, {'D', "also"}, counts}, 3, 1, 'V'},
      {"noun, adverb, form that does not agree", {{'N', "ship"}, {'D', "also"}, support}, 3, 0, 'Z'},
      {"-s form before an object pronoun", {{'N', "president"}, counts, {'R', "you"}}, 2, 1, 'V'},
      {"-s form before a subject pronoun", {{'N', "navy"}, counts, {'R', "we"}}, 2, 1, 'Z'},
      {"it before a base form", {{'V', "make"}, {'R', "it"}, support}, 3, 0, 'Z'},
      {"object pronoun", {{'R', "them"}, support}, 2, 0, 'Z'},
      {"-s form after a noun, object follows", {{'T', "the"}, {'N', "price"}, counts, {'T', "the"}}, 3, 1, 'V'},
      {"-s form after a noun with every", {{'O', "every"}, {'N', "vote"}, counts}, 3, 1, 'V'},
      {"-s form after a noun with the, at the end", {{'T', "the"}, {'N', "bus"}, counts}, 3, 1, 'Z'},
      {"-s form after a possessive", {{'N', "John's"}, counts, {'T', "the"}}, 2, 1, 'Z'},
      {"base form after a plural noun, object follows", {{'N', "data"}, support, {'T', "a"}}, 2, 0, 'V', 1},
      {"you before an object", {{'R', "you"}, support, {'R', "it"}}, 2, 0, 'V'},
      {"no verb reading", {{'U', "can"}, {'Z', "work", "NworkAwork"}}, 2, 0, 'Z'},
      {"noun with a verb reading after a subject pronoun", {{'R', "we"}, {'N', "miss", "TmissVmiss"}}, 2, 0, 'V'},
      {"an -ing noun stays (its verb would be written as the base form)",
       {{'R', "we"}, {'N', "running", "runningVrun"}}, 2, 0, 'N'},
      {"noun-or-verb in capitals", {{'R', "I"}, {'Z', "WISH", "NwishVwish"}}, 2, 0, 'V'},
      {"a base form in -ing after a modal", {{'U', "can"}, {'Z', "string", "NstringVstring"}}, 2, 0, 'V'},
      {"first word, a base form in -ing", {{'Z', "Ring", "Vring4ringingNring"}, {'T', "the"}, {'N', "bell"}}, 1, 0, 'V'},
      {"first word, an -ing noun", {{'Z', "Building", "NbuildingVbuild"}, {'T', "a"}, {'N', "house"}}, 1, 0, 'Z'},
      {"after and, a noun before it", {{'N', "money"}, {'C', "and"}, support}, 3, 0, 'N'},
      {"after and, a verb before it", {{'V', "barks"}, {'C', "and"}, counts}, 3, 1, 'V', 1},
      {"noun with a verb reading after and, a verb before it",
       {{'V', "laughs"}, {'C', "and"}, {'N', "jokes", "NjokesVjoke"}}, 3, 1, 'V', 1},
      {"noun with a verb reading after and, a noun before it",
       {{'N', "tea"}, {'C', "and"}, {'N', "drink", "NdrinkVdrink"}}, 3, 0, 'N'},
      {"verb after and, a noun before it",
       {{'N', "wisdom"}, {'C', "and"}, {'V', "experience", "VexperienceNexperience"}, {'D', "only"}}, 3, 0, 'N'},
      {"verb after and, a noun before it, an object after",
       {{'N', "gun"}, {'C', "and"}, {'V', "shoot", "VshootNshoot"}, {'M', "him"}}, 3, 0, 'V'},
      {"after and, another number", {{'N', "money"}, {'C', "and"}, counts}, 3, 1, 'Z'},
      {"base form closing a singular noun phrase",
       {{'T', "the"}, {'N', "post"}, {'-', "-"}, {'N', "war"}, {'V', "decline", "VdeclineNdecline"}, {'P', "in"}},
       5, 0, 'N'},
      {"noun-or-verb closing a singular noun phrase",
       {{'O', "your"}, {'N', "thesis"}, {'Z', "project", "NprojectVproject"}, {'*', "*"}}, 3, 0, 'N'},
      {"verb closing a singular noun phrase before a past read as a noun",
       {{'T', "the"}, {'N', "tennis"}, {'V', "champion", "NchampionVchampion"}, {'N', "lost", "FlostVloseNlost"},
        {'P', "in"}},
       3, 0, 'N', 0, 4},
      {"singular noun phrase, an object follows",
       {{'T', "the"}, {'N', "trip"}, {'Z', "cost", "NcostVcost"}, {'R', "him"}}, 3, 0, 'Z'},
      {"singular noun phrase after a verb of letting",
       {{'V', "let"}, {'T', "the"}, {'N', "child"}, {'Z', "stop", "VstopNstop"}, {'*', "*"}}, 4, 0, 'Z'},
      {"singular noun phrase in a question",
       {{'V', "does"}, {'O', "this"}, {'N', "program"}, {'Z', "run", "VrunNrun"}, {'P', "from"}}, 4, 0, 'Z'},
      {"singular noun phrase, passive",
       {{'T', "a"}, {'N', "country"}, {'Z', "run", "VrunNrun"}, {'P', "by"}}, 3, 0, 'Z'},
      {"first word before of", {{'Z', "Rule", "NruleVrule"}, {'P', "of"}, {'N', "law"}}, 1, 0, 'N'},
      {"first word before of, no noun reading", {{'V', "Think", "Vthink"}, {'P', "of"}, {'N', "it"}}, 1, 0, 'V'},
      {"first word before another preposition", {{'Z', "Rule", "NruleVrule"}, {'P', "for"}}, 1, 0, 'Z'},
      {"first word before an article, a preposition after the object",
       {{'Z', "Store", "NstoreVstore"}, {'T', "the"}, {'N', "milk"}, {'P', "in"}}, 1, 0, 'V'},
      {"first word before an object pronoun", {{'Z', "Call", "VcallNcall"}, {'M', "me"}, {'P', "when"}}, 1, 0, 'V'},
      {"first word before a reflexive", {{'Z', "Help", "VhelpNhelp"}, {'M', "yourself"}}, 1, 0, 'V'},
      {"first word, its object the subject of a verb",
       {{'Z', "Rain", "NrainVrain"}, {'O', "this"}, {'N', "morning"}, {'X', "was"}}, 1, 0, 'Z'},
      {"first word, its object the subject of a past",
       {{'Z', "Rain", "NrainVrain"}, {'O', "this"}, {'N', "morning"}, {'E', "ruined"}}, 1, 0, 'Z'},
      {"after a leading word and a comma, before an object",
       {{'N', "tonight"}, {',', ","}, {'C', "so"}, {'Z', "cover", "NcoverVcover"}, {'O', "your"}, {'N', "plants"}},
       4, 0, 'V'},
      {"after two leading words at the start",
       {{'C', "And"}, {'D', "then"}, {'Z', "cover", "NcoverVcover"}, {'T', "the"}, {'N', "pan"}}, 3, 0, 'V'},
      {"after and that ends a list of nouns",
       {{'N', "books"}, {'&', ","}, {'N', "music"}, {',', ","}, {'C', "and"}, {'Z', "dance", "NdanceVdance"},
        {'T', "the"}, {'d', "most"}},
       6, 0, 'Z'},
      {"after and that follows a clause",
       {{'V', "sold"}, {'T', "the"}, {'N', "car"}, {',', ","}, {'C', "and"}, {'Z', "dance", "NdanceVdance"},
        {'T', "the"}, {'N', "tango"}},
       6, 0, 'V'},
      {"after a leading word that is no clause's start",
       {{'V', "left"}, {'D', "then"}, {'Z', "cover", "NcoverVcover"}, {'T', "the"}, {'N', "pan"}}, 3, 0, 'Z'},
      {"after a leading word, its object the subject of a verb",
       {{'C', "So"}, {'Z', "water", "NwaterVwater"}, {'T', "the"}, {'N', "bill"}, {'X', "is"}}, 2, 0, 'Z'},
      {"first word before a noun", {{'Z', "Staff", "NstaffVstaff"}, {'N', "meeting"}, {'P', "at"}}, 1, 0, 'Z'},
      {"first word before that", {{'Z', "Work", "NworkVwork"}, {'O', "that"}, {'V', "pays"}}, 1, 0, 'Z'},
      {"first word before that and a singular noun",
       {{'Z', "Check", "VcheckNcheck"}, {'C', "that"}, {'A', "small"}, {'N', "box"}, {'*', "*"}}, 1, 0, 'V'},
      {"first word before that and a noun, the subject of a verb",
       {{'Z', "Proof", "NproofVproof"}, {'C', "that"}, {'N', "god"}, {'X', "is"}}, 1, 0, 'Z'},
      {"first word before that and a plural noun",
       {{'Z', "Reports", "NreportsVreport"}, {'C', "that"}, {'N', "officials"}, {'*', "*"}}, 1, 0, 'Z'},
      {"an article after a word not first", {{'V', "saw"}, support, {'T', "the"}}, 2, 0, 'Z'},
      {"-s form after a relative that, clause ends",
       {{'N', "effort"}, {'O', "that"}, counts, {'*', "*"}}, 3, 1, 'V'},
      {"-s form after all that", {{'A', "all"}, {'C', "that"}, counts, {'P', "in"}}, 3, 1, 'Z'},
      {"-s form after all that, clause ends", {{'A', "all"}, {'C', "that"}, counts, {'*', "*"}}, 3, 1, 'V'},
      {"-s form after what, an adverb after", {{'O', "what"}, counts, {'D', "most"}}, 2, 1, 'V'},
      {"base form after who", {{'R', "those"}, {'R', "who"}, support, {',', ","}}, 3, 0, 'V'},
      {"base form after that and a plural noun",
       {{'N', "things"}, {'O', "that"}, support, {'*', "*"}}, 3, 0, 'V', 1},
      {"base form after that and a singular noun", {{'N', "thing"}, {'O', "that"}, support, {'*', "*"}}, 3, 0, 'Z'},
      {"-s form after that as a conjunction", {{'X', "is"}, {'O', "that"}, counts, {'C', "and"}}, 3, 1, 'Z'},
      {"-s form after which as a determiner", {{'C', "and"}, {'O', "which"}, counts, {',', ","}}, 3, 1, 'Z'},
      {"-s form after a relative, an object follows",
       {{'N', "effort"}, {'O', "that"}, counts, {'N', "money"}}, 3, 1, 'Z'},
      {"base form after who, an article follows",
       {{'N', "people"}, {'R', "who"}, {'N', "run", "NrunVrun"}, {'T', "the"}, {'N', "club"}}, 3, 0, 'V'},
      {"base form after who, a noun follows",
       {{'N', "farmers"}, {'R', "who"}, {'Z', "fly", "VflyNfly"}, {'N', "kites"}}, 3, 0, 'V'},
      {"base form after that and a plural noun, an object pronoun follows",
       {{'N', "kids"}, {'O', "that"}, support, {'R', "them"}}, 3, 0, 'V', 1},
      {"base form after that and a plural noun, a noun follows (a compound)",
       {{'N', "reports"}, {'O', "that"}, {'Z', "fly", "VflyNfly"}, {'N', "ash"}}, 3, 0, 'Z', 1},
      {"base form after that as a conjunction, an article follows",
       {{'C', "so"}, {'C', "that"}, {'Z', "fly", "VflyNfly"}, {'T', "the"}}, 3, 0, 'Z'},
      {"-ing noun after be before an object, no verb entry to read",
       {{'X', "is"}, {'N', "building", "buildingVbuild"}, {'T', "a"}}, 2, 0, 'N'},
      {"verb after an article", {{'T', "a"}, {'V', "shop", "VshopNshop"}, {'N', "assistant"}}, 2, 0, 'N'},
      {"verb after a possessive", {{'O', "their"}, {'V', "decline", "VdeclineNdecline"}}, 2, 0, 'N'},
      {"verb after her (an object)", {{'V', "let"}, {'O', "her"}, {'V', "go", "VgoNgo"}}, 3, 0, 'V'},
      {"verb without a noun reading", {{'T', "the"}, {'V', "go", "Vgo"}}, 2, 0, 'V'},
      {"-s form after a base form", {{'V', "dip"}, {'Z', "objects", "NobjectsVobject"}, {'P', "into"}}, 2, 1, 'N'},
      {"-s form after a past", {{'E', "brought"}, {'Z', "tears", "NtearsVtear"}, {'P', "to"}}, 2, 1, 'N'},
      {"-s form after be", {{'X', "were"}, {'Z', "cares", "NcaresVcare"}, {'B', "to"}}, 2, 1, 'N'},
      {"-s form after a clause begun by what",
       {{'O', "what"}, {'R', "you"}, {'V', "do"}, {'Z', "matters", "NmattersVmatter"}, {'*', "*"}}, 4, 1, 'Z'},
      {"-s form after a verb, without a noun reading", {{'V', "dip"}, {'Z', "dips", "Vdip"}}, 2, 1, 'Z'},
  };
  // Each case builds a fresh sentence, so no number, tense or tag set for one case carries into
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sentence s(c.words);
    // s[c.at] counts from 1, as the case positions do.
    in_word* w = s[c.at];
    w->number = c.number;
    if (c.plural > 0) s[c.plural]->number = 1;
    if (c.past > 0) s[c.past]->tense = 1;
    // Kept so that the expected return value can be derived from whether the tag moved.
    const unsigned char before = w->type;
    // w fills both word slots of the match and s[at - 1] the previous one. The position goes in
    // once as int and once as short, and the fixture's parser and k complete the match.
    SentenceMatch m{&s.parser, nullptr, 1, w, w, s[c.at - 1], c.at, static_cast<short>(c.at), &s.k};
    // True exactly when the tag moved. "modal, not" takes support from 'Z' to 'V' and must return
    // true, while "noun after a verb" keeps 'N' and must return false.
    EXPECT_EQ(SettleReading(m), c.tag != before);
    // The word itself must carry the expected tag, whatever the return value said.
    EXPECT_EQ(w->type, c.tag);
  }
}

// After the "to" of an infinitive a word whose entry has its base form as
// a verb is that base form: a past written alike loses its tense, a noun
// becomes the verb where an object follows or the passes read "to" as the
// infinitive's.  "To" before a place after a verb of motion, or a word that
// is no base form, stays.
TEST(Readings, BaseFormAfterTheToOfAnInfinitive) {
  // Like Case above, but with the tense the word has before the call in place of a number.
  struct Case {
    const char* what;
    std::initializer_list<W> words;
    int at;
    unsigned char tense;  // before
    unsigned char tag;    // after
  } cases[] = {
      {"past written as the base form", {{'V', "wants"}, {'P', "to"}, {'E', "cut", "VcutNcut"}, {'T', "the"}}, 3, 1, 'V'},
      {"past after in order to",
       {{'P', "in"}, {'N', "order"}, {'B', "to"}, {'V', "cut", "VcutNcut"}, {'N', "costs"}}, 4, 1, 'V'},
      {"noun before an object", {{'V', "plans"}, {'P', "to"}, {'N', "fish", "NfishVfish"}, {'T', "the"}}, 3, 0, 'V'},
      {"noun after an infinitive's to", {{'V', "hopes"}, {'B', "to"}, {'Z', "fly", "VflyNfly"}, {'*', "*"}}, 3, 0, 'V'},
      {"noun after a preposition's to, no object", {{'V', "listened"}, {'P', "to"}, {'N', "water", "NwaterVwater"}, {'*', "*"}}, 3, 0, 'N'},
      {"noun after to after a noun", {{'N', "visit"}, {'P', "to"}, {'N', "fish", "NfishVfish"}, {'T', "the"}}, 3, 0, 'N'},
      {"past of another form", {{'V', "wants"}, {'B', "to"}, {'E', "sent", "FsentVsend"}, {'T', "the"}}, 3, 1, 'E'},
      {"noun without a verb reading", {{'V', "wants"}, {'P', "to"}, {'N', "plant", "plant"}, {'N', "trees"}}, 3, 0, 'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sentence s(c.words);
    in_word* w = s[c.at];
    // The cases give tense 1 to the words written as pasts and 0 to the nouns.
    w->tense = c.tense;
    const unsigned char before = w->type;
    SentenceMatch m{&s.parser, nullptr, 1, w, w, s[c.at - 1], c.at, static_cast<short>(c.at), &s.k};
    // A past that ends as 'V' counts as a change even without a new tag. "past after in order to"
    // is 'V' before and after, yet with tense 1 the call must return true, since its tense is
    // cleared.
    EXPECT_EQ(SettleReading(m), c.tag != before || (c.tense != 0 && c.tag == 'V'));
    EXPECT_EQ(w->type, c.tag);
    // Every case that ends as 'V' must also end with tense 0, including the nouns that had none to
    // lose.
    if (c.tag == 'V') {
      EXPECT_EQ(w->tense, 0);
    }
  }
}

// While its concepts are chosen, an -ing form of a verb that no pass has
// settled is read as the unsettled -ing form (person 1), and a progressive
// of another person than the third singular as that one (number 0, person
// 3); a form the table's -ing parts already take, a noun entry in -ing and
// a word of another tag are left alone.  The scope puts the word back.
TEST(Readings, IngFormsAreReadAsTheFormsTheListsName) {
  // number, person and ingmark are set before the scope opens; seenNumber and seenPerson are what
  // the word must show while it is open.
  struct Case {
    const char* what;
    unsigned char tag;
    const char* text;
    const char* lemma;
    unsigned char number, person, ingmark;
    unsigned char seenNumber, seenPerson;
  } cases[] = {
      {"gerund", 'g', "threatening", "threaten", 0, 0, 0, 0, 1},
      {"participle in capitals", 'g', "SURROUNDING", "surround", 0, 0, 0, 0, 1},
      {"tag G", 'G', "expressing", "express", 0, 3, 0, 0, 1},
      {"progressive, plural", 'g', "walking", "walk", 1, 1, 1, 0, 3},
      {"progressive, first person", 'g', "walking", "walk", 0, 1, 1, 0, 3},
      {"progressive, third person singular", 'g', "walking", "walk", 0, 3, 1, 0, 3},
      {"unsettled with a number", 'g', "walking", "walk", 1, 0, 0, 1, 0},
      {"noun entry in -ing", 'g', "building", "building", 0, 0, 0, 0, 0},
      {"a noun", 'N', "meeting", "meet", 0, 3, 0, 0, 3},
      {"no -ing", 'g', "walked", "walk", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share the dictionary text "VwalkNwalking" and differ in tag, text and lemma; the
    // "noun entry in -ing" case is the one whose lemma equals its own text.
    Sentence s({{c.tag, c.text, "VwalkNwalking"}});
    in_word* w = s[1];
    // The lemma is replaced with a new word text built from the case's lemma, its length taken by
    // strlen.
    w->lemma = NewWordText(c.lemma, std::strlen(c.lemma));
    w->number = c.number;
    w->person = c.person;
    w->ingmark = c.ingmark;
    {
      // The inner braces bound the scope's lifetime, so the checks after them see the values it
      // puts back.
      IngFormScope ing(w);
      // "progressive, plural" enters with number 1 and person 1 and is seen as 0 and 3; "tag G"
      // enters with person 3 and is seen as person 1.
      EXPECT_EQ(w->number, c.seenNumber);
      EXPECT_EQ(w->person, c.seenPerson);
      // The scope leaves ingmark as it was set, in every case.
      EXPECT_EQ(w->ingmark, c.ingmark);
    }
    // Once the scope has ended, the case's own number and person are back, whatever was seen
    // inside it.
    EXPECT_EQ(w->number, c.number);
    EXPECT_EQ(w->person, c.person);
  }
}

// The noun reading an -s form's or a past's entry names after its source,
// as the data builder writes it: its codes read as a noun's (K sets 5.9)
// and its noun; none where the entry has no such part or is neither.
TEST(Readings, NounReadingAfterTheSource) {
  // found is the expected return value, singular the text expected in the output string, and bit
  // whether 5.9 must be set in the codes.
  const struct {
    const char* line;
    bool found;
    const char* singular;
    bool bit;
  } cases[] = {
      {"watches*z[]NwatchesVwatch\\watch\\[K]watch\\", true, "watch", true},
      {"leaves*z[]VleaveNleaves\\leave\\[]leaf\\", true, "leaf", false},
      {"hooks*z[]NhooksVhook\\hook\\", false, "", false},
      {"boys*n[]boys\\boy\\", false, "", false},
      {"watch*Z[K]VwatchNwatch", false, "", false},
      {"cuts*z[]NcutsVcut\\cut\\[K]\\", false, "", false},
      // a past of another verb that is also a noun of its own
      {"rose*h FroseVriseNrose\\rise\\[K]rose\\", true, "rose", true},
      {"found*E[]FfoundVfindNfound\\find\\", false, "", false},
      {"cut*E[K]VcutNcut", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // codes starts zeroed, so 5.9 can only come from the call; singular starts empty, so the cases
    // that are not found expect it still empty.
    GramBlock codes{};
    std::uint32_t sem = 0;
    std::string singular;
    // The "watches" line returns true with singular "watch" and 5.9 set by its [K]. "leaves" gives
    // "leaf" with 5.9 clear, as its second brackets are empty. "cuts", whose [K] has no noun after
    // it, is not found.
    EXPECT_EQ(NounReadingOf(c.line, &codes, &sem, &singular), c.found);
    EXPECT_EQ(singular, c.singular);
    // GramBit reads group 5, bit 9 of the block that the call filled.
    EXPECT_EQ(GramBit(codes, 5, 9), c.bit);
  }
}

}  // namespace
