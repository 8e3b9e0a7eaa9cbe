/*
 * Checks the actions of single pass-1 sentence rules. Each case builds a fresh editfixture
 * Sentence and may set number, person, tense, prevtag or sense bits on its words. It then runs one
 * rule with Run and compares the end code, the word records, the parser's tag string, the word
 * chain and anything printed. Words are indexed from 1, and the '*' boundaries at both ends show
 * in tag strings such as "*DD*".
 */
#include "rules/senses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editfixture.h"

namespace {

using editfixture::Sentence;
using editfixture::W;

// Pairs handed to SetBits, in the same two-number form HasBit takes; an empty list sets nothing.
typedef std::initializer_list<std::pair<int, int>> Bits;

using editfixture::HasBit;
using editfixture::SetBits;

// ---------------------------------------------------------------------------
// Paraphrases: the dictionary text of one word of the match is replaced, for
// the listed forms only; an action that guards its work applies the rule's
// result when its guard fails.

TEST(Senses, ParaphrasesOnlyForTheListedFormsAndUnderTheirGuard) {
  // One case per row: b_bits go onto the last word (index words.size()), `word` picks whose tran
  // is checked, and `end` is what Run must return.
  const struct {
    int rule;
    std::initializer_list<W> words;
    Bits b_bits;
    int word;  // whose text is replaced
    const char* tran;
    SentenceActionEnd end;
    // `tran` points this many characters before the end of the buffer (0:
    // at its start): a text that does not fit there goes to the start.
    std::size_t late = 0;
  } cases[] = {
      {543, {{'V', "shadowed"}, {'N', "man"}}, {{1, 10}}, 1, "follow", kActionResume},
      {543, {{'V', "SHADOWS"}, {'N', "man"}}, {{1, 10}}, 1, "follow", kActionResume},
      {543, {{'V', "shadowing"}, {'N', "man"}}, {{1, 10}}, 1, "", kActionResume},
      {543, {{'V', "shadowed"}, {'N', "car"}}, {}, 1, "", kActionApplyResult},
      {568, {{'V', "hailed"}, {'N', "king"}}, {{1, 10}}, 1, "greet", kActionResume},
      {568, {{'V', "fires"}, {'N', "clerk"}}, {{1, 10}}, 1, "dismiss", kActionResume},
      {587, {{'T', "the"}, {'N', "Ditch"}}, {}, 2, "english-channel", kActionResume},
      {587, {{'T', "the"}, {'N', "ditch"}}, {}, 2, "english-channel", kActionResume, 4},
      {587, {{'T', "the"}, {'N', "ditch"}}, {}, 2, "english-channel", kActionResume, 16},
      {568, {{'V', "hail"}, {'N', "king"}}, {{1, 10}}, 1, "greet", kActionResume, 6},
      {568, {{'V', "hail"}, {'N', "king"}}, {{1, 10}}, 1, "greet", kActionResume, 5},
      {578, {{'V', "married"}, {'P', "with"}, {'N', "Ann"}}, {{1, 10}}, 2, "to", kActionResume},
      {578, {{'V', "married"}, {'P', "with"}, {'N', "money"}}, {}, 2, "", kActionApplyResult},
      {560, {{'V', "confined"}, {'N', "thief"}}, {{1, 10}, {3, 21}}, 1, "imprison", kActionResume},
      {560, {{'V', "confined"}, {'N', "man"}}, {{1, 10}}, 1, "", kActionResume},
      {560, {{'V', "confine"}, {'N', "box"}}, {}, 1, "", kActionApplyResult},
      {572, {{'V', "masters"}, {'N', "art"}}, {{5, 12}}, 1, "", kActionResume},
      {572, {{'V', "mastered"}, {'N', "art"}}, {{5, 12}}, 1, "learn", kActionResume},
      {623, {{'A', "fast"}, {'N', "car"}}, {}, 1, "speedy", kActionResume},
      {623, {{'A', "fast"}, {'N', "car"}}, {{3, 28}}, 1, "", kActionResume},
  };
  for (const auto& c : cases) {
    Sentence s(c.words);
    const int b = static_cast<int>(c.words.size());
    SetBits(s[b], c.b_bits);
    in_word* w = s[c.word];
    // Moves tran so that only `late` characters of tranbuf remain after it.
    if (c.late != 0) w->tran = w->tranbuf + kWordTranSize - c.late;
    const SentenceActionEnd end = s.Run(1, c.rule, 1);
    const std::string what = "rule " + std::to_string(c.rule) + " " + s[1]->text + " late " + std::to_string(c.late);
    EXPECT_STREQ(w->tran, c.tran) << what;
    // A text needs its length plus one character to stay put: "greet" (5) stays with late 6 but
    // moves to tranbuf with late 5, and "english-channel" (15) stays with late 16 but moves with
    // late 4.
    if (c.late > std::strlen(c.tran)) {
      EXPECT_EQ(w->tran, w->tranbuf + kWordTranSize - c.late) << what;  // it fits where it is
    } else if (c.late != 0) {
      EXPECT_EQ(w->tran, w->tranbuf) << what;
    }
    EXPECT_EQ(end, c.end) << what;
    // Only a resumed action is checked for where it left off: the last word of the match.
    if (end == kActionResume) {
      EXPECT_EQ(s.last.i, b) << what;
    }
  }
}

TEST(Senses, SenseBitsAndTagsOfTheNeighbours) {
  // 151: "very" before a verb at the end of the sentence.
  Sentence a({{'D', "very"}, {'N', "light", "V"}});
  // "light" at the end of the sentence is retagged from N to D.
  a.Run(1, 556, 1);
  EXPECT_STREQ(a.parser.tags, "*DD*");
  // 151: a noun before a plural in -ies at the end.
  Sentence b({{'N', "baby"}, {'N', "ladies"}});
  // The noun "baby" before "ladies" is retagged from N to A.
  b.Run(1, 556, 1);
  EXPECT_STREQ(b.parser.tags, "*AN*");
  // 174: a can is a noun.
  Sentence c({{'T', "a"}, {'N', "can"}});
  c.Run(1, 579, 1);
  EXPECT_TRUE(HasBit(c[2], 3, 31));
  // 221: muscles, not corpuscles.
  Sentence d({{'V', "uses"}, {'M', "his"}, {'N', "muscles"}, {'V', "uses"}, {'M', "his"}, {'N', "corpuscles"}});
  // Run from word 1 and again from word 4, so each verb, possessive and noun triple is tried; only
  // "muscles" gains the bit.
  d.Run(1, 620, 1);
  d.Run(1, 620, 4);
  EXPECT_TRUE(HasBit(d[3], 1, 15));
  EXPECT_FALSE(HasBit(d[6], 1, 15));
  // 192 retags without a rebuild: the tag string follows later.
  Sentence e({{'T', "the"}, {'A', "main"}, {'Z', "stream"}});
  SetBits(e[2], {{4, 6}});
  e.Run(1, 596, 1);
  // The chain already shows N for "stream" while parser.tags still holds Z, since no rebuild
  // follows the retag.
  EXPECT_EQ(e.Chain(), "*TAN*");
  EXPECT_STREQ(e.parser.tags, "*TAZ*");
  EXPECT_TRUE(HasBit(e[3], 1, 20));
}

// ---------------------------------------------------------------------------
// Number and person.

TEST(Senses, AFormOfBeSettlesNumberAndPerson) {
  const struct {
    const char* be;
    unsigned person, a_number, b_number;
  } cases[] = {{"am", 1, 0, 0}, {"is", 3, 5, 0}, {"were", 1, 5, 1}};
  for (const auto& c : cases) {
    Sentence s({{'X', c.be}, {'V', "going"}});
    // Both words start at 5, so "is" leaving the first word at 5 is told apart from a rule that
    // writes 0.
    s[1]->number = 5;
    s[2]->number = 5;
    s.Run(1, 592, 1);
    EXPECT_EQ(s[1]->person, c.person) << c.be;
    EXPECT_EQ(s[1]->number, c.a_number) << c.be;
    EXPECT_EQ(s[2]->number, c.b_number) << c.be;
  }
}

TEST(Senses, IngFormsTakeNumberAndPersonOfTheFormOfBeAndOnly189MarksThem) {
  // Number and person go on "are"; b_person and b_number are what "going" must hold after the run.
  // Both start at 9, so the last row, number 2 and person 3, shows the rule leaving it untouched.
  const struct {
    unsigned number, person;  // of the form of "be"
    unsigned b_person, b_number;
    bool settled;
  } cases[] = {
      {0, 0, 3, 0, true}, {0, 3, 3, 0, true}, {0, 1, 1, 0, true},
      {1, 3, 1, 1, true}, {0, 2, 1, 1, true}, {2, 3, 9, 9, false},
  };
  for (const int rule : {593, 594}) {
    for (const auto& c : cases) {
      Sentence s({{'R', "we"}, {'X', "are"}, {'V', "going"}});
      s[2]->number = static_cast<unsigned char>(c.number);
      s[2]->person = static_cast<unsigned char>(c.person);
      s[3]->number = 9;
      s[3]->person = 9;
      EXPECT_EQ(s.Run(1, rule, 1), kActionResume);
      EXPECT_EQ(s[3]->person, c.b_person) << rule << " " << c.number << "/" << c.person;
      EXPECT_EQ(s[3]->number, c.b_number) << rule << " " << c.number << "/" << c.person;
      // Both rules settle the same values, but only rule 593 sets ingmark, and only on a settled
      // row.
      const unsigned char mark = rule == 593 && c.settled ? 1 : 0;
      EXPECT_EQ(s[3]->ingmark, mark);
      EXPECT_EQ(s[2]->ingmark, mark);
    }
    Sentence gone({{'R', "we"}, {'X', "are"}, {'V', "gone"}});
    // "gone" is no -ing form, so the result is applied instead and person stays 0.
    EXPECT_EQ(gone.Run(1, rule, 1), kActionApplyResult);
    EXPECT_EQ(gone[3]->person, 0);
  }
}

TEST(Senses, PluralsAfterANumber) {
  const struct {
    const char* noun;
    unsigned number;
    Bits bits;
    const char* tags;
    SentenceActionEnd end;
  } cases[] = {
      {"cats", 1, {}, "*In*", kActionResume},
      {"mice", 1, {}, "*Iz*", kActionResume},
      {"racism", 1, {}, "*Iz*", kActionApplyResult},
      {"cats", 0, {}, "*Iz*", kActionApplyResult},
      {"cats", 1, {{8, 24}}, "*Iz*", kActionApplyResult},
  };
  // Only "cats" with number 1 and no bit (8,24) is retagged to n. "mice" resumes with its tag
  // kept, and the other rows fall back to the rule's result.
  for (const auto& c : cases) {
    Sentence s({{'I', "two"}, {'z', c.noun}});
    s[2]->number = static_cast<unsigned char>(c.number);
    SetBits(s[2], c.bits);
    EXPECT_EQ(s.Run(1, 589, 1), c.end) << c.noun;
    EXPECT_STREQ(s.parser.tags, c.tags) << c.noun;
  }
}

TEST(Senses, CanBeforeAVerbFormWithoutARebuild) {
  // The verb starts with tense 1, and bits (3,31) and (1,16) are set before rule 588 runs.
  Sentence s({{'X', "can"}, {'V', "sung", "F"}});
  s[2]->tense = 1;
  SetBits(s[1], {{3, 31}});
  SetBits(s[2], {{1, 16}});
  EXPECT_EQ(s.Run(1, 588, 1), kActionResume);
  EXPECT_EQ(s.last.i, 2);
  // The chain shows U and F while parser.tags keeps "*XV*": the retag goes to the records only.
  EXPECT_EQ(s.Chain(), "*UF*");
  EXPECT_STREQ(s.parser.tags, "*XV*");
  EXPECT_EQ(s[2]->ruleform, 1);
  // The action clears bit (3,31) from "can" and sets ruleform on the verb.
  EXPECT_FALSE(HasBit(s[1], 3, 31));
}

// ---------------------------------------------------------------------------
// The ownership remark.

TEST(Senses, OwnershipRemarkOncePerBitOfTheNoun) {
  // prevtag goes on "Mary%s", a_bits and b_bits on "Mary%s" and "car", and `out` is the exact
  // stdout expected, "%s" included.
  const struct {
    unsigned char prevtag;
    Bits a_bits, b_bits;
    const char* out;
  } cases[] = {
      {0, {{1, 10}}, {{3, 5}, {4, 11}},
       "\nMary%s is (are) car owner.\n\nMary%s is (are) car owner.\n"},
      {'R', {}, {{4, 11}}, "\nMary%s is (are) car owner.\n"},
      {0, {}, {{3, 5}, {4, 11}}, ""},
      {'R', {}, {}, ""},
  };
  // One line is printed per bit of the noun when the owner has bit (1,10). With prevtag 'R' and no
  // owner bit, one line comes from noun bit (4,11), and without either nothing is printed.
  for (const auto& c : cases) {
    Sentence s({{'N', "Mary%s"}, {'Y', "has"}, {'N', "car"}});
    s[1]->prevtag = c.prevtag;
    SetBits(s[1], c.a_bits);
    SetBits(s[3], c.b_bits);
    // stdout is captured around Run only, so the comparison sees just what the action prints.
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.Run(1, 615, 1), kActionResume);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    // Even when nothing is printed, the action resumes at the noun.
    EXPECT_EQ(s.last.i, 3);
  }
}

}  // namespace
