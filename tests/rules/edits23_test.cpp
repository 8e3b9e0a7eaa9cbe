/*
 * Tests the pass-2 and pass-3 built-in actions with the same fixture. A table runs single rules,
 * each given by pass, rule number and start (start 0 is the opening frame). Full runs of the
 * passes, with one rule per pass, show which actions end the rules. Other tests check years,
 * times, translations and grammar fields. The last tests run the loaded tables in a temporary
 * directory over hand-built and random sentences, and require the chain to stay framed, free of
 * deleted and grouped words, and equal to the tag string.
 */
#include "rules/edits23.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "rules/editfixture.h"

namespace {

using editfixture::Sentence;
using editfixture::W;

// Unlike the pass-1 table, rule numbers here are literals for the given pass. resume is -1 in the
// rows whose action ends the rules.
struct EditCase {
  const char* name;
  int pass;
  int rule;
  int start;
  std::vector<W> words;
  short end;
  void (*setup)(Sentence&);
  std::string chain;       // the chain's tags afterwards
  SentenceActionEnd how;   // how the action ended
  int resume;              // i as the action left it (-1: not looked at)
};

// Setup helpers that mark word 2 or word 3 as plural before the action runs.
void Plural2(Sentence& s) { s[2]->number = 1; }
void Plural3(Sentence& s) { s[3]->number = 1; }

TEST(PassTwoAndThreeEdits, TagsOfTheMatchAndWhereMatchingResumes) {
  const EditCase cases[] = {
      // Pass 2.
      {"79: verb and noun at a line end", 2, 42, 0, {{'V', "go"}, {'Z', "home"}}, '\n', nullptr,
       "*#N*", kActionEndRules, -1},
      {"79: verb and noun after a blank", 2, 42, 0, {{'V', "go"}, {'N', "home"}}, ' ', nullptr,
       "*#N*", kActionEndRules, -1},
      {"79: a full stop", 2, 42, 0, {{'V', "go"}, {'Z', "home"}}, '.', nullptr, "*VZ*",
       kActionResume, 3},
      {"1: participle after had", 2, 11, 1, {{'Y', "had"}, {'d', "just"}, {'Z', "run"}}, '.',
       [](Sentence& s) {
         // "had" gets tense 1 and "just" two grammar bits. With these, "just" becomes v and "run"
         // becomes V.
         s[1]->tense = 1;
         GramSet(s[2]->egram, 9, 13);
         GramSet(s[2]->egram, 9, 12);
       },
       "*YvV*", kActionResume, 3},
      {"8: adjective reading", 2, 114, 1, {{'N', "cold", "A"}, {'N', "war"}}, '.', nullptr, "*AN*",
       kActionResume, 2},
      {"8: plural", 2, 114, 1, {{'N', "colds", "A"}, {'N', "war"}}, '.',
       [](Sentence& s) { s[1]->number = 1; }, "*NN*", kActionResume, 2},
      {"11: plural noun after is", 2, 17, 1, {{'X', "is"}, {'Z', "cats", "N"}}, '.', nullptr,
       "*XN*", kActionResume, 2},
      {"18: the last e or u", 2, 154, 1, {{'x', "will"}, {'u', "gone"}}, '.', nullptr, "*xV*",
       kActionResume, 2},
      {"38: first of A and N", 2, 116, 1, {{'X', "is"}, {'Z', "cold", "xNA"}}, '.', nullptr,
       "*XN*", kActionResume, 2},
      {"38: adjective", 2, 116, 1, {{'X', "is"}, {'Z', "cold", "A"}}, '.', nullptr, "*XA*",
       kActionResume, 2},
      {"38: neither", 2, 116, 1, {{'X', "is"}, {'Z', "cold", "V"}}, '.', nullptr, "*XZ*",
       kActionResume, 2},
      {"38: adverb bit", 2, 116, 1, {{'X', "is"}, {'Z', "cold", "A"}}, '.',
       [](Sentence& s) { GramSet(s[2]->egram, 8, 10); }, "*Xd*", kActionResume, 2},
      {"39", 2, 230, 1, {{'N', "x"}, {'G', "running", "VA"}, {'N', "y"}}, '.', nullptr, "*NAN*",
       kActionResume, 4},
      {"40: once", 2, 140, 0, {{'?', "x"}, {'Z', "y"}, {'N', "z"}, {';', ";"}}, '.', Plural2,
       "*?VN;*", kActionResume, 6},
      {"47: noun in brackets", 2, 199, 1, {{'(', "("}, {'E', "x", "n.abc"}, {')', ")"}}, '.',
       nullptr, "*(N)*", kActionResume, 3},
      {"47: adjective in brackets", 2, 199, 1, {{'(', "("}, {'E', "x"}, {')', ")"}}, '.', nullptr,
       "*(A)*", kActionResume, 3},
      {"73: verb before a brace", 2, 201, 1, {{'N', "x"}, {'Z', "y"}, {'{', "{"}}, '.',
       [](Sentence& s) { s[3]->feat_tf = 1; }, "*NV{*", kActionResume, 3},
      {"73: noun", 2, 201, 1, {{'N', "x"}, {'Z', "y"}, {'{', "{"}}, '.', nullptr, "*NN{*",
       kActionResume, 3},
      {"76: singular", 2, 129, 0, {{'#', "x"}, {'Z', "y"}, {'N', "z"}}, '.', nullptr, "*#NN*",
       kActionResume, 4},
      {"76: plural", 2, 129, 0, {{'#', "x"}, {'Z', "y"}, {'N', "z"}}, '.', Plural2, "*#VN*",
       kActionResume, 4},
      {"84", 2, 94, 0, {{'E', "x"}, {'P', "y"}}, '.', nullptr, "*eP*", kActionResume, 2},
      {"91: G after a hyphen", 2, 43, 1, {{'-', "-"}, {'G', "x"}}, '.', nullptr, "*-N*",
       kActionResume, 2},
      // Pass 3, on an array of single-word groups.
      {"7", 3, 56, 1, {{',', ","}, {'Z', "x", "A"}, {',', ","}, {'E', "y"}, {',', ","}}, '.', nullptr,
       "*,A,E,*", kActionResume, 5},
      {"11: verb", 3, 31, 1, {{'V', "x"}, {'Z', "y"}}, '.',
       [](Sentence& s) { GramSet(s[1]->egram, 8, 12); }, "*VV*", kActionResume, 2},
      {"11: noun", 3, 31, 1, {{'V', "x"}, {'Z', "y"}}, '.', nullptr, "*VN*", kActionResume, 2},
      {"23: once", 3, 78, 0, {{0x89, "Rex"}, {'Z', "runs"}}, '.', nullptr, "*\x89N*",
       kActionResume, 4},
      {"54", 3, 72, 0, {{'P', "x"}, {',', ","}, {'N', "y"}}, '.',
       [](Sentence& s) { s[3]->savedtag = 'T'; }, "*P;N*", kActionResume, 3},
      {"71: adjective, the rules end", 3, 94, 0, {{'Z', "x", "A"}, {'G', "y"}}, '.', nullptr,
       "*AN*", kActionEndRules, -1},
      {"71: noun", 3, 94, 0, {{'Z', "x", "N"}, {'G', "y"}}, '.', nullptr, "*NN*", kActionResume, 3},
      {"71: verb", 3, 94, 0, {{'Z', "x", "A"}, {'G', "y"}}, '.',
       [](Sentence& s) {
         // Number 1 plus grammar bit (6,6) on the first word give V instead of the adjective
         // branch. The rules then go on, resuming at 3.
         s[1]->number = 1;
         GramSet(s[1]->egram, 6, 6);
       },
       "*VN*", kActionResume, 3},
      {"73: one word at a line end", 3, 7, 0, {{'G', "running"}}, '\n', nullptr, "*N*",
       kActionResume, 1},
      {"73: one word after a full stop", 3, 7, 0, {{'G', "running"}}, '.', nullptr, "*G*",
       kActionResume, 1},
      {"73: three words", 3, 6, 0, {{'N', "x"}, {'E', "y"}, {'P', "z"}}, '\n', nullptr, "*NeP*",
       kActionResume, 4},
      {"75", 3, 10, 0, {{'G', "x"}, {'Z', "y"}, {'N', "z"}}, '.', Plural2, "*GVN*", kActionResume,
       4},
      {"76", 3, 11, 0, {{'Z', "x"}, {'S', "y"}}, '.', nullptr, "*VS*", kActionResume, 2},
      {"77", 3, 95, 0, {{'Z', "x"}, {'C', "and"}, {'Z', "y"}, {'N', "z"}}, '.', nullptr, "*VCVN*",
       kActionResume, 5},
      {"77: plural", 3, 95, 0, {{'Z', "x"}, {'C', "and"}, {'Z', "y"}, {'N', "z"}}, '.', Plural3,
       "*ZCZN*", kActionResume, 5},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sentence s(c.words, c.end);
    if (c.setup != nullptr) c.setup(s);
    EXPECT_EQ(s.Run(c.pass, c.rule, c.start), c.how);
    EXPECT_EQ(s.Chain(), c.chain);
    // The resume check is skipped for rows marked -1, whose action ends the rules.
    if (c.resume >= 0) {
      EXPECT_EQ(s.last.i, c.resume);
    }
  }
}

// The Passes status is 0 when an action ended the rules and 1 when all passes ran through. With
// '.', action 79 does nothing and pass-3 rule 31 turns Z into N. With '\n', action 79 ends the
// rules itself.
TEST(PassTwoAndThreeEdits, ActionSeventyNineEndsTheRulesWithoutTheKeyRead) {
  // The pass-3 rule retags the word after the verb when pass 3 runs.
  for (short end : {short('\n'), short('.')}) {
    Sentence s({{'V', "go"}, {'Z', "home"}}, end);
    const short status = s.Passes({}, {42}, {31});
    if (end == '\n') {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(s.Chain(), "*#N*");
      // At a line end, the verb record is retagged '#' with status 0 and person 3, and the tag
      // string already agrees with the chain.
      EXPECT_EQ(s[1]->status, 0);
      EXPECT_EQ(s[1]->person, 3);
      EXPECT_STREQ(s.parser.tags, "*#N*");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(s.Chain(), "*VN*");
    }
  }
}

// Pass-3 rule 94 alone: an adjective reading ends the rules (status 0) with tags in step, while a
// noun reading lets them run on (status 1).
TEST(PassTwoAndThreeEdits, ActionSeventyOneEndsTheRulesOnItsFirstBranch) {
  {
    Sentence s({{'Z', "x", "A"}, {'G', "y"}});
    EXPECT_EQ(s.Passes({}, {}, {94}), 0);
    EXPECT_EQ(s.Chain(), "*AN*");
    EXPECT_STREQ(s.parser.tags, "*AN*");
  }
  {
    Sentence s({{'Z', "x", "N"}, {'G', "y"}});
    EXPECT_EQ(s.Passes({}, {}, {94}), 1);
    EXPECT_EQ(s.Chain(), "*NN*");
  }
}

// Pass-2 rule 91 on a single H word. The rows show which texts become h: "1984" and texts with
// ':', '-' or '/' do, while "2001" and other lengths stay H.
TEST(PassTwoAndThreeEdits, YearsAndTimes) {
  const struct {
    const char* text;
    unsigned char tag;
  } cases[] = {
      {"1984", 'h'}, {"12:30", 'h'}, {"1-2", 'h'}, {"3/4", 'h'},
      {"2001", 'H'}, {"198", 'H'},   {"19", 'H'},  {"19845", 'H'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Sentence s({{'H', c.text}});
    EXPECT_EQ(s.Run(2, 91, 1), kActionResume);
    EXPECT_EQ(s[1]->type, c.tag);
    // k is set to the length of the text, for example 5 for "12:30". i is left at 2.
    EXPECT_EQ(s.k, static_cast<short>(std::string(c.text).size()));
    EXPECT_EQ(s.last.i, 2);
  }
}

TEST(PassTwoAndThreeEdits, FeaturesAndTranslations) {
  {
    SCOPED_TRACE("4: of after a word that governs from");
    Sentence s({{'V', "consist"}, {'N', "it"}, {'P', "of"}});
    // These grammar fields on the verb select the translation "from". The next block, with other
    // settings in word 10, gets "about".
    GramSetField(s[1]->egram, 9, 15, 22, 0xA5);
    GramSet(s[1]->egram, 9, 29);
    GramSetField(s[1]->egram, 10, 2, 6, 3);
    // feat_tf is preset to 1 so the test sees the action clear it.
    s[3]->feat_tf = 1;
    s.Run(2, 14, 1);
    EXPECT_STREQ(s[3]->tran, "from");
    EXPECT_EQ(s[3]->mark, 'P');
    EXPECT_EQ(s[3]->feat_tf, 0);
    EXPECT_TRUE(GramBit(s[3]->egram, 8, 11));
    EXPECT_EQ(s[1]->sense, 0x90);
  }
  {
    SCOPED_TRACE("4: about");
    Sentence s({{'V', "speak"}, {'N', "it"}, {'P', "of"}});
    GramSetField(s[1]->egram, 9, 15, 22, 0xA5);
    GramSet(s[1]->egram, 10, 1);
    GramSetField(s[1]->egram, 10, 2, 6, 1);
    s.Run(2, 14, 1);
    EXPECT_STREQ(s[3]->tran, "about");
    EXPECT_EQ(s[3]->feat_c, 0x20);
    EXPECT_EQ(s[1]->sense, 0x8F);
  }
  {
    SCOPED_TRACE("72: that-clause");
    Sentence s({{'X', "is"}, {'E', "likely"}, {'B', "to"}, {'V', "come"}});
    // tense 1 and person 3 on "is" are copied to the verb after "to". That verb gets feat_tf 1,
    // and "to" becomes ", that".
    s[1]->tense = 1;
    s[1]->person = 3;
    GramSet(s[2]->egram, 8, 7);
    GramSet(s[2]->egram, 8, 18);
    EXPECT_EQ(s.Run(2, 212, 1), kActionResume);
    EXPECT_STREQ(s[3]->tran, ", that");
    EXPECT_EQ(s[4]->tense, 1);
    EXPECT_EQ(s[4]->person, 3);
    EXPECT_EQ(s[4]->feat_tf, 1);
    EXPECT_EQ(s[2]->sense, 0xAF);
  }
  {
    SCOPED_TRACE("72: nothing without tense, person and number");
    Sentence s({{'X', "is"}, {'E', "likely"}, {'B', "to"}, {'V', "come"}});
    GramSet(s[2]->egram, 8, 7);
    s.Run(2, 212, 1);
    EXPECT_EQ(s[4]->feat_tf, 0);
    EXPECT_STREQ(s[3]->tran, "");
  }
  {
    SCOPED_TRACE("73: the first word loses its adjective bit");
    Sentence s({{'G', "running"}}, '\n');
    GramSet(s[1]->egram, 8, 8);
    // Start 0 is the opening frame record. The only word still loses grammar bit (8,8).
    s.Run(3, 7, 0);
    EXPECT_FALSE(GramBit(s[1]->egram, 8, 8));
  }
  {
    SCOPED_TRACE("a long text written over the information is cut at its buffer");
    Sentence s({{'V', "consist"}, {'N', "it"}, {'P', "of"}});
    // tran points three bytes before the end of the buffer, so only two characters and the
    // terminator fit, and "from" comes out as "fr".
    s[3]->tran = s[3]->tranbuf + kWordTranSize - 3;  // two characters of room
    GramSetField(s[1]->egram, 9, 15, 22, 0xA5);
    GramSet(s[1]->egram, 9, 29);
    GramSetField(s[1]->egram, 10, 2, 6, 3);
    s.Run(2, 14, 1);
    EXPECT_STREQ(s[3]->tran, "fr");
  }
}

// ---------------------------------------------------------------------------
// The real tables over sentences built by hand (the sentence rules only:
// the passes that follow them in Parse are not looked at here).

// Concept attribution and the theme actions append to files in the working
// directory.
using RealTables = editfixture::RealTablesInTempDir;

// Each hand-built sentence runs with all four end characters. Printed lines are captured and
// discarded.
TEST_F(RealTables, HandBuiltSentencesRunWithoutFault) {
  const std::vector<std::vector<W>> sentences = {
      {{'R', "It's", "it's"}, {'G', "raining"}, {'U', "don't", "don't"}, {'Z', "go", "VN"}},
      {{'N', "Rule", "N"}, {'P', "of"}, {'N', "thumb", "N"}, {',', ","}, {'#', "1984"}, {'H', "5K", "5K"}},
      {{'R', "it"}, {'D', "never"}, {'V', "rains"}, {'X', "is"}, {'P', "over"}},
      {{'N', "dog's", "Ndog"}, {'Z', "walk", "NV"}, {'(', "("}, {'#', "s"}, {')', ")"}},
      {{'V', "go"}, {'Z', "home", "N"}},
      {{0x89, "Smith"}, {'-', "-"}, {'N', "Jones"}, {'D', "well"}, {'-', "-"}, {'E', "known", "Apx"}},
      {{'Q', "where"}, {'x', "will"}, {'R', "you"}, {'V', "go"}, {'H', "12:30"}},
      {{'T', "the"}, {0x85, "Apple"}, {'Z', "falls", "NV"}, {'C', "and"}, {'Z', "rolls", "NV"}},
      {{'U', "won't"}, {'R', "I'm"}, {'Y', "let's"}, {'S', "there's"}, {'x', "we'll"}},
  };
  const short ends[] = {'.', '?', '\n', ' '};
  testing::internal::CaptureStdout();
  for (const auto& words : sentences) {
    for (short end : ends) {
      Sentence s(words, end);
      s.parser.RunSentenceRules();
      // ExpectFramedChain asserts on the chain's length. Wrapping it stops the test at the first
      // broken chain instead of reading further records.
      ASSERT_NO_FATAL_FAILURE(editfixture::ExpectFramedChain(s.Chain(), s.parser.tags));
      for (in_word* w : s.Records()) {
        // A null members head means no record is left grouping other words. pretext must also stay
        // shorter than its buffer.
        EXPECT_EQ(w->members.head, nullptr);
        EXPECT_LT(std::strlen(w->pretext), kWordPretextSize);
      }
    }
  }
  testing::internal::GetCapturedStdout();
}

// Sentences of random tags, texts and grammar bits, and one that outgrows
// the word array by its splits: the passes must keep every index inside
// the array and leave a sentence without deleted or grouped words.
TEST_F(RealTables, RandomSentencesAndAnOverlongOne) {
  const char* const texts[] = {"don't", "It's", "dog's", "No",   "1984", "5K",    "over",  "the",
                               "Smith", "rule", "of",   "thumb", "s",   "12:30", "NATO", "like",
                               "it",    "rains", "never", "",    "x",   "we'll", "won't", "blue"};
  const short ends[] = {'.', '?', '\n', ' '};
  // A fixed-seed linear congruential generator, so every run builds the same 300 sentences. Each
  // call yields 15 bits, 0 to 32767.
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  testing::internal::CaptureStdout();
  for (int n = 0; n < 300; ++n) {
    std::vector<W> words;
    // Between 1 and 10 words.
    const int count = 1 + static_cast<int>(next() % 10);
    for (int k = 0; k < count; ++k) {
      W w;
      w.tag = kTagAlphabet[next() % kTagAlphabetSize];
      // ' ' marks a deleted word and '*' the frame in the chain, so neither may be a starting tag.
      // They are replaced by N.
      if (w.tag == ' ' || w.tag == '*') w.tag = 'N';
      w.text = texts[next() % (sizeof(texts) / sizeof(texts[0]))];
      w.info = (next() & 1) != 0 ? "NVA;D p" : "";
      words.push_back(w);
    }
    Sentence s(words, ends[next() % 4]);
    for (int k = 1; k <= count; ++k) {
      // next() gives at most 15 bits. Shifting by 17 and 2 and XORing with a third value spreads
      // random bits over all 32 bits of each grammar word.
      for (int g = 0; g < 11; ++g) s[k]->egram.w[g] = (next() << 17) ^ (next() << 2) ^ next();
      s[k]->sem = (next() << 16) ^ next();
      s[k]->number = static_cast<unsigned char>(next() % 2);
      s[k]->tense = static_cast<unsigned char>(next() % 3);
      s[k]->person = static_cast<unsigned char>(next() % 4);
    }
    s.parser.RunSentenceRules();
    const std::string chain = s.Chain();
    EXPECT_EQ(chain.find(' '), std::string::npos);
    EXPECT_EQ(std::string(s.parser.tags), chain);
    for (in_word* w : s.Records()) EXPECT_EQ(w->members.head, nullptr);
  }
  {
    // 400 contractions, each of which the rules may split. The array must keep nwords within 512,
    // while the chain still holds at least the 400 words plus two frames.
    std::vector<W> words(400, W{'U', "don't", "don't"});
    Sentence s(words);
    s.parser.RunSentenceRules();
    EXPECT_LE(s.parser.nwords, 512);
    EXPECT_GE(s.Records().size(), 402u);
  }
  testing::internal::GetCapturedStdout();
}

}  // namespace
