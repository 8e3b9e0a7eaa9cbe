#include "rules/restructure.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "rules/editfixture.h"
#include "table_anchor.h"

extern const unsigned char rules_tables_contractions_txt[];
extern const std::size_t rules_tables_contractions_txt_size;

namespace {

using editfixture::Sentence;
using editfixture::W;

// The rules that select the actions tested here.
constexpr int kSplit = 305;        // pass 1, action 114
constexpr int kLike = 431;         // pass 1, action 22
constexpr int kCompound = 434;     // pass 1, action 45
constexpr int kCompoundN = 435;    // pass 1, action 46
constexpr int kTaxFree = 433;      // pass 1, action 42
constexpr int kNameRange = 453;    // pass 1, action 33
constexpr int kSwapParticle = 336; // pass 1, action 110
constexpr int kAdverb = 169;       // pass 2, action 62
constexpr int kPrepositions = 170; // pass 2, action 63
constexpr int kSwapAdj = 139;      // pass 2, action 69
constexpr int kSwapInner = 87;     // pass 2, action 94
constexpr int kToVerb = 9;         // pass 3, action 74
constexpr int kSaidHim = 88;       // pass 3, action 33
constexpr int kNothing = 40;       // pass 3, action 1

std::string Embedded() {
  return std::string(reinterpret_cast<const char*>(rules_tables_contractions_txt),
                     rules_tables_contractions_txt_size);
}

TEST(ContractionTable, RoundTripsAndHoldsItsEntries) {
  ASSERT_EQ(ContractionTableStatus(), 0);
  const ContractionTable& t = Contractions();
  EXPECT_EQ(t.Print(), Embedded());
  ASSERT_EQ(t.Entries().size(), 53u);
  const Contraction& first = t.Entries().front();
  EXPECT_EQ(first.text, "i'm");
  EXPECT_EQ(first.cut, 1);
  EXPECT_EQ(first.inserted, "am");
  EXPECT_EQ(first.tag, 'X');
  const Contraction* wont = t.Find("WON'T");
  ASSERT_NE(wont, nullptr);
  EXPECT_EQ(wont->cut, 3);
  EXPECT_TRUE(wont->replace);
  EXPECT_EQ(wont->replacement, "will");
  EXPECT_EQ(wont->tag, 'K');
  const Contraction* lets = t.Find("let's");
  ASSERT_NE(lets, nullptr);
  EXPECT_FALSE(lets->replace);
  EXPECT_EQ(lets->inserted, "us");
  EXPECT_EQ(lets->tag, 'M');
  EXPECT_EQ(t.Entries().back().text, "weren't");
  EXPECT_EQ(t.Find("wont"), nullptr);
}

// Every contraction as loaded (text, cut, replacement or none, inserted
// word, tag), against the count and digest of the documented table
// (table_anchor.h).
TEST(ContractionTable, RowsAsDocumented) {
  table_anchor::Rows rows;
  for (const Contraction& c : Contractions().Entries()) {
    rows.Text(c.text).Number(c.cut);
    if (c.replace)
      rows.Text(c.replacement);
    else
      rows.Missing();
    rows.Text(c.inserted).Text(std::string(1, static_cast<char>(c.tag))).End();
  }
  EXPECT_EQ(rows.count(), 53u);
  EXPECT_EQ(rows.sha256(), "a71295e1d7a01c505c7b8ac377c5a522a3494e6b965dc4f62da7cc5f88fbfbc7");
}

// Every entry is found by its own text in any case, as the first entry of
// that text; texts differing in the last byte or the length are not; a table
// loaded again forgets the entries of the one before.
TEST(ContractionTable, FindsEveryEntryIgnoringCase) {
  const ContractionTable& t = Contractions();
  for (const Contraction& c : t.Entries()) {
    SCOPED_TRACE(c.text);
    std::string upper = c.text;
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const Contraction* first = nullptr;
    for (const Contraction& d : t.Entries())
      if (first == nullptr && d.text == c.text) first = &d;
    EXPECT_EQ(t.Find(c.text.c_str()), first);
    EXPECT_EQ(t.Find(upper.c_str()), first);
    EXPECT_EQ(t.Find((c.text + "s").c_str()), nullptr);
    EXPECT_EQ(t.Find(("q" + c.text).c_str()), nullptr);
  }
  const std::string head =
      "| contraction | cut after | A's text becomes | inserted word | its tag |\n|---|---|---|---|---|\n";
  const std::string one = head + "| \"X'B\" | 1 | \xE2\x80\x94 | \"b\" | `X` |\n";
  const std::string other = head + "| \"y'c\" | 1 | \xE2\x80\x94 | \"c\" | `X` |\n";
  ContractionTable own;
  ASSERT_EQ(own.Load(one.data(), one.size()), 0);
  EXPECT_NE(own.Find("x'b"), nullptr);
  EXPECT_EQ(own.Find(""), nullptr);
  ASSERT_EQ(own.Load(other.data(), other.size()), 0);
  EXPECT_EQ(own.Find("x'b"), nullptr);
  EXPECT_NE(own.Find("Y'C"), nullptr);
  // Entries that all hold only a letter, which may come in either case,
  // and entries that all hold a byte other than the apostrophe.
  const std::string mixed = head + "| \"xb\" | 1 | \xE2\x80\x94 | \"b\" | `X` |\n" +
                            "| \"y'b\" | 1 | \xE2\x80\x94 | \"c\" | `X` |\n";
  ASSERT_EQ(own.Load(mixed.data(), mixed.size()), 0);
  EXPECT_NE(own.Find("XB"), nullptr);
  EXPECT_NE(own.Find("Y'B"), nullptr);
  const std::string dashes = head + "| \"a-b\" | 1 | \xE2\x80\x94 | \"b\" | `X` |\n" +
                             "| \"c-d\" | 1 | \xE2\x80\x94 | \"d\" | `X` |\n";
  ASSERT_EQ(own.Load(dashes.data(), dashes.size()), 0);
  EXPECT_NE(own.Find("A-B"), nullptr);
  EXPECT_NE(own.Find("c-D"), nullptr);
  EXPECT_EQ(own.Find("cd"), nullptr);
}

TEST(ContractionTable, BadLinesAreReportedAndLeaveTheTableEmpty) {
  const std::string head =
      "| contraction | cut after | A's text becomes | inserted word | its tag |\n|---|---|---|---|---|\n";
  const struct {
    std::string text;
    int bad;
  } cases[] = {
      {head + "| \"a'b\" | 1 | \xE2\x80\x94 | \"b\" | `X` |\n", 0},
      {head + "| \"a'b\" | 1 | \"c\" | \"b\" | `\\x89` |", 0},
      {"", 1},
      {"| contraction | cut after |\n", 1},
      {"| a | b | c | d | e |\n| - | - | - | - | - |\n", 2},
      {head + "| \"a'b\" | x | \xE2\x80\x94 | \"b\" | `X` |\n", 3},
      {head + "| \"a'b\" | 1 | - | \"b\" | `X` |\n", 3},
      {head + "| \"a'b\" | 1 | \xE2\x80\x94 | \"b\" | X |\n", 3},
      {head + "| \"a'b\" | 1 | \xE2\x80\x94 | \"b\" | `XY` |\n", 3},
      {head + "| \"a'b\" | 1 | \xE2\x80\x94 | \"\" | `X` |\n", 3},
      {head + "| a'b | 1 | \xE2\x80\x94 | \"b\" | `X` |\n", 3},
      {head + "| \"a'b\" | 1 | \xE2\x80\x94 | \"b\" |\n", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ContractionTable t;
    EXPECT_EQ(t.Load(c.text.data(), c.text.size()), c.bad);
    if (c.bad == 0) {
      EXPECT_EQ(t.Entries().size(), 1u);
      std::string printed = c.text;
      if (printed.back() != '\n') printed += "\n";
      EXPECT_EQ(t.Print(), printed);
    } else {
      EXPECT_TRUE(t.Entries().empty());
      EXPECT_EQ(t.Print(), "");
    }
  }
}

TEST(Split, ContractionsPossessivesAndNumbers) {
  const struct {
    const char* name;
    W word;
    unsigned char sensemark;
    const char* chain;       // tags afterwards
    const char* kept;        // A's dictionary text afterwards
    const char* inserted;    // the new word's dictionary text (its text for 'H')
  } cases[] = {
      {"won't", {'U', "won't", "won't"}, 0, "*UK*", "will", "not"},
      {"can't", {'U', "Can't", "can't"}, 0, "*UK*", "can", "not"},
      {"i'm", {'R', "I'm", "I'm"}, 0, "*RX*", "I", "am"},
      {"let's", {'Y', "LET'S", "let's"}, 0, "*YM*", "let", "us"},
      {"won't without information", {'U', "won't", ""}, 0, "*UK*", "will", "not"},
      // Information texts as the shipped dictionary has them: the cut keeps
      // no blank at the end of the word.
      {"wasn't", {'X', "wasn't", "was not"}, 0, "*XK*", "was", "not"},
      {"haven't", {'Y', "haven't", "have not"}, 0, "*YK*", "have", "not"},
      {"doesn't", {'x', "Doesn't", "does not"}, 0, "*xK*", "does", "not"},
      // The noun keeps its dictionary text (shipped format: code letter and
      // the noun); the "'s" follows it.
      {"possessive", {'N', "dog's", "Ndog"}, 0, "*NX*", "Ndog", "'s"},
      {"settled possessive", {'N', "dog's", "Ndog"}, 1, "*N*", "Ndog", nullptr},
      {"plain noun", {'N', "dog", "Ndog"}, 0, "*N*", "Ndog", nullptr},
      {"number with K", {'#', "5K", "5K"}, 0, "*IH*", "5", "K"},
      {"number without information", {'#', "1990", ""}, 0, "*IH*", "", ""},
      {"K in small letters is no number", {'#', "5k", "5k"}, 0, "*#*", "5k", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sentence s({c.word});
    s[1]->sensemark = c.sensemark;
    EXPECT_EQ(s.Run(1, kSplit, 1), kActionResume);
    EXPECT_EQ(s.last.i, 1);  // after the one-word match
    EXPECT_EQ(s.Chain(), c.chain);
    EXPECT_STREQ(s[1]->tran, c.kept);
    EXPECT_EQ(s.parser.nwords, static_cast<short>(std::strlen(c.chain)));
    EXPECT_STREQ(s.parser.tags, c.chain);
    if (c.inserted != nullptr) {
      in_word* w = s[2];
      EXPECT_EQ(w->status, 3);
      EXPECT_STREQ(w->type == 'H' ? w->text : w->tran, c.inserted);
    }
  }
  // The "'s" clings to the noun (no blank before it) and is never
  // inflected as a verb, whatever its tag becomes.
  Sentence p({{'N', "man's", "Nman"}});
  p.Run(1, kSplit, 1);
  EXPECT_EQ(p[2]->dlm, ' ');
  EXPECT_EQ(p[2]->prevtag, 'X');
  // A name the dictionary lacks is written as its text, which gives up the
  // "'s" to the new word.
  Sentence q({{'N', "Willoughby's", ""}});
  q.Run(1, kSplit, 1);
  EXPECT_STREQ(q[1]->text, "Willoughby");
  EXPECT_EQ(q[1]->len, 10);
  EXPECT_STREQ(q[2]->tran, "'s");
  Sentence r({{'N', "Jennings's", "Njennings"}});
  r.Run(1, kSplit, 1);
  EXPECT_STREQ(r[1]->text, "Jennings");
  EXPECT_STREQ(r[1]->tran, "Njennings");

  Sentence n({{'#', "5K", "5K"}});
  n.Run(1, kSplit, 1);
  EXPECT_TRUE(GramBit(n[1]->egram, 4, 0));
  EXPECT_TRUE(GramBit(n[2]->egram, 4, 0));
}

TEST(Split, TheLoopGoesOnInTheLongerArray) {
  Sentence s({{'R', "It's", "it's"}, {'G', "raining"}, {'U', "don't", "don't"}, {'V', "know"}});
  EXPECT_EQ(s.Passes({kSplit}, {}, {}), 1);
  EXPECT_EQ(s.Chain(), "*RXGUKV*");
  const std::vector<in_word*> r = s.Records();
  EXPECT_STREQ(r[1]->tran, "it");
  EXPECT_STREQ(r[2]->tran, "is");
  EXPECT_STREQ(r[4]->tran, "don");  // the table cuts "don't" after 3
  EXPECT_STREQ(r[5]->tran, "not");
}

TEST(Pretext, TextsPutInFrontOfAWord) {
  {
    SCOPED_TRACE("22: like, written where it stands, not again in front");
    Sentence s({{'N', "child"}, {'-', "-"}, {'J', "like"}});
    WordFieldCopy(s[1]->pretext, "x");
    s.Run(1, kLike, 1);
    EXPECT_STREQ(s[1]->pretext, "x");
    EXPECT_EQ(s[1]->mark, 'f');
    EXPECT_EQ(s[1]->feat_c, 2);
  }
  {
    SCOPED_TRACE("45: a compound adjective, written once");
    Sentence s({{'D', "well"}, {'-', "-"}, {'E', "known"}});
    s[1]->status = 3;  // found
    in_word* known = s[3];
    s.Run(1, kCompound, 1);
    EXPECT_STREQ(known->pretext, "well-");
    // The word and the dash stay for the rules after this one, marked to
    // leave the sentence when the forms are generated.
    EXPECT_EQ(s.Chain(), "*D-A*");
    EXPECT_EQ(s[1]->joinedmark, 1);
    EXPECT_EQ(s[2]->joinedmark, 1);
    EXPECT_EQ(known->joinedmark, 0);
  }
  {
    SCOPED_TRACE("46: adjective before a noun, else noun");
    Sentence s({{'?', "x"}, {'-', "-"}, {'Z', "ray", "A"}, {'N', "machine"}});
    s.Run(1, kCompoundN, 1);
    EXPECT_EQ(s.Chain(), "*?-AN*");
    EXPECT_STREQ(s[3]->pretext, "x-");
    Sentence t({{'?', "x"}, {'-', "-"}, {'Z', "ray", "A"}});
    t.Run(1, kCompoundN, 1);
    EXPECT_EQ(t.Chain(), "*?-N*");
    // A word the dictionaries lack and its dash stay to be counted, marked
    // to write nothing ("intra-college", not "intra-intra-college").
    EXPECT_EQ(t[1]->joinedmark, 2);
    EXPECT_EQ(t[2]->joinedmark, 2);
    // A number before the dash goes into the pretext and is marked not to
    // be written again.
    Sentence n({{'H', "3"}, {'-', "-"}, {'Z', "fold"}});
    in_word* fold = n[3];
    n.Run(1, kCompoundN, 1);
    EXPECT_EQ(n.Chain(), "*H-N*");
    EXPECT_EQ(n[1]->joinedmark + n[2]->joinedmark, 2);
    EXPECT_STREQ(fold->pretext, "3-");
  }
  {
    SCOPED_TRACE("45: a full pretext is cut at its field");
    Sentence s({{'D', "well"}, {'-', "-"}, {'E', "known"}});
    const std::string full(kWordPretextSize - 1, 'a');
    WordFieldCopy(s[3]->pretext, full.c_str());
    s.Run(1, kCompound, 1);
    EXPECT_EQ(std::strlen(s[3]->pretext), kWordPretextSize - 1);
    EXPECT_EQ(std::string(s[3]->pretext), "well-" + full.substr(0, kWordPretextSize - 6));
  }
  {
    SCOPED_TRACE("42: the rest of the information after its p");
    Sentence s({{'Z', "tax"}, {'-', "-"}, {'E', "free", "Apfrei"}});
    GramSet(s[3]->egram, 8, 23);
    WordFieldCopy(s[1]->pretext, "y");
    s.Run(1, kTaxFree, 1);
    EXPECT_EQ(s.Chain(), "*N-E*");
    EXPECT_STREQ(s[1]->pretext, "frei y");
    EXPECT_EQ(s[1]->mark, 'f');
    Sentence t({{'Z', "tax"}, {'-', "-"}, {'E', "free", "Afrei"}});
    GramSet(t[3]->egram, 8, 23);
    t.Run(1, kTaxFree, 1);
    EXPECT_STREQ(t[1]->pretext, "");
  }
  {
    SCOPED_TRACE("33: a range of names");
    Sentence s({{'N', "Smith"}, {'-', "-"}, {'N', "Jones"}});
    GramSet(s[1]->egram, 5, 12);
    GramSet(s[3]->egram, 5, 12);
    s.Run(1, kNameRange, 1);
    EXPECT_EQ(s.Chain(), "*a-N*");
    EXPECT_STREQ(s[3]->pretext, "-");
    EXPECT_EQ(s[3]->sense, '1');
    EXPECT_EQ(s.last.i, 2);
  }
}

// The translation moves: the adverb's own dictionary text loses it, so the
// generated text writes it once, before the next word ("walked quickly"
// must not come out as "walked quickly quickly").
TEST(Pretext, MovedTranslations) {
  const struct {
    const char* info;
    const char* pretext;  // of B afterwards
    const char* kept;     // P's information afterwards
  } cases[] = {
      {"Doften;frequently", "often ", "D"},
      {"D  often ;x", "often ", "D"},
      {"Dquickly", "quickly ", "D"},
      {"often", "often ", ""},
      {"D;x", "", "D"},
      {"", "", ""},
      // The shipped format: variants one after another, each a code letter
      // and a text; the moved text ends with its variant.
      {"DveryAvery", "very ", "D"},
      {"AmoreDmore", "more ", "D"},  // no "A" variant left to write it twice
      {"PdownDdown", "down ", "D"},  // "I am DOWN AND OUT"
      {"DonlyAonly\\only\\", "only ", "D"},
      {"Pbefore", "before ", "P"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    Sentence s({{'N', "he"}, {'D', "often", c.info}, {'V', "goes"}});
    s.Run(2, kAdverb, 1);
    EXPECT_STREQ(s[3]->pretext, c.pretext);
    EXPECT_STREQ(s[2]->tran, c.kept);
  }
  {
    SCOPED_TRACE("63: the shipped format");
    Sentence s({{'P', "to", "Pto"}, {'C', "and", "Cand"}, {'P', "from", "Pfrom"}});
    s.Run(2, kPrepositions, 1);
    EXPECT_STREQ(s[3]->pretext, "to and ");
    EXPECT_STREQ(s[1]->tran, "P");
    EXPECT_STREQ(s[2]->tran, "C");
  }
  {
    SCOPED_TRACE("62: not for an adjective's adverb");
    Sentence s({{'N', "he"}, {'D', "often", "often"}, {'V', "goes"}});
    s[2]->prevtag = 'A';
    s.Run(2, kAdverb, 1);
    EXPECT_STREQ(s[3]->pretext, "");
  }
  {
    SCOPED_TRACE("63: two prepositions before a third");
    Sentence s({{'P', "before", "vor"}, {'C', "and", "und"}, {'P', "after", "nach"}});
    WordFieldCopy(s[3]->pretext, "z");
    s.Run(2, kPrepositions, 1);
    EXPECT_STREQ(s[3]->pretext, "vor und z");
    EXPECT_STREQ(s[1]->tran, "");
    EXPECT_STREQ(s[2]->tran, "");
  }
}

TEST(Swaps, WordsChangePlaces) {
  {
    Sentence s({{'P', "up"}, {0x9B, "x"}});
    in_word* b = s[2];
    s.Run(1, kSwapParticle, 1);
    EXPECT_EQ(s.Chain(), "*DP*");
    EXPECT_EQ(s.Records()[1], b);
    EXPECT_STREQ(s.parser.tags, "*DP*");
  }
  {
    Sentence s({{'Z', "x"}, {0x80, "y"}});
    in_word* b = s[2];
    s.Run(2, kSwapAdj, 1);
    EXPECT_EQ(s.Chain(), "*AN*");
    EXPECT_EQ(s.Records()[1], b);
  }
  {
    Sentence s({{'T', "the"}, {'#', "x"}, {'E', "y"}, {'U', "z"}});
    s.Run(2, kSwapInner, 1);
    EXPECT_EQ(s.Chain(), "*TE#U*");
    EXPECT_EQ(s.parser.nwords, 6);
  }
}

TEST(PassThree, RestructuringWithoutNewWords) {
  {
    Sentence s({{'B', "to"}, {'V', "go"}, {'Z', "walks"}, {'N', "x"}});
    s[3]->number = 1;
    s[3]->person = 3;
    s.Run(3, kToVerb, 0);
    EXPECT_EQ(s.Chain(), "*bVVN*");
    EXPECT_EQ(s[3]->person, 0);
  }
  {
    Sentence s({{'V', "said"}, {'M', "him"}, {'Z', "go"}});
    GramSet(s[1]->egram, 8, 18);
    GramSet(s[1]->egram, 8, 5);
    s.Run(3, kSaidHim, 1);
    EXPECT_EQ(s.Chain(), "*VRV*");
    EXPECT_STREQ(s.parser.tags, "*VMZ*");  // no rebuild without an 's' after A
  }
  {
    Sentence s({{'J', "if"}, {'G', "going"}, {'N', "x"}, {'X', "is"}});
    EXPECT_EQ(s.Run(3, kNothing, 0), kActionResume);
    EXPECT_EQ(s.Chain(), "*JGNX*");
    EXPECT_EQ(s.last.i, 4);
  }
}

}  // namespace
