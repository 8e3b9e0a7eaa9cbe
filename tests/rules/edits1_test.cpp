/*
 * Tests the pass-1 built-in sentence actions. Each case builds a framed sentence with
 * editfixture::Sentence, runs one rule of the real pass-1 table at a chosen start position, and
 * checks three things: the tags left in the chain, how the action ended, and the i it left for
 * matching to resume. Most cases sit in tables that run through the same loop. Other tests check
 * fields, translations, grammar bits and printed lines, whether the sentence is fresh after a
 * rebuild, and one full run of the passes. editkit::IsIn, which the actions use to test a tag
 * against a set, is tested on its own first.
 */
#include "rules/edits1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/editfixture.h"
#include "rules/editkit.h"

namespace {

using editfixture::Sentence;
using editfixture::W;

// The rules of the pass-1 table that select the actions tested here.
enum Rule1 {
  // Each value is a one-based rule number that Sentence::Run turns into SentenceRules(1)[n - 1].
  // The trailing number is the action that rule names, which Run looks up with FindSentenceAction.
  // If the pass-1 table is reordered, these numbers have to follow.
  kP_E = 342,           // action 1
  kNumberNounVerb = 403,  // action 4
  kArticleZ = 327,      // action 27
  kAdjList = 397,       // action 29
  kArticleX = 450,      // action 30
  kGenitiveName = 461,  // action 52
  kCommaX = 315,        // action 64
  kZV = 343,            // action 67
  kBZName = 539,        // action 70
  kAuxZ = 362,          // action 79
  kPDG = 390,           // action 83
  kPronounNext = 408,   // action 91
  kBraces = 538,        // action 92
  kThreeWords = 467,    // action 84
  kNumberNoun = 348,    // action 9
  kGerundVerb = 382,    // action 37
  kQuestionWord = 375,  // action 38
  kNo = 378,            // action 74
  kArticlePrep = 457,   // action 62
  kLetterA = 473,       // action 60
  kCapital85 = 370,     // action 103
  kHyphen = 471,        // action 56
  kNames = 479,         // action 65
  kAdjNoun = 533,       // action 48
  kNoun = 407,          // action 90
  kXOver = 541,         // action 130
  kWeather = 542,       // action 137
  kBe = 306,            // action 115
  kBracketS = 514,      // action 85
  kTagNoRebuild = 466,  // action 55
  kAnyWord = 300,       // action 8
};

// One row of the table test. The words go between the two frame records, end becomes parser.endch,
// and rule and start go to Run. setup, when set, runs after the sentence is built, so s[1] is the
// first given word and s[0] the opening frame. chain includes both frame '*' tags.
struct Edits1Case {
  const char* name;
  std::vector<W> words;
  short end;
  int rule;
  int start;
  void (*setup)(Sentence&);
  std::string chain;        // the chain's tags afterwards
  SentenceActionEnd how;    // how the action ended
  int resume;               // i as the action left it (the loop goes on at i + 1)
};

// A tag set written where it is tested: every byte of it counts, one of
// 0x80 or above too, and neither a word without a tag nor a missing word
// is in any set.
TEST(EditKit, TagInSetReadsEveryByteOfTheText) {
  // kHigh starts with a byte of 0x80 or above, so a char sign problem would show. kLong is twelve
  // bytes, so a set read only partway would miss its last letter 'z'.
  static const char kHigh[] = {static_cast<char>(0x8E), 'A', '\0'};
  static const char kLong[] = "ABCDEFGHIJKz";
  // This local struct hides the file's Edits1Case inside this test only. Each row gives a tag and
  // whether it is expected in each of the three sets.
  struct Edits1Case {
    unsigned char type;
    bool inMO, inHigh, inLong;
  } cases[] = {
      {'M', true, false, false}, {'O', true, false, false}, {'X', false, false, false},
      {0x8E, false, true, false}, {'A', false, true, true},  {'z', false, false, true},
      {0, false, false, false},
  };
  // The row with tag 0 checks that the terminating byte of a set never counts as a member: that
  // tag is in none of the three sets.
  for (const Edits1Case& c : cases) {
    // The word is value-initialized and only its tag is set, so IsIn can depend on nothing but the
    // tag.
    in_word w{};
    w.type = c.type;
    EXPECT_EQ(c.inMO, editkit::IsIn(&w, "MO")) << int(c.type);
    EXPECT_EQ(c.inHigh, editkit::IsIn(&w, kHigh)) << int(c.type);
    EXPECT_EQ(c.inLong, editkit::IsIn(&w, kLong)) << int(c.type);
  }
  // A null word is in no set.
  EXPECT_FALSE(editkit::IsIn(nullptr, "MO"));
}

TEST(Pass1Edits, TagsOfTheMatchAndWhereMatchingResumes) {
  const Edits1Case cases[] = {
      {"1: to before a participle", {{'P', "to"}, {'_', "x"}, {'E', "run"}}, '.', kP_E, 1, nullptr,
       "*B_V*", kActionResume, 3},
      {"4: number, noun reading", {{'H', "two"}, {'Z', "fly", "N"}, {'P', "to"}, {'N', "x"}}, '.',
       kNumberNounVerb, 1, nullptr, "*HNPN*", kActionResume, 1},
      {"4: no noun reading", {{'H', "two"}, {'Z', "fly", "V"}, {'P', "to"}, {'N', "x"}}, '.',
       kNumberNounVerb, 1, nullptr, "*HZPN*", kActionResume, 1},
      {"27: Z after an article", {{'T', "the"}, {'A', "big"}, {'Z', "run"}}, '.', kArticleZ, 1,
       nullptr, "*TAN*", kActionResume, 3},
      {"29: list of adjectives", {{'A', "big"}, {',', ","}, {'N', "red"}}, '.', kAdjList, 1,
       nullptr, "*A&A*", kActionResume, 2},
      {"30: x with a noun reading", {{'T', "the"}, {'x', "will", "N"}}, '.', kArticleX, 1, nullptr,
       "*TN*", kActionResume, 2},
      {"52: unknown after a genitive", {{0x94, "John's"}, {'Z', "walk", "V"}}, '.',
       kGenitiveName, 1, nullptr, "*\x94\x89*", kActionResume, 2},
      {"52: noun after a genitive", {{0x94, "John's"}, {'Z', "walk", "N"}}, '.', kGenitiveName,
       1, nullptr, "*\x94N*", kActionResume, 2},
      {"64: question", {{',', ","}, {'x', "is"}}, '?', kCommaX, 1, nullptr, "*;x*",
       kActionResume, 2},
      {"64: statement", {{',', ","}, {'x', "is"}}, '.', kCommaX, 1, nullptr, "*,x*",
       kActionResume, 2},
      {"67: before do", {{'Z', "people"}, {'V', "Do"}}, '.', kZV, 1, nullptr, "*NV*",
       kActionResume, 2},
      {"70: singular", {{'B', "to"}, {'Z', "walk"}, {0x89, "Rex"}}, '.', kBZName, 1, nullptr,
       "*BV\x89*", kActionResume, 3},
      {"70: plural",
       {{'B', "to"}, {'Z', "walks"}, {0x89, "Rex"}},
       '.',
       kBZName,
       1,
       [](Sentence& s) { s[2]->number = 1; },
       "*PN\x89*",
       kActionResume,
       3},
      {"79: verb after x", {{'x', "will"}, {'Z', "run"}}, '.', kAuxZ, 1, nullptr, "*xV*",
       kActionResume, 2},
      {"79: noun after a combination",
       {{'x', "will"}, {'Z', "run"}},
       '.',
       kAuxZ,
       1,
       [](Sentence& s) {
         // With this mark and grammar bit on the x word, action 79 tags the following Z as N. The
         // row before, which has no setup, gets V.
         s[1]->mark = 'w';
         GramSet(s[1]->egram, 6, 22);
       },
       "*xN*",
       kActionResume,
       2},
      {"83", {{'P', "to"}, {'D', "not"}, {'G', "going"}}, '.', kPDG, 1, nullptr, "*BDV*",
       kActionResume, 3},
      {"91: after an object", {{'O', "them"}, {'Z', "run"}}, '.', kPronounNext, 1, nullptr, "*ON*",
       kActionResume, 1},
      {"92", {{'}', "}"}, {',', ","}, {'{', "{"}}, '.', kBraces, 1, nullptr, "*}&{*",
       kActionResume, 2},
      {"84: rule of thumb", {{'N', "Rule"}, {'P', "of"}, {'N', "thumb"}}, '.', kThreeWords, 1,
       nullptr, "*N*", kActionResume, 1},
      {"84: right after a verb reading",
       {{'N', "turn", "NV"}, {'N', "right"}, {'P', "at"}},
       '.',
       kThreeWords,
       1,
       nullptr,
       "*VNP*",
       kActionResume,
       1},
      {"84: verb, object, verb", {{'V', "let"}, {'M', "him"}, {'N', "go", "NV"}}, '.', kThreeWords, 1,
       nullptr, "*VMV*", kActionResume, 1},
      {"84: verb, determiner, verb", {{'V', "let"}, {'O', "her"}, {'N', "go", "NV"}}, '.',
       kThreeWords, 1, nullptr, "*VOV*", kActionResume, 1},
      {"37: first match only", {{'G', "running", "N"}, {'V', "is"}}, '.', kGerundVerb, 1, nullptr,
       "*NV*", kActionResume, 4},
      {"37: no noun reading", {{'G', "running"}, {'V', "is"}}, '.', kGerundVerb, 1, nullptr,
       "*AV*", kActionResume, 4},
      {"38: statement",
       {{'Q', "where"}},
       '.',
       kQuestionWord,
       1,
       [](Sentence& s) { GramSet(s[1]->egram, 8, 0); },
       "*S*",
       kActionResume,
       2},
      {"38: question",
       {{'Q', "where"}},
       '?',
       kQuestionWord,
       1,
       [](Sentence& s) { GramSet(s[1]->egram, 8, 0); },
       "*Q*",
       kActionResume,
       2},
      {"74: No as a name", {{'Z', "test"}, {'D', "No"}}, '.', kNo, 2, nullptr, "*N#*",
       kActionResume, 2},
      {"74: no at the start", {{'D', "No"}, {'Z', "test"}}, '.', kNo, 1, nullptr, "*DZ*",
       kActionResume, 1},
      {"74: NO in capitals", {{'Z', "test"}, {'D', "NO"}}, '.', kNo, 2, nullptr, "*ZD*",
       kActionResume, 2},
      {"74: No after an opening quote",
       {{'"', "\""}, {'D', "No"}},
       '.',
       kNo,
       2,
       [](Sentence& s) { s[1]->kind = 'D'; },
       "*\"D*",
       kActionResume,
       2},
      {"74: No after a dash",
       {{'Z', "test"}, {'-', "-"}, {'D', "No"}},
       '.',
       kNo,
       3,
       [](Sentence& s) { s[2]->kind = 'D'; },
       "*Z-D*",
       kActionResume,
       3},
      {"103: first word", {{0x85, "Apple"}}, '.', kCapital85, 1, nullptr, "*E*",
       kActionResume, 1},
      {"103: a name later",
       {{'N', "x"}, {0x85, "Apple"}},
       '.',
       kCapital85,
       2,
       [](Sentence& s) { GramSet(s[2]->egram, 4, 10); },
       "*N\x89*",
       kActionResume,
       2},
      {"56: applies its result", {{'N', "well"}, {'-', "-"}}, '.', kHyphen, 1, nullptr, "*N-*",
       kActionApplyResult, 1},
      {"56: skips after a slash mark",
       {{'N', "well"}, {'-', "-"}},
       '.',
       kHyphen,
       1,
       [](Sentence& s) { s[2]->mark = '/'; },
       "*N-*",
       kActionResume,
       2},
      {"62: a preposition that is an adjective",
       {{'T', "a"}, {'P', "past", "PpastApastNpast"}, {'N', "event"}},
       '.',
       kArticlePrep,
       1,
       nullptr,
       "*TAN*",
       kActionResume,
       2},
      {"62: a preposition that is a noun", {{'T', "the"}, {'P', "past", "PpastApastNpast"}}, '.',
       kArticlePrep, 1, nullptr, "*TN*", kActionResume, 2},
      {"62: a bare preposition", {{'T', "the"}, {'P', "of", "Pof"}}, '.', kArticlePrep, 1, nullptr,
       "*TP*", kActionApplyResult, 1},
      {"60: the article joined by a hyphen",
       {{'T', "a"}, {'-', "-"}, {'N', "year"}},
       '.',
       kLetterA,
       1,
       [](Sentence& s) {
         // The hyphen record gets kind 'D' and mark '/'. With both, the article keeps its tag and
         // the action resumes at 2 instead of applying its result.
         s[2]->kind = 'D';
         s[2]->mark = '/';
       },
       "*T-N*",
       kActionResume,
       2},
      {"60: a letter of a list",
       {{'T', "a"}, {',', ","}},
       '.',
       kLetterA,
       1,
       [](Sentence& s) { s[2]->kind = 'D'; },
       "*T,*",
       kActionApplyResult,
       1},
      {"60: inside a hyphenated word",
       {{'N', "now"}, {'-', "-"}, {'T', "a"}, {'-', "-"}, {'N', "days"}},
       '.',
       kLetterA,
       3,
       [](Sentence& s) {
         // The hyphens on both sides of the article (records 2 and 4) get kind 'D' and mark '/'.
         // Starting at the article (3), the action applies its result and leaves i at 3.
         for (int j : {2, 4}) {
           s[j]->kind = 'D';
           s[j]->mark = '/';
         }
       },
       "*N-T-N*",
       kActionApplyResult,
       3},
      {"65: capitals become names", {{0x89, "Smith"}, {'N', "Jones"}, {'N', "dog"}}, '.', kNames,
       1, nullptr, "*\x89\x89N*", kActionResume, 1},
  };
  // Each row gets a fresh Sentence, so no row sees changes left by another. SCOPED_TRACE names the
  // failing row.
  for (const Edits1Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sentence s(c.words, c.end);
    if (c.setup != nullptr) c.setup(s);
    // If the rule does not match at start, Run reports a failure itself and returns kActionResume.
    // A mismatched row therefore fails there, not only on the chain.
    EXPECT_EQ(s.Run(1, c.rule, c.start), c.how);
    EXPECT_EQ(s.Chain(), c.chain);
    // last.i begins as the start position. Rows whose resume equals their start, such as "84: rule
    // of thumb" at 1, show actions that leave i alone. Rows like "1: to before a participle" move
    // it from 1 to 3, so the pass goes on at 4.
    EXPECT_EQ(s.last.i, c.resume);
  }
}

// Checks fields other than tags: information texts, grammar bits, tense, person, number, status
// and the shared counter k.
TEST(Pass1Edits, FeaturesTextsAndMarks) {
  {
    SCOPED_TRACE("1 empties the information of the particle");
    // The information "Pk" on "to" is expected to be emptied. tense and feat_tf of the participle
    // are preset nonzero so the test can see the action clear them.
    Sentence s({{'P', "to", "Pk"}, {'_', "x"}, {'E', "run"}});
    s[3]->tense = 2;
    s[3]->feat_tf = 1;
    s.Run(1, kP_E, 1);
    EXPECT_STREQ(s[1]->tran, "");
    EXPECT_EQ(s[3]->tense, 0);
    EXPECT_EQ(s[3]->feat_tf, 0);
  }
  {
    SCOPED_TRACE("48: number by the ending, the last straw");
    // The number follows the ending. "straws" with number 0 gets 1. "straw" preset to 1 gets 0,
    // and its information becomes "limit" with grammar bit (2,5) set.
    Sentence s({{'A', "last"}, {'N', "straws", "N"}});
    s.Run(1, kAdjNoun, 1);
    EXPECT_EQ(s[2]->number, 1);
    EXPECT_EQ(s.Chain(), "*AN*");
    Sentence t({{'A', "last"}, {'N', "straw", "N"}});
    t[2]->number = 1;
    t.Run(1, kAdjNoun, 1);
    EXPECT_EQ(t[2]->number, 0);
    EXPECT_STREQ(t[2]->tran, "limit");
    EXPECT_TRUE(GramBit(t[2]->egram, 2, 5));
  }
  {
    SCOPED_TRACE("48: blue blood, bitter taste");
    Sentence s({{'A', "Blue"}, {'N', "blood"}});
    // These preset bits select the "blue blood" branch. The adjective's information becomes
    // "noble", bit (5,3) moves to (4,9), and the noun's (3,8) moves to (1,10).
    GramSet(s[2]->egram, 3, 8);
    GramSet(s[1]->egram, 5, 3);
    s.Run(1, kAdjNoun, 1);
    EXPECT_STREQ(s[1]->tran, "noble");
    EXPECT_FALSE(GramBit(s[1]->egram, 5, 3));
    EXPECT_TRUE(GramBit(s[1]->egram, 4, 9));
    EXPECT_FALSE(GramBit(s[2]->egram, 3, 8));
    EXPECT_TRUE(GramBit(s[2]->egram, 1, 10));
    Sentence t({{'A', "bitter"}, {'N', "drink"}});
    GramSet(t[1]->egram, 3, 4);
    GramSet(t[2]->egram, 4, 1);
    t.Run(1, kAdjNoun, 1);
    EXPECT_EQ(t[1]->tastemark, 1);
    // The ending test counts from the stored length, exactly.
    Sentence u({{'A', "BITTER"}, {'N', "drink"}});
    // Same bits as the "bitter" sentence before, with only the letter case of the text changed,
    // and tastemark stays 0.
    GramSet(u[1]->egram, 3, 4);
    GramSet(u[2]->egram, 4, 1);
    u.Run(1, kAdjNoun, 1);
    EXPECT_EQ(u[1]->tastemark, 0);
  }
  {
    SCOPED_TRACE("9: k counts a plural noun inside the match");
    Sentence s({{'H', "two"}, {'N', "dogs"}});
    s[2]->number = 1;
    // k is preset to 7 so the test sees the action overwrite it. A plural noun gives 1. A singular
    // noun gives 0 and also retags the number from H to I.
    s.k = 7;
    s.Run(1, kNumberNoun, 1);
    EXPECT_EQ(s.k, 1);
    EXPECT_EQ(s.Chain(), "*HN*");
    Sentence t({{'H', "two"}, {'N', "dog"}});
    t.k = 7;
    t.Run(1, kNumberNoun, 1);
    EXPECT_EQ(t.k, 0);
    EXPECT_EQ(t.Chain(), "*IN*");
  }
  {
    SCOPED_TRACE("85: a bracketed s after a noun");
    Sentence s({{'Z', "book"}, {'(', "("}, {'#', "s"}, {')', ")"}});
    // The match starts at the opening bracket (2). With the text "s", the brackets become braces,
    // the s is tagged '=' with status 3, and the noun before gets feat_tf 1. With "x", the middle
    // word is retagged and the noun keeps Z.
    s.Run(1, kBracketS, 2);
    EXPECT_EQ(s.Chain(), "*N{=}*");
    EXPECT_EQ(s[3]->status, 3);
    EXPECT_EQ(s[1]->feat_tf, 1);
    Sentence t({{'Z', "book"}, {'(', "("}, {'#', "x"}, {')', ")"}});
    t.Run(1, kBracketS, 2);
    EXPECT_EQ(t.Chain(), "*Z{\x89}*");
  }
  {
    SCOPED_TRACE("115: be before a participle sets its features, then the result applies");
    Sentence s({{'N', "he"}, {'x', "will"}, {'X', "be"}, {'G', "going"}});
    s[2]->person = 3;
    // The action ends by applying its result with i still at 2. The participle gets tense 2,
    // person 3 copied from the x word, alttag 'F' and bit 8 of feat_m.
    EXPECT_EQ(s.Run(1, kBe, 2), kActionApplyResult);
    EXPECT_EQ(s[4]->tense, 2);
    EXPECT_EQ(s[4]->person, 3);
    EXPECT_EQ(s[4]->alttag, 'F');
    EXPECT_EQ(s[4]->feat_m & 8, 8);
    EXPECT_EQ(s.last.i, 2);
  }
}

// Action 90 on a noun before a verb. What happens depends on grammar bits, sem and the dictionary
// information.
TEST(Pass1Edits, ProperNamesFromTheInformation) {
  {
    SCOPED_TRACE("90: a settled name keeps its tag");
    Sentence s({{'N', "Paris"}, {'V', "is"}});
    // With these two grammar bits, the noun keeps its N tag and gets sense 0x88.
    GramSet(s[1]->egram, 8, 24);
    GramSet(s[1]->egram, 7, 18);
    EXPECT_EQ(s.Run(1, kNoun, 1), kActionResume);
    EXPECT_EQ(s[1]->sense, 0x88);
    EXPECT_EQ(s.Chain(), "*NV*");
  }
  {
    SCOPED_TRACE("90: a second capital");
    Sentence s({{'N', "NATO"}, {'V', "is"}});
    // With only bit 14 of sem set, "NATO" is retagged away from N and its status is 0.
    s[1]->sem = 1u << 14;
    s.Run(1, kNoun, 1);
    EXPECT_EQ(s.Chain(), "*\x89V*");
    EXPECT_EQ(s[1]->status, 0);
  }
  // Only information strings marking an adjective reading set grammar bit (8,8). "N.A. x" and
  // "[n]A" do, while "[n]WA", "Nword" and "[n]" do not. sem is expected to end at 0 in every row.
  const struct {
    const char* info;
    bool adjective;
  } infos[] = {
      {"N.A. x", true}, {"[n]A", true}, {"[n]WA", false}, {"Nword", false}, {"", false}, {"[n]", false},
  };
  for (const auto& c : infos) {
    SCOPED_TRACE(c.info);
    Sentence s({{'N', "cold", c.info}, {'V', "is"}});
    s[1]->sem = 1u << 14;  // cleared by the last branch
    s.Run(1, kNoun, 1);
    EXPECT_EQ(GramBit(s[1]->egram, 8, 8), c.adjective);
    EXPECT_EQ(s[1]->sem, 0u);
  }
}

// The actions tested here print to standard output. CaptureStdout around Run collects exactly what
// one action prints.
TEST(Pass1Edits, ConsoleLines) {
  {
    Sentence s({{'X', "is"}, {'P', "Over"}});
    testing::internal::CaptureStdout();
    s.Run(1, kXOver, 1);
    // Along with the printed line, action 130 sets grammar bit (2,5) on the "Over" word.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " \\Over\\=> ended\n");
    EXPECT_TRUE(GramBit(s[2]->egram, 2, 5));
  }
  // When words[2] is null, the sentence is a pronoun and a verb. Otherwise the middle word is
  // added as an adverb tagged D. "it snowed" is expected to print nothing.
  const struct {
    const char* words[3];
    const char* printed;
  } weather[] = {
      {{"It", "rains", nullptr}, "Do you have an umbrella?\n"},
      {{"it", "never", "rains"}, "From where do you get water when it is so dry?\n"},
      {{"it", "snows", nullptr}, "Are you going skiing?\n"},
      {{"it", "never", "snows"}, "Are you living in the warm south?\n"},
      {{"it", "often", "snows"}, "Are you going skiing?\n"},
      {{"it", "snowed", nullptr}, ""},
  };
  for (const auto& c : weather) {
    SCOPED_TRACE(c.printed);
    // The pronoun is always tagged R. The verb is the last given word, which is words[1] when
    // words[2] is null.
    std::vector<W> words = {{'R', c.words[0]}};
    if (c.words[2] != nullptr) words.push_back({'D', c.words[1]});
    words.push_back({'V', c.words[2] != nullptr ? c.words[2] : c.words[1]});
    Sentence s(words);
    testing::internal::CaptureStdout();
    s.Run(1, kWeather, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
  }
  {
    SCOPED_TRACE("137: person and number of the pronouns");
    Sentence s({{'R', "They"}, {'V', "sing"}});
    s.Run(1, kWeather, 1);
    // Besides printing, action 137 sets the verb's number to 1 and person to 3 after "They".
    EXPECT_EQ(s[2]->number, 1);
    EXPECT_EQ(s[2]->person, 3);
  }
}

// An action whose last change is its rebuild hands on the sentence as that
// rebuild left it.  One that changes tags only by Retag, started on such a
// sentence, leaves the array and the tag string as a whole rebuild would,
// a word it deletes gone.
TEST(Pass1Edits, ARebuildAsTheLastChangeLeavesTheSentenceFresh) {
  // Each row runs action 84 with freshIn set or not. Every row must report freshOut, a chain equal
  // to the parser's tag string, and nwords equal to that string's length.
  struct FreshCase {
    const char* name;
    std::vector<W> words;
    bool freshIn;
    const char* tags;
  };
  const FreshCase cases[] = {
      {"changed sentence", {{'V', "let"}, {'M', "him"}, {'N', "go", "NV"}}, false, "*VMV*"},
      {"fresh sentence", {{'V', "let"}, {'M', "him"}, {'N', "go", "NV"}}, true, "*VMV*"},
      {"fresh sentence, words deleted", {{'N', "Rule"}, {'P', "of"}, {'N', "thumb"}}, true, "*N*"},
  };
  for (const FreshCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sentence s(c.words);
    g_retagLog.Clear();  // as the pass does before an action
    s.Run(1, kThreeWords, 1, c.freshIn);
    EXPECT_TRUE(s.last.freshOut);
    EXPECT_EQ(s.Chain(), c.tags);
    EXPECT_STREQ(s.parser.tags, c.tags);
    // nwords counts the two frame entries. "*N*" gives 3 after "Rule of thumb" collapses into one
    // noun record.
    EXPECT_EQ(s.parser.nwords, static_cast<short>(std::strlen(c.tags)));
  }
}

// Right after the action, the chain holds w and N, but parser.tags keeps the old tags. Only an
// explicit RebuildTags brings the tag string up to date.
TEST(Pass1Edits, ATagChangeWithoutRebuildReachesTheTagStringLater) {
  Sentence s({{0x8F, "so"}, {'Z', "much"}});
  s.Run(1, kTagNoRebuild, 1);
  EXPECT_EQ(s.Chain(), "*wN*");
  EXPECT_STREQ(s.parser.tags, "*\x8FZ*");
  s.parser.RebuildTags();
  EXPECT_STREQ(s.parser.tags, "*wN*");
}

// Action 8 rebuilds unless the word has one of its grammar bits: the first
// and last bit of a range count, the bits beside a range do not.
TEST(Pass1Edits, ActionEightRebuildsOnlyAWordWithoutItsBits) {
  // Each row sets at most one grammar bit on the only word. In word 1, bits 2 and 5 stop the
  // rebuild while bits 1 and 6 beside them do not. Words 0, 7 and 10 have no bit that counts.
  const struct {
    int word, bit;  // -1: no bit set
    bool rebuilds;
  } cases[] = {
      {-1, 0, true},  {1, 2, false}, {1, 5, false}, {1, 1, true},   {1, 6, true},   {1, 24, false},
      {1, 23, true},  {1, 25, true}, {2, 3, false}, {2, 31, false}, {2, 6, true},   {2, 14, true},
      {3, 0, false},  {3, 10, true}, {3, 31, false}, {4, 31, false}, {4, 7, true},  {4, 27, true},
      {5, 22, false}, {5, 23, true}, {5, 30, true}, {6, 3, false},  {6, 10, false}, {6, 11, true},
      {0, 3, true},   {7, 3, true},  {10, 31, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << "." << c.bit);
    Sentence s({{'N', "cat"}});
    if (c.word >= 0) GramSet(s[1]->egram, c.word, c.bit);
    s.Run(1, kAnyWord, 1, false);
    // unchanged and freshOut are opposite in every row. A rebuild is reported as freshOut, and no
    // rebuild as unchanged.
    EXPECT_EQ(s.last.unchanged, !c.rebuilds);
    EXPECT_EQ(s.last.freshOut, c.rebuilds);
  }
}

// Passes builds a pass-1 table holding only this rule and empty passes 2 and 3. Status 1 means the
// passes ran through without an action ending the rules.
TEST(Pass1Edits, ActionThirtySevenActsOncePerSentence) {
  // Two matches of the rule; only the first one is acted on.
  Sentence s({{'G', "running", "N"}, {'V', "is"}, {',', ","}, {'Z', "walking", "N"}, {'V', "is"}});
  EXPECT_EQ(s.Passes({kGerundVerb}, {}, {}), 1);
  // Only the first gerund becomes N. The Z of the second clause keeps its tag.
  EXPECT_EQ(s.Chain(), "*NV,ZV*");
}

}  // namespace
