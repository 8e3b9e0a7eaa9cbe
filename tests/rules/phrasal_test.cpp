/*
 * Tests the phrasal-verb actions that rules 406, 614 and 617 select, each on a small fixture
 * sentence. A test presets grammar bits with SetBits, runs one rule in pass 1 and checks the
 * returned code, the resume position in last.i, the tag chain and the bits HasBit reads as group
 * and bit. Comparing Chain() with parser.tags shows that the parser's tag string is rebuilt when a
 * word goes.
 */
#include "rules/phrasal.h"

#include <gtest/gtest.h>

#include <string>

#include "editfixture.h"

namespace {

using editfixture::Sentence;

using editfixture::HasBit;
using editfixture::SetBits;

// Rule 406 selects action 6, rule 614 action 209, rule 617 action 215.

TEST(Phrasal6, PullDownDeletesTheParticleAndResumesAfterTheMatch) {
  // Bit 4.21 goes on the noun, not the verb; the verb must then gain 2.8 and 2.11 but not 5.21.
  Sentence s({{'V', "pulled"}, {'N', "troops"}, {'D', "down"}, {'P', "near"}});
  SetBits(s[2], {{4, 21}});
  EXPECT_EQ(s.Run(1, 406, 1), kActionResume);
  // With "down" removed, position 3 holds "near", the first word after the matched verb, noun and
  // particle.
  EXPECT_EQ(s.last.i, 3);
  EXPECT_EQ(s.Chain(), "*VNP*");
  EXPECT_STREQ(s.parser.tags, "*VNP*");
  EXPECT_TRUE(HasBit(s[1], 2, 8));
  EXPECT_TRUE(HasBit(s[1], 2, 11));
  EXPECT_FALSE(HasBit(s[1], 5, 21));  // the entry for a vehicle after the verb does not hold
}

// The set list names the verb bits that must be on and the clear list those that must be off.
// Because 2.8 is preset, a clear list naming it shows that the entry removed it; for "into" it
// stays set.
TEST(Phrasal6, OnlyTheEntriesWithTheMatchingParticleChangeTheVerb) {
  const struct {
    const char* particle;
    std::initializer_list<std::pair<int, int>> set;
    std::initializer_list<std::pair<int, int>> clear;
  } cases[] = {
      {"out", {{2, 13}, {2, 11}, {3, 11}, {6, 10}}, {{2, 8}, {3, 18}}},
      {"open", {{3, 18}}, {{2, 8}, {2, 13}, {3, 11}}},
      {"away", {{2, 13}, {2, 11}}, {{2, 8}, {3, 11}, {3, 18}}},
      {"into", {{2, 8}}, {{2, 13}, {3, 18}}},  // no entry: nothing changes
  };
  for (const auto& c : cases) {
    Sentence s({{'V', "broke"}, {'N', "prisoners"}, {'P', c.particle}});
    SetBits(s[1], {{2, 8}});
    s.Run(1, 406, 1);
    for (const auto& b : c.set) EXPECT_TRUE(HasBit(s[1], b.first, b.second)) << c.particle;
    for (const auto& b : c.clear) EXPECT_FALSE(HasBit(s[1], b.first, b.second)) << c.particle;
  }
}

// No entry matches here, yet the word blanked with type ' ' is dropped: the chain falls to *VND*
// and nwords to 5, the two end markers and three words.
TEST(Phrasal6, WhenNoEntryHoldsTheActionStillRebuilds) {
  Sentence s({{'V', "ate"}, {'N', "fish"}, {'D', "quickly"}, {'N', "gone"}});
  s[4]->type = ' ';  // marked for deletion before the action runs
  const std::uint32_t before = s[1]->egram.w[2];
  EXPECT_EQ(s.Run(1, 406, 1), kActionResume);
  EXPECT_EQ(s.Chain(), "*VND*");
  EXPECT_EQ(s.parser.nwords, 5);
  EXPECT_EQ(s[1]->egram.w[2], before);
}

TEST(Phrasal6, ChangingHandsMarksTheNounAndKeepsIt) {
  Sentence s({{'V', "changed"}, {'M', "their"}, {'N', "hands"}});
  SetBits(s[3], {{3, 8}, {2, 15}});
  s.Run(1, 406, 1);
  EXPECT_EQ(s.Chain(), "*VMN*");
  EXPECT_EQ(s[3]->handsmark, 1);
  EXPECT_FALSE(HasBit(s[3], 3, 8));
  EXPECT_FALSE(HasBit(s[3], 2, 15));
}

TEST(Phrasal6, DismissFromWorkReplacesTheDictionaryText) {
  Sentence s({{'V', "fired"}, {'P', "from"}, {'N', "his"}, {'N', "job"}});
  SetBits(s[1], {{4, 28}});
  s.Run(1, 406, 1);
  EXPECT_STREQ(s[1]->tran, "dismiss");
  EXPECT_TRUE(HasBit(s[1], 5, 20));
  EXPECT_FALSE(HasBit(s[1], 4, 28));
}

// The same three words with no bits preset go through rule 406 and rule 614, which set different
// bits; only 614 drops the noun from the chain.
TEST(Phrasal6And209, TheTwoListsDifferInTheirEffects) {
  // "spare ... life": action 6 sets 2.25 and 2.11 and keeps the noun,
  // action 209 sets 5.18 and deletes it.
  Sentence six({{'V', "spared"}, {'M', "his"}, {'N', "life"}});
  six.Run(1, 406, 1);
  EXPECT_FALSE(HasBit(six[1], 5, 18));
  EXPECT_TRUE(HasBit(six[1], 2, 25));
  EXPECT_TRUE(HasBit(six[1], 2, 11));
  EXPECT_EQ(six.Chain(), "*VMN*");

  Sentence nine({{'V', "spared"}, {'M', "his"}, {'N', "life"}});
  nine.Run(1, 614, 1);
  EXPECT_TRUE(HasBit(nine[1], 5, 18));
  EXPECT_FALSE(HasBit(nine[1], 2, 25));
  EXPECT_EQ(nine.Chain(), "*VM*");
}

// Unlike rule 406's cases, the expected resume position is 1, the verb itself.
TEST(Phrasal209, BackDownResumesAtTheNextStart) {
  Sentence s({{'V', "backed"}, {'D', "down"}, {'N', "today"}});
  SetBits(s[1], {{4, 5}});
  EXPECT_EQ(s.Run(1, 614, 1), kActionResume);
  EXPECT_EQ(s.last.i, 1);
  EXPECT_EQ(s.Chain(), "*VN*");
  EXPECT_TRUE(HasBit(s[1], 2, 23));
  EXPECT_FALSE(HasBit(s[1], 4, 5));
}

TEST(Phrasal215, TakeOffReachesTheVerbAfterTheFirstWordInTheChain) {
  // A+ is the adverb, A++ the verb: both take the bits.
  Sentence s({{'N', "plane"}, {'D', "soon"}, {'V', "took"}, {'D', "off"}, {'P', "for"}, {'N', "Rome"}});
  SetBits(s[3], {{5, 20}});
  EXPECT_EQ(s.Run(1, 617, 1), kActionResume);
  // After "off" is removed, position 4 holds "for".
  EXPECT_EQ(s.last.i, 4);
  EXPECT_EQ(s.Chain(), "*NDVPN*");
  EXPECT_TRUE(HasBit(s[3], 2, 23));
  EXPECT_FALSE(HasBit(s[3], 5, 20));
  EXPECT_TRUE(HasBit(s[2], 2, 23));

  // The word after A has the verb; A a person of 5.7.
  Sentence t({{'N', "pilot"}, {'V', "takes"}, {'D', "off"}});
  SetBits(t[1], {{5, 7}});
  t.Run(1, 617, 1);
  EXPECT_TRUE(HasBit(t[2], 2, 23));
  EXPECT_EQ(t.Chain(), "*NV*");

  // "pull off" a feat: only with the bit after the particle.
  Sentence u({{'R', "they"}, {'V', "pulled"}, {'D', "off"}, {'N', "trick"}});
  // No bits are preset, so 3.10 stays clear and the particle stays in the chain.
  u.Run(1, 617, 1);
  EXPECT_FALSE(HasBit(u[2], 3, 10));
  EXPECT_EQ(u.Chain(), "*RVDN*");
}

}  // namespace
