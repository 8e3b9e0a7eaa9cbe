/*
 * Tests the two feature-rule tables and the pass that runs them over a sentence. Each table is
 * checked three ways: its source file must equal the embedded byte array, the loaded rules printed
 * back must reproduce the file, and its count and SHA-256 digest must match. Built-in actions are
 * tested one rule at a time: a Sentence fixture builds a chain of word records from a tag string,
 * framed by '*' records. Setup lambdas set features, Harness builds the parser's word array and
 * tag strings from the chain, and RunFeatureRuleLoop runs a one-rule table before tags and fields
 * are compared. The last tests run RunFeaturePass whole, over hand-built, empty, overlong and
 * random sentences.
 */
#include "parser/featrules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "loaded_form.h"
#include "lexicon/word.h"
#include "parser/parser.h"
#include "sentence_fixture.h"
#include "table_anchor.h"

// Embedded copies of the two rule files, each with its byte count. The first table test compares
// them with the files in the source tree.
extern const unsigned char parser_tables_feat1_rules[];
extern const std::size_t parser_tables_feat1_rules_size;
extern const unsigned char parser_tables_feat2_rules[];
extern const std::size_t parser_tables_feat2_rules_size;

namespace {

using parser_testing::ChainTags;
using parser_testing::Sentence;
using parser_testing::SourceFile;

// ---------------------------------------------------------------------------
// Sentences built by hand.

// The texts of the words proper, in chain order.
std::string ChainTexts(const QueHead* q) {
  // Frame records have type '*' and are skipped, so only the words proper appear, joined by single
  // blanks.
  std::string out;
  for (const QUE* e = q->head; e != nullptr; e = e->next) {
    const in_word* w = static_cast<const in_word*>(e);
    // The fixture's words carry texts w1, w2, … in their first order, so the joined texts show
    // where a move has put each record.
    if (w->type == '*') continue;
    if (!out.empty()) out += ' ';
    out += w->text;
  }
  return out;
}

// A parser over the sentence, with its tag strings, arrays built.
struct Harness {
  // The parser under test. Its tag buffers are allocated by the constructor.
  CChunkParser p;
  // The tag buffers are zeroed kParserTagsSize-byte blocks. endch is the sentence's closing
  // character; cases that need a question pass '?'.
  explicit Harness(Sentence& s, short endch = '.') {
    p.tags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    p.segtags = static_cast<char*>(std::calloc(kParserTagsSize, 1));
    p.que = &s.q;
    p.endch = endch;
    // The word array and tag strings must be built from the chain before any rule runs, because
    // the rule loop matches against them.
    p.RebuildTags();
  }
  // One rule with the actions of table 1 or 2.
  void Run(int table, const char* pattern, const char* result, int action) {
    // The all-null row ends the rule array, the same terminator the tables' Rules() arrays carry.
    // The action value is narrowed to unsigned char.
    const PatternRule rules[2] = {{pattern, result, static_cast<unsigned char>(action)},
                                  {nullptr, nullptr, 0}};
    // The table number chooses which set of built-in actions the action value refers to, 1 or 2.
    RunFeatureRuleLoop(&p, table, rules);
  }
};

using parser_testing::Tran;
// Translations are written into the record's own buffer.
void SetTran(in_word* w, const char* t) { WordFieldCopy(w->tranbuf, t); }

// ---------------------------------------------------------------------------
// The tables.

TEST(FeatureRuleTables, PrintBackByteForByte) {
  // A status of 0 is required before the tables are read.
  ASSERT_EQ(0, FeatureRuleStatus());
  const struct {
    int table;
    const char* file;
    const unsigned char* data;
    std::size_t size;
  } tables[] = {{1, "feat1.rules", parser_tables_feat1_rules, parser_tables_feat1_rules_size},
                {2, "feat2.rules", parser_tables_feat2_rules, parser_tables_feat2_rules_size}};
  for (const auto& t : tables) {
    // SourceFile reads the named rule file from the source tree; an empty text means it was not
    // found.
    const std::string file = SourceFile(t.file);
    ASSERT_FALSE(file.empty()) << t.file;
    EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(t.data), t.size)) << t.file;
    std::string printed;
    const PatternRule* r = FeatureRuleTable(t.table).Rules();
    // Each rule is printed as "| number | pattern | result | action |", numbered from 1, with
    // texts through EncodeTableText and a null result as NULL. Since the whole must equal the
    // file, the file is exactly one such row per line, with no header.
    for (int k = 0; r[k].pattern != nullptr; ++k) {
      printed += "| " + std::to_string(k + 1) + " | " + EncodeTableText(r[k].pattern) + " | " +
                 (r[k].result != nullptr ? EncodeTableText(r[k].result) : std::string("NULL")) +
                 " | " + std::to_string(r[k].action) + " |\n";
    }
    EXPECT_EQ(file, printed) << t.file;
    // The table's loaded form is checked against the file text, with the file name used in
    // messages.
    ExpectSameLoadedForm(FeatureRuleTable(t.table), file, t.file);
  }
}

TEST(FeatureRuleTables, CountsAndAnchorRows) {
  const PatternTable& t1 = FeatureRuleTable(1);
  const PatternTable& t2 = FeatureRuleTable(2);
  EXPECT_EQ(35u, t1.Count());
  EXPECT_EQ(121u, t2.Count());
  // Table numbers other than 1 and 2 give an empty table rather than an error.
  EXPECT_EQ(0u, FeatureRuleTable(0).Count());
  EXPECT_EQ(0u, FeatureRuleTable(3).Count());

  const PatternRule* r1 = t1.Rules();
  // Rules are indexed from 0 here, so r1[0] is row 1 of the file and r1[6] is row 7.
  EXPECT_STREQ("[ZGA][VXUxY][VEeu]", r1[0].pattern);
  EXPECT_EQ(nullptr, r1[0].result);
  EXPECT_EQ(3, r1[0].action);
  EXPECT_STREQ(" DU", r1[6].result);  // a leading blank is kept
  EXPECT_STREQ("[XA]`one`[;Jj,Pp*]", r1[14].pattern);
  EXPECT_STREQ("Q[RS\x89]V<$>\x8F", r1[33].pattern);
  EXPECT_EQ(45, r1[34].action);

  const PatternRule* r2 = t2.Rules();
  EXPECT_STREQ("~[bBL]V~<jJUbB|=^\xA3>[C,]<KD>V", r2[62].pattern);
  EXPECT_STREQ("V<dDAK,\"'>[*Bp|-j;XgG]", r2[94].pattern);
  EXPECT_STREQ(" ,$,V", r2[10].result);
  EXPECT_STREQ("\x8B", r2[120].pattern);
  EXPECT_STREQ("O", r2[120].result);
  EXPECT_EQ(0, r2[120].action);
  // One past the 121 counted rules lies the terminator with a null pattern.
  EXPECT_EQ(nullptr, r2[121].pattern);

  // Every action value of the second table but 0 has a built-in action; the
  // generic rows are those with results.
  std::set<int> generic;
  // r - r2 is the 0-based index. Adding 1 makes the set hold the file's row numbers, as listed
  // below.
  for (const PatternRule* r = r2; r->pattern != nullptr; ++r)
    if (r->action == 0) generic.insert(static_cast<int>(r - r2) + 1);
  EXPECT_EQ((std::set<int>{3, 6, 12, 16, 24, 25, 27, 28, 29, 30, 36, 37, 42, 68, 69, 121}), generic);
}

// Every rule as loaded, against the count and digest of the documented
// tables (table_anchor.h).
TEST(FeatureRuleTables, RowsAsDocumented) {
  // PatternRows reduces the rule array to a count and a SHA-256 digest, so a change to any row of
  // either table changes its digest.
  const table_anchor::Rows t1 = table_anchor::PatternRows(FeatureRuleTable(1).Rules());
  EXPECT_EQ(t1.count(), 35u);
  EXPECT_EQ(t1.sha256(), "b90a2937890dc2c7ea584ab511d438c1068fe5418e65b84c0a854b2bfc5b4c1c");
  const table_anchor::Rows t2 = table_anchor::PatternRows(FeatureRuleTable(2).Rules());
  EXPECT_EQ(t2.count(), 121u);
  EXPECT_EQ(t2.sha256(), "c6792af5565058520b8690caef8140c9a95c58e141d72c69bf91206be82388de");
}

// ---------------------------------------------------------------------------
// Built-in actions, one rule at a time.

struct ActionCase {
  // Label used by SCOPED_TRACE to name the failing case.
  const char* name;
  // Which table's built-in actions the action value means, 1 or 2.
  int table;
  const char* tags;  // the words between the frames
  const char* pattern;
  const char* result;
  int action;
  // Runs on the fresh sentence before the harness is built, so the tag rebuild already sees the
  // features it sets.
  std::function<void(Sentence&)> setup;
  const char* chain;  // tags of the chain afterwards, frames included
  // Runs after the rule; it may be null, and RunCases then skips it.
  std::function<void(Sentence&)> check;
  // The sentence's closing character; '?' selects the question cases.
  short endch = '.';
};

void RunCases(const std::vector<ActionCase>& cases) {
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // s[k] is the k-th word record, and s[0] and s[n + 1] are the frames. The index keeps naming
    // the same record after moves.
    Sentence s(c.tags);
    if (c.setup) c.setup(s);
    Harness h(s, c.endch);
    h.Run(c.table, c.pattern, c.result, c.action);
    // The chain is compared including both frames, so a deleted or moved word shows in the string.
    EXPECT_EQ(c.chain, ChainTags(&s.q));
    if (c.check) c.check(s);
  }
}

// No-op setup for cases that set nothing. Checks use nullptr instead, which RunCases also accepts.
const auto kNone = [](Sentence&) {};

// The rules after an action see the tags it gave: the start matrix reads
// the words it retagged again.
TEST(FeatureActions1, RulesAfterAnActionSeeTheTagsItGave) {
  // Action 8 gives a word its previous tag back (and rebuilds); then N -> X.
  const std::string text = "| 1 | " + EncodeTableText("W") + " | NULL | 8 |\n| 2 | " + EncodeTableText("N") +
                           " | " + EncodeTableText("X") + " | 0 |\n";
  // A table built from text in the file's own row format, two rules long.
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  // StartsOf must yield something for the loaded rules; the comment above ties it to the start
  // matrix the loop reads.
  ASSERT_NE(nullptr, StartsOf(table.Rules()));
  Sentence s("WVW");
  // Both W words have previous tag N, so rule 1 turns them back into N. Rule 2 can then retag them
  // X only if it reads the tags rule 1 gave.
  s[1]->prevtag = 'N';
  s[3]->prevtag = 'N';
  Harness h(s);
  RunFeatureRuleLoop(&h.p, 1, table.Rules());
  // Both W words end as X around the untouched V, so the second rule saw the first rule's changes.
  EXPECT_EQ(ChainTags(&s.q), "*XVX*");
}

// An action that only retags brings just its words up to date, and only on
// an array as the last rebuild left it: a result applied since then is
// brought up to date by a whole rebuild.
TEST(FeatureActions1, AResultBetweenTwoActionsIsRebuiltInFull) {
  // Rules 1 and 3 only rebuild (action 18); rule 2 makes a noun of a
  // noun-or-verb, which must then shed its verbal features at the rebuild
  // of rule 3's action.
  const std::string row = EncodeTableText("N") + " | NULL | 18 |\n";
  const std::string text = "| 1 | " + row + "| 2 | " + EncodeTableText("Z") + " | " + EncodeTableText("N") +
                           " | 0 |\n| 3 | " + row;
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  // Word 2 is the noun-or-verb Z and carries E6.6, the feature that must be shed.
  Sentence s("NZ");
  GramSet(s[2]->egram, 6, 6);
  Harness h(s);
  RunFeatureRuleLoop(&h.p, 1, table.Rules());
  // nwords counts the frames too, so two words give four tags.
  EXPECT_EQ(std::string(h.p.tags, static_cast<std::size_t>(h.p.nwords)), "*NN*");
  // The word's previous tag records the Z that rule 2 replaced.
  EXPECT_EQ(s[2]->prevtag, 'Z');
  // E6.6 is gone only because rule 3's rebuild covered the word that rule 2 retagged.
  EXPECT_FALSE(GramBit(s[2]->egram, 6, 6));
}

TEST(FeatureActions1, TagsFeaturesAndTexts) {
  const std::vector<ActionCase> cases = {
      {"3: former Z becomes a noun", 1, "ZVV", "[ZGA][VXUxY][VEeu]", nullptr, 3,
       [](Sentence& s) { s[1]->prevtag = 'Z'; }, "*NVV*", nullptr},
      {"3: Z with an N in its translation", 1, "ZVV", "[ZGA][VXUxY][VEeu]", nullptr, 3,
       [](Sentence& s) {
         // Without a previous Z, only an N in the translation makes the Z a noun. "abc" in the
         // next case leaves it Z.
         s[1]->prevtag = 'V';
         SetTran(s[1], "xNx");
       },
       "*NVV*", nullptr},
      {"3: Z without", 1, "ZVV", "[ZGA][VXUxY][VEeu]", nullptr, 3,
       [](Sentence& s) {
         s[1]->prevtag = 'V';
         SetTran(s[1], "abc");
       },
       "*ZVV*", nullptr},
      {"6: applies for a person and a translation", 1, "XdBV", "XdBV", " DU", 6,
       [](Sentence& s) {
         // Action 6 applies the result " DU" only when F has both a person and a translation. The
         // blank deletes X, giving "*DUV*". Each of the next two cases removes one condition.
         s[1]->person = 3;
         SetTran(s[1], "have");
       },
       "*DUV*", nullptr},
      {"6: not when F+1 has E8.18", 1, "XdBV", "XdBV", " DU", 6,
       [](Sentence& s) {
         s[1]->person = 3;
         SetTran(s[1], "have");
         // E8.18 on the word after F blocks the action, and the tags stay as they were.
         GramSet(s[2]->egram, 8, 18);
       },
       "*XdBV*", nullptr},
      {"6: not without a translation", 1, "XdBV", "XdBV", " DU", 6,
       [](Sentence& s) { s[1]->number = 1; }, "*XdBV*", nullptr},
      {"7: S.6 makes L 'that'", 1, "XKB", "X<K>B", nullptr, 7,
       [](Sentence& s) { s[1]->sem = 1u << 6; }, "*XKb*",
       [](Sentence& s) { EXPECT_EQ("that", Tran(s[3])); }},
      // "The man, tired, walked home.": the tag pass made the first comma '&';
      // the tokenizer's comma has no previous tag to go back to.
      {"8: F goes back to its previous tag", 1, "TN&A,ED", "&A[,C]E", nullptr, 8,
       [](Sentence& s) { s[3]->prevtag = ','; }, "*TN,A,ED*", nullptr},
      {"8: a comma without a previous tag keeps its own", 1, "TN&A,ED", "&A[,C]E", nullptr, 8, kNone,
       "*TN&A,ED*", nullptr},
      {"9: the word after F goes back to its previous tag", 1, "A&N", "A&N", nullptr, 9,
       [](Sentence& s) { s[2]->prevtag = ','; }, "*A,N*", nullptr},
      {"9: a comma without a previous tag keeps its own", 1, "A&N", "A&N", nullptr, 9, kNone, "*A&N*",
       nullptr},
      {"11: E6.21 empties F", 1, "J\x81", "[JD]\x81", nullptr, 11,
       [](Sentence& s) {
         // Action 11 with E6.21 on F empties F's translation and gives L feat_m 16, leaving every
         // tag as it was.
         GramSet(s[1]->egram, 6, 21);
         SetTran(s[1], "if");
       },
       "*J\x81*",
       [](Sentence& s) {
         EXPECT_EQ(16, s[2]->feat_m);
         EXPECT_EQ("", Tran(s[1]));
       }},
      {"14: B before a former Z", 1, "PV", "PV", nullptr, 14,
       [](Sentence& s) {
         // Action 14 requires B as F's previous tag. A following former Z becomes N. Before a
         // verb, F instead takes ", that" as its translation.
         s[1]->prevtag = 'B';
         s[2]->prevtag = 'Z';
       },
       "*BN*", nullptr},
      {"14: B before a verb", 1, "PV", "PV", nullptr, 14,
       [](Sentence& s) { s[1]->prevtag = 'B'; }, "*BV*",
       [](Sentence& s) { EXPECT_EQ(", that", Tran(s[1])); }},
      {"26: no in front of the pretext", 1, "\x83O", "\x83<dD>O", nullptr, 26,
       [](Sentence& s) {
         // With E6.29 on O, action 26 puts "no " in front of F's pretext, turning "more" into "no
         // more".
         GramSet(s[2]->egram, 6, 29);
         WordFieldCopy(s[1]->pretext, "more");
       },
       "*\x83O*", [](Sentence& s) { EXPECT_STREQ("no more", s[1]->pretext); }},
      {"27: x after R", 1, "RxYN", "R<dDx>Y[TAOSHIN]", nullptr, 27, kNone, "*rxxN*",
       [](Sentence& s) {
         // With x between R and Y, action 27 retags the words "rxx" and gives the Y word tense 2
         // and person 3. With d instead, the tags become "rdy" and tense stays 0.
         EXPECT_EQ(2, s[3]->tense);
         EXPECT_EQ(3, s[3]->person);
       }},
      {"27: no x after R", 1, "RdYN", "R<dDx>Y[TAOSHIN]", nullptr, 27, kNone, "*rdyN*",
       [](Sentence& s) { EXPECT_EQ(0, s[3]->tense); }},
      {"34: the verb takes F's agreement", 1, "XDY", "X<dDK>`present`", nullptr, 34,
       [](Sentence& s) {
         // The verb's text must match the quoted `present` of the pattern. Action 34 then copies
         // F's number, tense and person to it, clears E8.20 and retags Y as V.
         WordFieldCopy(s[3]->text, "present");
         s[1]->number = 1;
         s[1]->tense = 2;
         s[1]->person = 3;
         GramSet(s[3]->egram, 8, 20);
       },
       "*XDV*",
       [](Sentence& s) {
         EXPECT_EQ(1, s[3]->number);
         EXPECT_EQ(2, s[3]->tense);
         EXPECT_EQ(3, s[3]->person);
         EXPECT_FALSE(GramBit(s[3]->egram, 8, 20));
       }},
      {"45: an 8.15 word before K becomes a verb", 1, "xKV", "x<KkDd,>V", nullptr, 45,
       [](Sentence& s) {
         // Action 45 turns an x that carries E8.15, before K, into V with tense 1 and clears E8.15
         // and E6.13. The following cases show perfect tense, the comma case and U elsewhere.
         GramSet(s[1]->egram, 8, 15);
         GramSet(s[1]->egram, 6, 13);
       },
       "*VKV*",
       [](Sentence& s) {
         EXPECT_EQ(1, s[1]->tense);
         EXPECT_FALSE(GramBit(s[1]->egram, 8, 15));
         EXPECT_FALSE(GramBit(s[1]->egram, 6, 13));
         EXPECT_EQ(0, s[3]->person);
       }},
      {"45: perfect tense", 1, "xV", "x<KkDd,>V", nullptr, 45, kNone, "*xV*",
       [](Sentence& s) {
         // Without E8.15, the x stays and the following verb takes person 3, tense 2 and feat_tf
         // 1.
         EXPECT_EQ(3, s[2]->person);
         EXPECT_EQ(2, s[2]->tense);
         EXPECT_EQ(1, s[2]->feat_tf);
       }},
      {"45: before a comma the alternative tag", 1, "xV,", "x<KkDd,>V", nullptr, 45, kNone,
       "*xV,*",
       [](Sentence& s) {
         EXPECT_EQ(0, s[2]->tense);
         // Before a comma, tense stays 0 and the verb takes the alternative tag F and feat_m 8.
         EXPECT_EQ('F', s[2]->alttag);
         EXPECT_EQ(8, s[2]->feat_m);
       }},
      {"45: an 8.15 word elsewhere becomes U", 1, "xdV", "x<KkDd,>V", nullptr, 45,
       [](Sentence& s) { GramSet(s[1]->egram, 8, 15); }, "*UdV*",
       [](Sentence& s) { EXPECT_EQ(0, s[3]->person); }},
  };
  RunCases(cases);
}

TEST(FeatureActions1, MovesWords) {
  const std::vector<ActionCase> cases = {
      {"30: a plural noun moves after the first word", 1, "PN&NN", "[P*]N&NN*", nullptr, 30,
       [](Sentence& s) { s[5]->number = 1; }, "*PNN&N*",
       [](Sentence& s) {
         // The plural noun w5 moves to follow w1, and its record, still s[5], takes the mark '%'.
         EXPECT_EQ("w1 w5 w2 w3 w4", ChainTexts(&s.q));
         EXPECT_EQ('%', s[5]->mark);
       }},
      {"30: a singular one stays", 1, "PN&NN", "[P*]N&NN*", nullptr, 30, kNone, "*PN&NN*",
       [](Sentence& s) { EXPECT_EQ("w1 w2 w3 w4 w5", ChainTexts(&s.q)); }},
      {"31: two words move", 1, "ANHANV", "~NNH[AN]N~[AN]", nullptr, 31, kNone, "*AANNHV*",
       [](Sentence& s) {
         // Two records, w4 and w5, move together in front of w2, and the first word, s[2], is
         // marked.
         EXPECT_EQ("w1 w4 w5 w2 w3 w6", ChainTexts(&s.q));
         EXPECT_EQ('%', s[2]->mark);
       }},
      {"32: three words move", 1, "VP,D,", "VP<wP>,D,", nullptr, 32, kNone, "*V,D,P*",
       [](Sentence& s) { EXPECT_EQ("w1 w3 w4 w5 w2", ChainTexts(&s.q)); }},
      {"36: after an adjective L moves in front", 1, "A-NN", "[NA]-[N?]N", nullptr, 36, kNone,
       "*NA-N*",
       [](Sentence& s) {
         // After an adjective, the last matched record moves to the front of the match.
         EXPECT_EQ("w4 w1 w2 w3", ChainTexts(&s.q));
         EXPECT_EQ('%', s[4]->mark);
       }},
      {"36: after a noun nothing moves", 1, "N-NN", "[NA]-[N?]N", nullptr, 36, kNone, "*N-NN*",
       [](Sentence& s) {
         // Even when nothing moves, L still takes the '%' mark.
         EXPECT_EQ("w1 w2 w3 w4", ChainTexts(&s.q));
         EXPECT_EQ('%', s[4]->mark);
       }},
  };
  RunCases(cases);
}

TEST(FeatureActions2, PrepositionChoice) {
  // F a verb with E9 code c and a choice bit, L a preposition with the same
  // code (or prevtag 'B' and F's code 0xA0).
  struct Choice {
    const char* name;
    // E9 code field values for F and L; the E9.29 case gives L code 0 and relies on previous tag B
    // instead.
    unsigned fcode, lcode;
    // The E group and bit that select the choice, set on F.
    int g, b;
    // The choice value, stored in bits 2 to 6 of F's E10.
    unsigned value;
    unsigned char lprev;
    unsigned char sense, featc;
    const char* text;
  };
  const Choice choices[] = {
      {"E9.30 value 2", 0xA3, 0xA3, 9, 30, 2, 'P', 0x84, 4, "along"},
      {"E9.30 value 3 has no text", 0xA3, 0xA3, 9, 30, 3, 'P', 0x84, 4, ""},
      {"E9.29 after B", 0xA0, 0x00, 9, 29, 6, 'B', 0x90, 2, "if available "},
      {"E10.1 value 4", 0xA5, 0xA5, 10, 1, 4, 'P', 0x8F, 32, "from"},
      {"E9.31 value 3", 0xA9, 0xA9, 9, 31, 3, 'P', 0x82, 8, "beyond"},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    Sentence s("VP");
    in_word* F = s[1];
    in_word* L = s[2];
    // Bits 15 through 22 of E9 hold the code on both words.
    GramSetField(F->egram, 9, 15, 22, c.fcode);
    GramSetField(L->egram, 9, 15, 22, c.lcode);
    GramSet(F->egram, c.g, c.b);
    GramSetField(F->egram, 10, 2, 6, c.value);
    L->prevtag = c.lprev;
    // L starts with the translation "old", so the check shows it was replaced, or emptied for the
    // value with no text.
    SetTran(L, "old");
    Harness h(s);
    // One rule of table 2 with action 4; the optional <NSMD> gap may be empty here.
    h.Run(2, "[gGEeFV]<NSMD>P", nullptr, 4);
    EXPECT_EQ(c.sense, F->sense);
    EXPECT_EQ(c.featc, L->feat_c);
    EXPECT_EQ('P', L->mark);
    EXPECT_EQ(c.text, Tran(L));
    // Step 3: the preposition is marked, so F's mark takes 0xA8.
    EXPECT_EQ(0xA8, F->mark);
  }

  const std::vector<ActionCase> cases = {
      {"no code: only the sense of F", 2, "VP", "[gGEeFV]<NSMD>P", nullptr, 4, kNone, "*VP*",
       [](Sentence& s) {
         // Without codes, F's sense still becomes 0xA8, but no word is marked.
         EXPECT_EQ(0xA8, s[1]->sense);
         EXPECT_EQ(0, s[1]->mark);
         EXPECT_EQ(0, s[2]->mark);
       }},
      {"E9.2 keeps F", 2, "VP", "[gGEeFV]<NSMD>P", nullptr, 4,
       [](Sentence& s) { GramSet(s[1]->egram, 9, 2); }, "*VP*",
       [](Sentence& s) { EXPECT_EQ(0, s[1]->sense); }},
      {"a marked P before L: nothing", 2, "VPP", "[gGEeFV]PP", nullptr, 4,
       [](Sentence& s) {
         // A P already marked before L makes the action do nothing: F's sense stays 0, and L's
         // E6.6 does not pass to F.
         s[2]->mark = 'P';
         GramSet(s[3]->egram, 6, 6);
       },
       "*VPP*",
       [](Sentence& s) {
         EXPECT_EQ(0, s[1]->sense);
         EXPECT_FALSE(GramBit(s[1]->egram, 6, 6));
       }},
      {"E6.6 passes from L to F", 2, "VP", "[gGEeFV]<NSMD>P", nullptr, 4,
       [](Sentence& s) { GramSet(s[2]->egram, 6, 6); }, "*VP*",
       [](Sentence& s) {
         EXPECT_TRUE(GramBit(s[1]->egram, 6, 6));
         EXPECT_EQ(0, s[1]->sense);
       }},
      {"a marked preposition before M with E9.3 loses its text", 2, "VPM", "[gGEeFV]<NSMD>P",
       nullptr, 4,
       [](Sentence& s) {
         // A marked preposition before an M word carrying E9.3 loses its translation "to".
         s[2]->mark = 'P';
         SetTran(s[2], "to");
         GramSet(s[3]->egram, 9, 3);
       },
       "*VPM*", [](Sentence& s) { EXPECT_EQ("", Tran(s[2])); }},
  };
  RunCases(cases);
}

TEST(FeatureActions2, NegationAndTense) {
  // The negated gap takes at least one word (here D).
  const char* pattern = "J~<|JQ>[VUXYxy]";
  const std::vector<ActionCase> cases = {
      {"E6.6 late in the sentence", 2, "NNNNNJDV", pattern, nullptr, 87,
       [](Sentence& s) { GramSet(s[6]->egram, 6, 6); }, "*NNNNNJDV*",
       [](Sentence& s) { EXPECT_EQ('1', s[6]->sense); }},
      {"E6.6 early goes on", 2, "JDV", pattern, nullptr, 87,
       [](Sentence& s) {
         // Action 87 with E6.6 depends on where J stands. At word 6 F's sense becomes '1'; at word
         // 1 the word goes back to its previous tag 's' and its sense stays 0.
         GramSet(s[1]->egram, 6, 6);
         s[1]->prevtag = 's';
       },
       "*sDV*", [](Sentence& s) { EXPECT_EQ(0, s[1]->sense); }},
      {"E3.28 and E6.8", 2, "JDV", pattern, nullptr, 87,
       [](Sentence& s) {
         GramSet(s[1]->egram, 3, 28);
         GramSet(s[1]->egram, 6, 8);
       },
       "*JDV*",
       [](Sentence& s) {
         EXPECT_EQ(2, s[3]->tense);
         EXPECT_EQ(1, s[3]->feat_tf);
       }},
      {"E8.18 and E6.8 with x", 2, "JDx", pattern, nullptr, 87,
       [](Sentence& s) {
         // With E8.18 and E6.8 on J, the x verb becomes X with tense 1.
         GramSet(s[1]->egram, 8, 18);
         GramSet(s[1]->egram, 6, 8);
       },
       "*JDX*", [](Sentence& s) { EXPECT_EQ(1, s[3]->tense); }},
      {"present tense clears bit 1", 2, "JDV", pattern, nullptr, 87,
       [](Sentence& s) {
         // For a present-tense verb, bit 1 (value 2) of feat_m is cleared, so 3 becomes 1.
         s[3]->tense = 1;
         s[3]->feat_m = 3;
       },
       "*JDV*", [](Sentence& s) { EXPECT_EQ(1, s[3]->feat_m); }},
      {"E6.29 says no", 2, "JDV", pattern, nullptr, 87,
       [](Sentence& s) { GramSet(s[1]->egram, 6, 29); }, "*JDV*",
       [](Sentence& s) { EXPECT_STREQ("no ", s[3]->pretext); }},
      {"E7.31 says nor", 2, "JDV", pattern, nullptr, 87,
       [](Sentence& s) { GramSet(s[1]->egram, 7, 31); }, "*JDV*",
       [](Sentence& s) {
         EXPECT_STREQ("nor ", s[3]->pretext);
         EXPECT_EQ(1, s[3]->tense);
         EXPECT_EQ(1, s[3]->feat_tf);
       }},
      {"E6.21 with a past F", 2, "JDy", pattern, nullptr, 87,
       [](Sentence& s) {
         // E6.21 with a past F empties F's translation "not" and retags y as x. The verb takes
         // feat_m 16, tense 2, feat_tf 1 and the alternative tag F.
         GramSet(s[1]->egram, 6, 21);
         SetTran(s[1], "not");
         s[1]->tense = 2;
       },
       "*JDx*",
       [](Sentence& s) {
         EXPECT_EQ("", Tran(s[1]));
         EXPECT_EQ(16, s[3]->feat_m);
         EXPECT_EQ(2, s[3]->tense);
         EXPECT_EQ(1, s[3]->feat_tf);
         EXPECT_EQ('F', s[3]->alttag);
       }},
  };
  RunCases(cases);
}

TEST(FeatureActions2, HeadsFeaturesAndScan) {
  const std::vector<ActionCase> cases = {
      {"7: L takes the verb's marks and tense", 2, "NV,V", "~[bBL]V<P>[C,]<KD>V", nullptr, 7,
       [](Sentence& s) {
         // feat_m 4 | 1, that is 5, and tense 2 are copied to L, the second verb.
         s[2]->feat_m = 4 | 1;
         s[2]->tense = 2;
       },
       "*NV,V*",
       [](Sentence& s) {
         EXPECT_EQ(5, s[4]->feat_m);
         EXPECT_EQ(2, s[4]->tense);
       }},
      {"7: E6.9 before an E", 2, "NV,V", "~[bBL]V<P>[C,]<KD>V", nullptr, 7,
       [](Sentence& s) {
         // E6.9 passes to L only when L's previous tag is E, together with feat_v, tense and
         // feat_tf 1.
         GramSet(s[2]->egram, 6, 9);
         s[2]->feat_v = 1;
         s[2]->tense = 1;
         s[4]->prevtag = 'E';
       },
       "*NV,V*",
       [](Sentence& s) {
         EXPECT_TRUE(GramBit(s[4]->egram, 6, 9));
         EXPECT_EQ(1, s[4]->feat_tf);
         EXPECT_EQ(1, s[4]->feat_v);
         EXPECT_EQ(1, s[4]->tense);
       }},
      {"12: the words from l move in front of F", 2, "NPlDs", "[NRS]<P>l<DV>s", nullptr, 12,
       kNone, "*lDsNP*", [](Sentence& s) { EXPECT_EQ("w3 w4 w5 w1 w2", ChainTexts(&s.q)); }},
      {"21: no E in between: L becomes the verb", 2, "NLE", "[WN]<Lk>E", nullptr, 21, kNone,
       "*NLV*",
       [](Sentence& s) {
         // With no E in between, L becomes V, keeps V as its saved tag and takes tense 1.
         EXPECT_EQ('V', s[3]->savedtag);
         EXPECT_EQ(1, s[3]->tense);
       }},
      {"29: person from E1", 2, "EV", "E<PC,l>[UXV]", nullptr, 29,
       [](Sentence& s) { GramSetField(s[2]->egram, 1, 8, 9, 2); }, "*EV*",
       [](Sentence& s) {
         EXPECT_EQ(2, s[2]->person);
         EXPECT_EQ(0, s[2]->feat_tf);
       }},
      {"29: no person", 2, "EV", "E<PC,l>[UXV]", nullptr, 29, kNone, "*EV*",
       [](Sentence& s) {
         // Without a person, feat_tf 1 and feat_m 4 are set. After K in the gap, feat_m 4 is set
         // but feat_tf stays 0.
         EXPECT_EQ(1, s[2]->feat_tf);
         EXPECT_EQ(4, s[2]->feat_m);
       }},
      {"29: no person after K", 2, "EKV", "E<PC,l,K>[UXV]", nullptr, 29, kNone, "*EKV*",
       [](Sentence& s) {
         EXPECT_EQ(0, s[3]->feat_tf);
         EXPECT_EQ(4, s[3]->feat_m);
       }},
      {"40: a dual main word becomes plural", 2, "NV", "NV", nullptr, 40,
       [](Sentence& s) {
         // The noun is its own main word; the check sets this back to null after its assertions.
         s[1]->mainword = s[1];
         s[1]->number = 2;
       },
       "*NV*",
       [](Sentence& s) {
         EXPECT_EQ(1, s[1]->number);
         EXPECT_EQ(1, s[2]->number);
         EXPECT_EQ(3, s[2]->person);
         s[1]->mainword = nullptr;
       }},
      {"40: without a main word only the person", 2, "NV", "NV", nullptr, 40,
       [](Sentence& s) { s[1]->number = 2; }, "*NV*",
       [](Sentence& s) {
         // Without a main word, the number 2 stays, and only the verb's person 3 is set.
         EXPECT_EQ(2, s[1]->number);
         EXPECT_EQ(0, s[2]->number);
         EXPECT_EQ(3, s[2]->person);
       }},
      {"44: that, and the rule ends", 2, "VsNVVsNV", "[VeEFGg]s[NWI#RMr]<KD>[UVXYxy]", nullptr,
       44,
       [](Sentence& s) {
         // Both V words carry E8.18, yet action 44 ends the rule after its first match, so the
         // second group is untouched.
         GramSet(s[1]->egram, 8, 18);
         GramSet(s[5]->egram, 8, 18);
       },
       "*VsNVVsNV*",
       [](Sentence& s) {
         EXPECT_EQ(0xA9, s[1]->sense);
         EXPECT_EQ(", that", Tran(s[2]));
         EXPECT_EQ(1, s[4]->tense);
         EXPECT_EQ(0, s[5]->sense);  // the second match is never reached
       }},
      {"46: at the end of a question", 2, "NV", "V*", nullptr, 46, kNone, "*NV*",
       [](Sentence& s) { EXPECT_TRUE(GramBit(s[2]->egram, 6, 6)); }, '?'},
      {"46: not in a statement", 2, "NV", "V*", nullptr, 46, kNone, "*NV*",
       [](Sentence& s) { EXPECT_FALSE(GramBit(s[2]->egram, 6, 6)); }},
      {"70: the comma joins", 2, "P,W", "P,W", nullptr, 70, kNone, "*P&W*", nullptr},
      {"70: a comma marked '=' stays", 2, "P,W", "P,W", nullptr, 70,
       [](Sentence& s) { s[2]->dlm = '='; }, "*P,W*", nullptr},
      {"73: a V in the gap: no match", 2, "NEVE\xA3", "N~<V>\xA3", nullptr, 73, kNone,
       "*NEVE\xA3*", nullptr},
      {"73: E words before the mark", 2, "NEDE\xA3", "N~<V>\xA3", nullptr, 73, kNone,
       "*NeDe\xA3*", nullptr},
      {"74: from the second word after F", 2, "EEE,X", "*<NEPD,C>,X", nullptr, 74, kNone,
       "*Eee,X*", nullptr},
      {"78: from ... to adjacent", 2, "PP", "PP", nullptr, 78,
       [](Sentence& s) {
         // Codes 0xA4 and 0xA0 on two adjacent prepositions give the pair "from" and "to": both
         // are marked 'P' and take feat_c 2.
         GramSetField(s[1]->egram, 9, 15, 22, 0xA4);
         GramSetField(s[2]->egram, 9, 15, 22, 0xA0);
       },
       "*PP*",
       [](Sentence& s) {
         EXPECT_EQ("from", Tran(s[1]));
         EXPECT_EQ("to", Tran(s[2]));
         EXPECT_EQ('P', s[1]->mark);
         EXPECT_EQ('P', s[2]->mark);
         EXPECT_EQ(2, s[1]->feat_c);
         EXPECT_EQ(2, s[2]->feat_c);
       }},
      {"90: shared S.11", 2, "Gd", "[GEV]<NP>[dD]", nullptr, 90,
       [](Sentence& s) {
         // When F and L share S.11, d becomes D and L's sense is 0xA4. When they share S.28, the
         // sense is '2'.
         s[1]->sem = 1u << 11;
         s[2]->sem = 1u << 11;
       },
       "*GD*", [](Sentence& s) { EXPECT_EQ(0xA4, s[2]->sense); }},
      {"90: shared S.28", 2, "GD", "[GEV]<NP>[dD]", nullptr, 90,
       [](Sentence& s) {
         s[1]->sem = 1u << 28;
         s[2]->sem = 1u << 28;
       },
       "*GD*", [](Sentence& s) { EXPECT_EQ('2', s[2]->sense); }},
      {"95: L moves in front of F", 2, "QRV\x8F", "[Qq][RN\x89N]V<$>\x8F", nullptr, 95, kNone,
       "*PMRV*", [](Sentence& s) { EXPECT_EQ("w4 w1 w2 w3", ChainTexts(&s.q)); }},
      {"6: a main word noun with E8.12", 2, "VNE", "V<PNC>E", "@$e", 6,
       [](Sentence& s) {
         // A noun that is its own main word and carries E8.12 becomes b, and E becomes E again.
         // Without these, the result applies once, to the first match only.
         s[2]->mainword = s[2];
         GramSet(s[2]->egram, 8, 12);
       },
       "*VbE*", [](Sentence& s) { s[2]->mainword = nullptr; }},
      {"6: otherwise apply, once", 2, "VNEVNE", "V<PNC>E", "@$e", 6, kNone, "*VNeVNE*", nullptr},
      {"39: question applies", 2, "XNRV", "X[PWN]R[UVY]", "@@@Y", 39, kNone, "*XNRY*", nullptr,
       '?'},
      {"39: statement ends the rule", 2, "XNRV", "X[PWN]R[UVY]", "@@@Y", 39, kNone, "*XNRV*",
       nullptr},
      {"19: an E word applies and goes on", 2, "EN", "[NE]", "X", 19, kNone, "*XN*", nullptr},
      {"19: another word ends the rule", 2, "NEN", "[NE]", "X", 19, kNone, "*NEN*", nullptr},
      {"0: the second table resumes after F", 2, "NNN", "[NA]N", "A", 0, kNone, "*AAN*", nullptr},
      {"0: the first table resumes after L", 1, "NNN", "[NA]N", "A", 0, kNone, "*ANN*", nullptr},
      {"0: a deleted word goes at once", 2, "UYVUYV", "UYV", "@ ", 0, kNone, "*UVUV*", nullptr},
  };
  RunCases(cases);
}

TEST(FeatureActions2, Action64RestartsTheScanAtIndexFour) {
  Sentence s("EEEEE");
  // Only word 5 carries S.23 and S.29, the pair that makes action 64 retag it A.
  s[5]->sem = (1u << 23) | (1u << 29);
  Harness h(s);
  h.Run(2, "[Ee]", nullptr, 64);
  // Matches at 1 and 3 (next start j + 2), then 5 turns 'A' and the scan
  // restarts at 4.
  EXPECT_EQ("*EEEEA*", ChainTags(&s.q));
  const int treated[] = {1, 0, 1, 1, 0};
  // feat_v 1 marks each word the action treated; word 2 is skipped by the step of two, and word 5
  // is retagged instead.
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(treated[n - 1], s[n]->feat_v) << n;
}

TEST(FeatureActions2, Action64BeforeANounMakesAnF) {
  Sentence s("eN");
  // Before a noun, action 64 makes e an F. It clears E6.11, E6.7 and feat_tf and records F as both
  // previous and saved tag.
  GramSet(s[1]->egram, 6, 11);
  GramSet(s[1]->egram, 6, 7);
  s[1]->feat_tf = 1;
  Harness h(s);
  h.Run(2, "[Ee]", nullptr, 64);
  EXPECT_EQ("*FN*", ChainTags(&s.q));
  EXPECT_EQ('F', s[1]->prevtag);
  EXPECT_EQ('F', s[1]->savedtag);
  EXPECT_EQ(0, s[1]->feat_tf);
  EXPECT_FALSE(GramBit(s[1]->egram, 6, 11));
  EXPECT_FALSE(GramBit(s[1]->egram, 6, 7));
}

// ---------------------------------------------------------------------------
// Bounded writes.

TEST(FeatureActions, PretextAndTranslationStayInTheirFields) {
  Sentence s("\x83O");
  GramSet(s[2]->egram, 6, 29);
  // The pretext is filled to one short of its longest text, kWordPretextSize - 2 characters.
  std::memset(s[1]->pretext, 'x', kWordPretextSize - 2);
  s[1]->pretext[kWordPretextSize - 2] = '\0';
  WordFieldCopy(s[1]->punctbefore, "(");
  Harness h(s);
  h.Run(1, "\x83<dD>O", nullptr, 26);
  // Prefixing "no " must cut the result to kWordPretextSize - 1 characters and must not run into
  // punctbefore, which the next check reads.
  EXPECT_EQ(kWordPretextSize - 1, std::strlen(s[1]->pretext));
  EXPECT_EQ(0, std::strncmp(s[1]->pretext, "no xxx", 6));
  EXPECT_STREQ("(", s[1]->punctbefore);

  in_word* w = s[1];
  // Three bytes before the buffer's end leave room for two characters and the NUL, so "that" is
  // cut to "th" and tran does not move.
  w->tran = w->tranbuf + kWordTranSize - 3;  // two characters of room
  SetTranslationText(w, "that");
  EXPECT_STREQ("th", w->tran);
  EXPECT_EQ(w->tranbuf + kWordTranSize - 3, w->tran);
  char elsewhere[8] = "abc";
  w->tran = elsewhere;  // not the record's own buffer: it is not written
  SetTranslationText(w, ", that");
  // A tran pointing outside tranbuf is pointed back at tranbuf, and the text is written there.
  EXPECT_EQ(w->tranbuf, w->tran);
  EXPECT_STREQ(", that", w->tranbuf);
  EXPECT_STREQ("abc", elsewhere);
  // A null tran is also given the text.
  w->tran = nullptr;
  SetTranslationText(w, "be");
  EXPECT_STREQ("be", w->tran);
}

// ---------------------------------------------------------------------------
// The whole pass.

TEST(FeaturePass, PairsSenseSelectors) {
  // Six plain words whose selectors are paired by letter: a capital pairs with the same letter in
  // lower case.
  Sentence s("######");
  std::memcpy(s[1]->selector, "b9", 2);
  // A1 at 2 finds a2 at 3 in the first step outward: both get G.1 and A
  // takes the digit 2.
  std::memcpy(s[2]->selector, "A1", 2);
  std::memcpy(s[3]->selector, "a2", 2);
  // B5 at 5 finds b7 at 6 in the first step; the search downward from 4
  // then reaches b9 at 1, which also gets G.1 and gives the last digit.
  std::memcpy(s[5]->selector, "B5", 2);
  std::memcpy(s[6]->selector, "b7", 2);
  Harness h(s);
  RunFeaturePass(&h.p);
  // Pairing changes no tags.
  EXPECT_EQ("*######*", ChainTags(&s.q));
  EXPECT_EQ('2', s[2]->selector[1]);
  EXPECT_EQ('9', s[5]->selector[1]);
  // G.1 is bit 1 of genflags, value 2. The frames s[0] and s[7] and word 4, which has no selector,
  // keep 0.
  const std::uint32_t pending[] = {0, 2, 2, 2, 0, 2, 2, 0};
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(pending[n], s[n]->genflags) << n;
  EXPECT_EQ('9', s[1]->selector[1]);  // the lower-case words keep their digits
  EXPECT_EQ('7', s[6]->selector[1]);
}

TEST(FeaturePass, PairsTheFirstWordWithALaterOne) {
  // The first word has nothing below it: its partner is found upward.
  Sentence s("###");
  std::memcpy(s[1]->selector, "A1", 2);
  std::memcpy(s[3]->selector, "a4", 2);
  Harness h(s);
  RunFeaturePass(&h.p);
  EXPECT_EQ('4', s[1]->selector[1]);
  EXPECT_EQ(2u, s[1]->genflags);
  EXPECT_EQ(2u, s[3]->genflags);
  EXPECT_EQ(0u, s[2]->genflags);
  // A capital without a partner takes nothing.
  Sentence t("##");
  // D3 and e5 differ in letter, so they do not pair. The capital keeps its digit 3, and neither
  // word is flagged.
  std::memcpy(t[1]->selector, "D3", 2);
  std::memcpy(t[2]->selector, "e5", 2);
  Harness g(t);
  RunFeaturePass(&g.p);
  EXPECT_EQ('3', t[1]->selector[1]);
  EXPECT_EQ(0u, t[1]->genflags);
  EXPECT_EQ(0u, t[2]->genflags);
}

TEST(FeaturePass, TagsGAsGAndLeavesTheChainFlat) {
  Sentence s("TANgV");
  // The g word's previous tag is a verb reading, which the pass must settle as it does for any
  // 'G'.
  s[4]->prevtag = 'V';
  Harness h(s);
  RunFeaturePass(&h.p);
  const std::string tags = ChainTags(&s.q);
  // No lower-case g remains in the chain.
  EXPECT_EQ(std::string::npos, tags.find('g')) << tags;
  EXPECT_EQ('G', s[4]->type);
  // The word array and its tag string say so too, and the former verb
  // reading is settled as for any 'G' word.
  EXPECT_EQ(std::string(h.p.tags, static_cast<std::size_t>(h.p.nwords)), tags);
  EXPECT_EQ('G', s[4]->prevtag);
  EXPECT_EQ("w1 w2 w3 w4 w5", ChainTexts(&s.q));
  // A flat chain: no record, frames included, keeps member words or a main word after the pass.
  for (int n = 0; n <= 6; ++n) {
    EXPECT_EQ(nullptr, s[n]->members.head) << n;
    EXPECT_EQ(nullptr, s[n]->mainword) << n;
  }
  // The closing frame is still the chain's tail.
  EXPECT_EQ(static_cast<in_word*>(s.q.tail), s[6]);
}

TEST(FeaturePass, DeletesByTheFirstTableAndFreesTheRecord) {
  // Rule 7 of the first table: "XdBV" -> " DU" when X has a person and a
  // translation; X is gone when the pass returns.
  Sentence s("XdBV");
  s[1]->person = 3;
  SetTran(s[1], "have");
  Harness h(s);
  RunFeaturePass(&h.p);
  // X, w1, is deleted; the remaining records keep their order.
  EXPECT_EQ("w2 w3 w4", ChainTexts(&s.q));
  // nwords counts both frames, so three words give 5.
  EXPECT_EQ(5, h.p.nwords);
}

TEST(FeaturePass, EmptySentencesAndParsersWithoutTags) {
  Sentence s("");
  Harness h(s);
  // An empty sentence, a null parser and a parser never given tag buffers all return 0 without
  // changing anything.
  EXPECT_EQ(0, RunFeaturePass(&h.p));
  EXPECT_EQ("**", ChainTags(&s.q));
  EXPECT_EQ(0, RunFeaturePass(nullptr));
  CChunkParser bare;
  EXPECT_EQ(0, RunFeaturePass(&bare));
}

TEST(FeaturePass, LongSentenceStaysWithinTheArrays) {
  // 600 words overflow the word array.
  Sentence s(std::string(600, 'N'));
  Harness h(s);
  RunFeaturePass(&h.p);
  // The word count stops at kMaxSentenceWords, and the entry after the last word is null.
  EXPECT_EQ(kMaxSentenceWords, h.p.nwords);
  EXPECT_EQ(nullptr, h.p.words[kMaxSentenceWords]);
  int n = 0;
  for (QUE* e = s.q.head; e != nullptr; e = e->next) ++n;
  // The chain still holds all 602 records, the 600 words and the two frames.
  EXPECT_EQ(602, n);
}

// Random sentences over the tags the tables use, with random features: the
// pass must keep within its arrays and fields, and leave a flat chain of the
// sentence's own records (words are moved or deleted, never added).
TEST(FeaturePass, RandomSentencesLeaveAFlatChainOfTheirOwnRecords) {
  // Tags the tables use, including bytes above 0x7F; the same string supplies random previous
  // tags.
  const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabdefgijlmnprsvwxy,;:(-=^|'\"\x81\x83\x89\x8B\x8F\xA3";
  // A fixed seed makes every run see the same 300 sentences, so a failure can be repeated.
  unsigned seed = 12345;
  const auto next = [&seed]() {
    // A linear congruential step, with the same constants as the C library's sample rand.
    seed = seed * 1103515245u + 12345u;
    // Keeps 24 bits and drops the low 8, which repeat with a short period in this kind of
    // generator.
    return (seed >> 8) & 0xFFFFFFu;
  };
  for (int round = 0; round < 300; ++round) {
    std::string tags;
    // Sentences of 0 to 39 words, so the empty case is among them.
    const int n = static_cast<int>(next() % 40);
    for (int k = 0; k < n; ++k) tags.push_back(alphabet[next() % alphabet.size()]);
    Sentence s(tags);
    for (int k = 1; k <= n; ++k) {
      in_word* w = s[k];
      // ANDing three draws sets each bit with a chance of about one in eight, so features stay
      // sparse. All 11 words of egram are filled.
      for (int g = 0; g < 11; ++g) w->egram.w[g] = next() & next() & next();
      w->sem = next() & next();
      w->prevtag = static_cast<unsigned char>(alphabet[next() % alphabet.size()]);
      w->number = static_cast<unsigned char>(next() % 3);
      w->tense = static_cast<unsigned char>(next() % 3);
      w->person = static_cast<unsigned char>(next() % 4);
      w->feat_m = static_cast<unsigned char>(next() & 0x1F);
      // One word in four gets a translation.
      if (next() % 4 == 0) SetTran(w, "text");
      // One word in eight gets a pretext of full length, which exercises the bounded writes.
      if (next() % 8 == 0) std::memset(w->pretext, 'p', kWordPretextSize - 1);
    }
    // Records of the sentence before the pass. Every chain record afterwards must be one of them
    // and must appear once.
    std::set<const in_word*> own(s.recs.begin(), s.recs.end());
    Harness h(s, next() % 2 == 0 ? '?' : '.');
    RunFeaturePass(&h.p);
    std::set<const in_word*> seen;
    for (const QUE* e = s.q.head; e != nullptr; e = e->next) {
      const in_word* w = static_cast<const in_word*>(e);
      ASSERT_TRUE(own.count(w) == 1) << "round " << round;
      ASSERT_TRUE(seen.insert(w).second) << "round " << round;
      // A flat chain: no record keeps member words.
      EXPECT_EQ(nullptr, w->members.head);
      EXPECT_LT(std::strlen(w->pretext), kWordPretextSize);
    }
    // Both frames must stay at the ends of the chain.
    EXPECT_EQ(s[0], static_cast<in_word*>(s.q.head));
    EXPECT_EQ(s[n + 1], static_cast<in_word*>(s.q.tail));
  }
}

}  // namespace
