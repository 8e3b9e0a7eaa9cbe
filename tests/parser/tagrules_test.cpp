#include "parser/tagrules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "loaded_form.h"
#include "lexicon/engine_core.h"
#include "lexicon/word.h"
#include "parser/grouping.h"
#include "sentence_fixture.h"
#include "table_anchor.h"

extern const unsigned char parser_tables_tag1_rules[];
extern const std::size_t parser_tables_tag1_rules_size;
extern const unsigned char parser_tables_tag2_rules[];
extern const std::size_t parser_tables_tag2_rules_size;
extern const unsigned char parser_tables_tag3_rules[];
extern const std::size_t parser_tables_tag3_rules_size;
extern const unsigned char parser_tables_question_rules[];
extern const std::size_t parser_tables_question_rules_size;

namespace {

using parser_testing::SourceFile;

// ---------------------------------------------------------------------------
// Tables.

std::string Embedded(int n) {
  const unsigned char* data[4] = {parser_tables_tag1_rules, parser_tables_tag2_rules,
                                  parser_tables_tag3_rules, parser_tables_question_rules};
  const std::size_t size[4] = {parser_tables_tag1_rules_size, parser_tables_tag2_rules_size,
                               parser_tables_tag3_rules_size, parser_tables_question_rules_size};
  return std::string(reinterpret_cast<const char*>(data[n - 1]), size[n - 1]);
}

// The file as the printer writes it: a character that the notation writes as
// itself but the file escapes (the table prints one 'l' as \x6C) comes back
// as itself.  Returns the text and counts the escapes it undid.
std::string Canonical(const std::string& file, int* undone) {
  std::string out;
  for (std::size_t k = 0; k < file.size(); ++k) {
    if (file.compare(k, 2, "\\x") == 0 && k + 3 < file.size()) {
      const int v = std::stoi(file.substr(k + 2, 2), nullptr, 16);
      if (v >= 0x20 && v < 0x7F && std::strchr("|\\`\"", v) == nullptr) {
        out.push_back(static_cast<char>(v));
        ++*undone;
        k += 3;
        continue;
      }
    }
    out.push_back(file[k]);
  }
  return out;
}

std::string Print(const PatternRule* r) {
  std::string out;
  for (int k = 0; r[k].pattern != nullptr; ++k) {
    out += "| " + std::to_string(k + 1) + " | " + EncodeTableText(r[k].pattern) + " | " +
           (r[k].result != nullptr ? EncodeTableText(r[k].result) : std::string("NULL")) + " | " +
           std::to_string(r[k].action) + " |\n";
  }
  return out;
}

TEST(TagRuleTables, LoadAndPrintBackByteForByte) {
  ASSERT_EQ(TagRuleStatus(), 0);
  const struct {
    int n;
    const char* file;
    std::size_t rules;
    int escapes;  // plain characters the file writes escaped
  } tables[] = {{1, "tag1.rules", 139, 0},
                {2, "tag2.rules", 181, 1},
                {3, "tag3.rules", 111, 0},
                {4, "question.rules", 0, 0}};
  for (const auto& t : tables) {
    const std::string file = SourceFile(t.file);
    EXPECT_EQ(file, Embedded(t.n)) << t.file << ": the embedded table differs from its file";
    const PatternTable& table = t.n == 4 ? QuestionRuleTable() : TagRuleTable(t.n);
    EXPECT_EQ(table.Count(), t.rules) << t.file;
    int undone = 0;
    const std::string canonical = Canonical(file, &undone);
    EXPECT_EQ(undone, t.escapes) << t.file;
    EXPECT_EQ(Print(table.Rules()), canonical) << t.file;
    std::string rows;
    for (const TableRow& row : table.Rows()) rows += WriteTableRow(row) + "\n";
    EXPECT_EQ(rows, canonical) << t.file;
    ExpectSameLoadedForm(table, file, t.file);
  }
  EXPECT_EQ(TagRuleTable(0).Count(), 0u);
  EXPECT_EQ(TagRuleTable(4).Count(), 0u);
}

TEST(TagRuleTables, AnchorRows) {
  const struct {
    int table, rule;
    const char* pattern;
    const char* result;  // null: NULL
    int action;
  } anchors[] = {
      {1, 1, "\"NV\"", "\"NN", 0},
      {1, 5, "[XPp]`those`P", ". ", 0},
      {1, 31, "`i`[VF]", nullptr, 24},
      {1, 58, "[NRS]X", nullptr, 66},
      {1, 73, "[^:TOPp]<DdfA\x8E" "E>G", nullptr, 2},
      {1, 139, "P[\x87VXYU*]", "\x8F", 0},
      {2, 1, "\x88", "V", 16},
      {2, 43, "sl", "L", 0},
      {2, 95, "[|*]ZN<PR>[|*]", nullptr, 42},
      {2, 181, "Y[MSN?#]<B>V", nullptr, 66},
      {3, 1, "N`of`\x89", nullptr, 3},
      {3, 60, "V<M>`most`[,*]", "@$D", 0},
      {3, 111, "Q<OA>N", nullptr, 55},
  };
  for (const auto& a : anchors) {
    const PatternRule& r = TagRules(a.table)[a.rule - 1];
    const std::string where = std::to_string(a.table) + "." + std::to_string(a.rule);
    ASSERT_NE(r.pattern, nullptr) << where;
    EXPECT_STREQ(r.pattern, a.pattern) << where;
    if (a.result == nullptr)
      EXPECT_EQ(r.result, nullptr) << where;
    else
      EXPECT_STREQ(r.result, a.result) << where;
    EXPECT_EQ(r.action, a.action) << where;
  }
  EXPECT_EQ(QuestionRuleTable().Rules()[0].pattern, nullptr);
}

// Every rule as loaded, against the count and digest of the documented
// tables (table_anchor.h).
TEST(TagRuleTables, RowsAsDocumented) {
  const struct {
    int table;
    std::size_t rules;
    const char* sha256;
  } anchors[] = {
      {1, 139, "82266872eefbf9e20649a9523fc650fc480f8e6d0ec7c6eff5f59b561176cba0"},
      {2, 181, "58f5f5fd20fdb5254c17880c4d562f4c4014cbe427893c72bc4879b6b171c3a2"},
      {3, 111, "d65110a6adb28c87096b172dac99b30f62dd036e4f469367b9bcd5c41275b31a"},
  };
  for (const auto& a : anchors) {
    const table_anchor::Rows rows = table_anchor::PatternRows(TagRules(a.table));
    EXPECT_EQ(rows.count(), a.rules) << a.table;
    EXPECT_EQ(rows.sha256(), a.sha256) << a.table;
  }
}

// ---------------------------------------------------------------------------
// Sentences of hand-made records.

// The tag pass of the English parser over the parser chain that the tests
// link (the English parser's own table of virtual functions lives with the
// sentence rules).
class TagParser : public CChunkParser {
 public:
  int questions = 0;
  std::string questionTags;  // the tag string the question rules saw
  short RunQuestionRules() override {
    ++questions;
    questionTags.assign(tags, static_cast<std::size_t>(nwords));
    return RunQuestionPass(this, QuestionRuleTable().Rules());
  }
  short RunTagRules() override {
    const PatternRule* const t[3] = {TagRules(1), TagRules(2), TagRules(3)};
    return RunTagPasses(this, t);
  }
};

struct TagEngine : CEngineCore {
  TagEngine() { initque(&queues[0]); }
  ~TagEngine() override { clrque(&queues[0]); }
};

in_word* NewTagWord(unsigned char tag, const char* text) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->kind = 'W';
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  w->len = static_cast<short>(std::strlen(w->text));
  return w;
}

struct W {
  unsigned char tag;
  const char* text;
};

// A sentence queue between the '*' frames, the parser opened on it and its
// word array built.  s[n] is record n in sentence order (0 the frame).
struct TagSentence {
  TagEngine engine;
  TagParser parser;
  std::vector<in_word*> recs;

  explicit TagSentence(std::initializer_list<W> words) {
    Add('*', "*")->dlm = '*';
    for (const W& w : words) Add(w.tag, w.text);
    Add('*', "*")->dlm = '*';
    parser.OpenParser(&engine);
    parser.RebuildTags();
  }
  // One record per tag; the text is the tag itself.
  explicit TagSentence(const std::string& tags) {
    Add('*', "*")->dlm = '*';
    for (char c : tags) Add(static_cast<unsigned char>(c), std::string(1, c).c_str());
    Add('*', "*")->dlm = '*';
    parser.OpenParser(&engine);
    parser.RebuildTags();
  }
  in_word* Add(unsigned char tag, const char* text) {
    in_word* w = NewTagWord(tag, text);
    enque(&engine.queues[0], w);
    recs.push_back(w);
    return w;
  }
  in_word* operator[](int n) const { return recs[n]; }
  QueHead* que() { return &engine.queues[0]; }

  // Runs rule `rule` of tag table `table` alone, with that table's actions.
  void Run(int table, int rule) {
    const PatternRule one[2] = {TagRules(table)[rule - 1], PatternRule{nullptr, nullptr, 0}};
    RunTagTable(&parser, table, one);
  }

  std::string Chain() const {
    std::string out;
    for (const QUE* e = engine.queues[0].head; e != nullptr; e = e->next)
      out.push_back(static_cast<char>(static_cast<const in_word*>(e)->type));
    return out;
  }
  // Texts of the chain, separated by blanks.
  std::string Texts() const {
    std::string out;
    for (const QUE* e = engine.queues[0].head; e != nullptr; e = e->next) {
      if (!out.empty()) out += ' ';
      out += static_cast<const in_word*>(e)->text;
    }
    return out;
  }
  std::string Tags() const { return std::string(parser.tags, static_cast<std::size_t>(parser.nwords)); }
};

void SetTagTranText(in_word* w, const char* s) {
  WordFieldCopy(w->tranbuf, s);
  w->tran = w->tranbuf;
}

// ---------------------------------------------------------------------------
// The pass as a whole.

TEST(RunTagPasses, QuestionRulesRunOnTheGroupedSentenceOnlyAfterAQuestionMark) {
  const struct {
    short endch;
    int questions;
  } cases[] = {{'?', 1}, {'.', 0}, {'!', 0}, {'\n', 0}, {0, 0}};
  for (const auto& c : cases) {
    TagSentence s("TANV");  // the big dog barks
    s.parser.endch = c.endch;
    EXPECT_EQ(s.parser.RunTagRules(), 1);
    EXPECT_EQ(s.parser.questions, c.questions) << c.endch;
    // Between the first and the second table the word array holds the heads.
    if (c.questions != 0) {
      EXPECT_EQ(s.parser.questionTags, "*NV*");
    }
  }
}

TEST(RunTagPasses, LeavesTheChainFlatAndInSentenceOrder) {
  TagSentence s({{'T', "the"}, {'A', "big"}, {'N', "dog"}, {'V', "barks"}, {',', ","},
              {'T', "the"}, {'N', "cat"}, {'V', "sleeps"}});
  const std::vector<in_word*> before = s.recs;
  s.parser.endch = '.';
  ASSERT_EQ(s.parser.RunTagRules(), 1);
  const QUE* e = s.que()->head;
  for (in_word* w : before) {
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<const in_word*>(e), w) << w->text;
    EXPECT_EQ(w->members.head, nullptr) << w->text;
    EXPECT_EQ(w->mainword, nullptr) << w->text;
    EXPECT_EQ(w->segtag, 0) << w->text;
    e = e->next;
  }
  EXPECT_EQ(e, nullptr);
  EXPECT_EQ(static_cast<in_word*>(s.que()->tail), before.back());
  EXPECT_EQ(s.parser.nwords, static_cast<short>(before.size()));
  EXPECT_EQ(s.Tags(), s.Chain());
}

TEST(RunTagPasses, AnUnopenedParserIsLeftAlone) {
  TagParser p;
  EXPECT_EQ(p.RunTagRules(), 1);
  EXPECT_EQ(p.nwords, 0);
  EXPECT_EQ(RunTagPasses(nullptr, nullptr), 1);
}

TEST(RunTagPasses, ASentenceOfMoreThan512RecordsKeepsItsTail) {
  // 600 nouns between the frames; only the first 512 records enter the arrays.
  TagSentence s("");
  in_word* close = s.recs.back();
  QueHead* q = s.que();
  // Take the closing frame off, add the words, put it back.
  QUE* pred = q->head;
  pred->next = nullptr;
  q->tail = pred;
  for (int k = 0; k < 600; ++k) enque(q, NewTagWord('N', "dogs"));
  enque(q, close);
  s.parser.RebuildTags();
  ASSERT_EQ(s.parser.nwords, 512);
  s.parser.endch = '?';
  EXPECT_EQ(s.parser.RunTagRules(), 1);
  EXPECT_LE(s.parser.nwords, 512);
  EXPECT_EQ(s.parser.words[s.parser.nwords], nullptr);
  EXPECT_EQ(s.parser.tags[s.parser.nwords], '\0');
  int n = 0;
  for (const QUE* e = q->head; e != nullptr; e = e->next) ++n;
  EXPECT_EQ(n, 602);
  EXPECT_EQ(static_cast<in_word*>(q->tail), close);
}

TEST(RunTagTable, ResultsAndRebuilds) {
  // Rule 5 of the first table deletes "those" after a verb; the rule's
  // rebuild frees it.
  TagSentence s({{'X', "see"}, {'T', "those"}, {'P', "in"}});
  s.Run(1, 5);
  EXPECT_EQ(s.Chain(), "*XP*");
  EXPECT_EQ(s.Tags(), "*XP*");
  EXPECT_EQ(s.parser.nwords, 4);
  EXPECT_EQ(s.parser.modified, 0);
}

// The rules after an action see the tags it gave: the start matrix reads
// the words it retagged again.
TEST(RunTagTable, RulesAfterAnActionSeeTheTagsItGave) {
  // The previous tag comes back (and the array is rebuilt); then N -> X.
  const PatternRule& back = TagRules(3)[53];
  const std::string text =
      "| 1 | " + EncodeTableText(back.pattern) + " | " +
      (back.result != nullptr ? EncodeTableText(back.result) : std::string("NULL")) + " | " +
      std::to_string(back.action) + " |\n| 2 | " + EncodeTableText("N") + " | " + EncodeTableText("X") + " | 0 |\n";
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  ASSERT_NE(nullptr, StartsOf(table.Rules()));
  TagSentence s("WVW");
  for (in_word* w : s.recs) w->prevtag = 'N';
  RunTagTable(&s.parser, 3, table.Rules());
  EXPECT_EQ(s.Chain(), "*XVX*");
}

// An action that only retags brings just its words up to date, and only on
// an array as the last rebuild left it: a result applied since then is
// brought up to date by a whole rebuild.
TEST(RunTagTable, AResultBetweenTwoActionsIsRebuiltInFull) {
  // Rules 1 and 3 capitalize names (action 42, which asks for a rebuild);
  // rule 2 makes a noun of a noun-or-verb, which must then shed its verbal
  // features at the rebuild of rule 3's action.
  const PatternRule& names = TagRules(1)[36];
  ASSERT_EQ(names.action, 42);
  const std::string row = EncodeTableText(names.pattern) + " | NULL | 42 |\n";
  const std::string text = "| 1 | " + row + "| 2 | " + EncodeTableText("Z") + " | " + EncodeTableText("N") +
                           " | 0 |\n| 3 | " + row;
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  TagSentence s({{'N', "paris"}, {'Z', "cats"}});
  GramSet(s[1]->egram, 8, 24);
  GramSet(s[2]->egram, 6, 6);
  RunTagTable(&s.parser, 1, table.Rules());
  EXPECT_STREQ(s[1]->text, "Paris");
  EXPECT_EQ(s.Tags(), "*NN*");
  EXPECT_EQ(s[2]->prevtag, 'Z');
  EXPECT_FALSE(GramBit(s[2]->egram, 6, 6));
}

// A previous tag an action sets is read by the rebuild's per-record hook:
// on a sentence as its last rebuild left it, the rebuild of the retagged
// words alone brings that word up to date too (a 'G' word after 'V' takes
// its own tag as its previous one).
TEST(RunTagTable, APreviousTagAnActionSetsIsBroughtUpToDate) {
  const std::string text = "| 1 | " + EncodeTableText("XG") + " | NULL | 23 |\n";
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  for (const bool fresh : {false, true}) {
    TagSentence s({{'X', "he"}, {'G', "going"}});
    GramSet(s[1]->egram, 1, 7);
    RunTagTable(&s.parser, 1, table.Rules(), fresh);
    EXPECT_EQ(s[2]->prevtag, 'G') << fresh;
  }
}

// ---------------------------------------------------------------------------
// Actions of the first table.

TEST(Table1Actions, PersonOfTheWordAfterIAndTheScanResumesAtIt) {
  // "i" tagged X, then "i" tagged V, then a verb: the second match starts at
  // the second word, so the third word is reached too.
  TagSentence s({{'X', "i"}, {'V', "i"}, {'V', "go"}});
  for (int n = 1; n <= 3; ++n) {
    s[n]->person = 3;
    s[n]->number = 1;
  }
  s.Run(1, 31);
  EXPECT_EQ(s[1]->person, 3);
  EXPECT_EQ(s[2]->person, 1);
  EXPECT_EQ(s[2]->number, 0);
  EXPECT_EQ(s[3]->person, 1);
  EXPECT_EQ(s[3]->number, 0);
}

TEST(Table1Actions, VerbAfterAnAdverbTakesTheSubjectsPersonAndPlural) {
  // Rule 51 ("soldiers never die"): the person of the subject, and its
  // plural; a singular subject leaves the verb's number as it was.
  const struct {
    unsigned char person;
    unsigned char number;
    unsigned char verbnumber;
    unsigned char wantperson;
    unsigned char wantnumber;
  } cases[] = {
      {3, 1, 0, 3, 1}, {3, 0, 0, 3, 0}, {3, 0, 1, 3, 1}, {1, 1, 0, 1, 1}, {2, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TagSentence s({{'N', "soldiers"}, {'D', "never"}, {'V', "die"}});
    s[1]->person = c.person;
    s[1]->number = c.number;
    s[3]->number = c.verbnumber;
    s.Run(1, 51);
    EXPECT_EQ(s[3]->person, c.wantperson) << int(c.person) << int(c.number);
    EXPECT_EQ(s[3]->number, c.wantnumber) << int(c.person) << int(c.number);
  }
}

TEST(Table1Actions, AgreementOfBeAndHave) {
  const struct {
    int rule;
    unsigned char ftag;
    const char* ftext;
    unsigned char number;
    const char* ltext;
    unsigned char ltag;
    const char* want;
  } cases[] = {
      {58, 'N', "dog", 0, "are", 'X', "is"},
      {58, 'S', "it", 0, "ARE", 'X', "is"},  // texts ignore case
      {58, 'R', "who", 1, "are", 'X', "sind"},
      {58, 'N', "dog", 0, "were", 'X', "sind"},
      {57, 'N', "dogs", 1, "is", 'X', "are"},
      {57, 'N', "dog", 0, "is", 'X', "sind"},
      {49, 'N', "dog", 0, "are", 'X', "is"},
      {49, 'R', "you", 0, "are", 'X', "sind"},  // "you" is never "is"
      {58, 'R', "You", 0, "are", 'X', "sind"},
      {55, 'N', "dog", 0, "have", 'Y', "has"},
      {55, 'N', "dogs", 1, "has", 'Y', "have"},
      {55, 'N', "dogs", 1, "have", 'Y', "sind"},
      {55, 'R', "I", 0, "have", 'Y', "sind"},  // never after "i"
  };
  for (const auto& c : cases) {
    TagSentence s({{c.ftag, c.ftext}, {c.ltag, c.ltext}});
    s[1]->number = c.number;
    SetTagTranText(s[2], "sind");
    s.Run(1, c.rule);
    EXPECT_STREQ(s[2]->tran, c.want) << c.rule << " " << c.ftext << " " << c.ltext;
  }
}

// "a" before a plural noun becomes "the"; before a noun of number 2 (one
// word for both) or a possessive it stays.
TEST(Table1Actions, IndefiniteArticleBeforeAPlural) {
  const struct {
    const char* noun;
    unsigned char number;
    const char* want;
  } cases[] = {
      {"dogs", 1, "the"}, {"dog", 0, "a"}, {"sheep", 2, "a"}, {"moment's", 1, "a"}, {"MOMENT'S", 1, "a"},
  };
  for (const auto& c : cases) {
    TagSentence s({{'T', "a"}, {'N', c.noun}});
    s[2]->number = c.number;
    SetTagTranText(s[1], "a");
    s.Run(1, 109);
    EXPECT_STREQ(s[1]->tran, c.want) << c.noun;
  }
  // A name whose "'s" the sentence rules split off: the "'s" is a word of
  // its own with no text, its translation "'s".
  TagSentence s({{'T', "a"}, {'N', "Zorg"}, {'X', ""}});
  s[2]->number = 1;
  SetTagTranText(s[1], "a");
  SetTagTranText(s[3], "'s");
  s.Run(1, 109);
  EXPECT_STREQ(s[1]->tran, "a");
}

TEST(Table1Actions, TranslationTextsStayInsideTheirBuffer) {
  // `tran` pointing near the end of the record's own buffer: the text is cut.
  TagSentence s({{'N', "dog"}, {'X', "are"}});
  in_word* are = s[2];
  are->tran = are->tranbuf + kWordTranSize - 2;
  are->tran[0] = 'x';
  are->tran[1] = '\0';
  s.Run(1, 58);
  EXPECT_EQ(are->tran, are->tranbuf + kWordTranSize - 2);
  EXPECT_STREQ(are->tran, "i");

  // `tran` pointing at a buffer of unknown size: the text goes to the
  // record's own buffer instead.
  TagSentence t({{'N', "dog"}, {'X', "are"}});
  char foreign[2] = "x";
  t[2]->tran = foreign;
  t.Run(1, 58);
  EXPECT_EQ(t[2]->tran, t[2]->tranbuf);
  EXPECT_STREQ(t[2]->tran, "is");
  EXPECT_STREQ(foreign, "x");
}

TEST(Table1Actions, DeletionsAndExchanges) {
  // Action 9: the modal becomes 'U' and the particle after it goes.
  TagSentence a("YBV");
  a.Run(1, 15);
  EXPECT_EQ(a.Chain(), "*UV*");
  EXPECT_EQ(a.Tags(), "*UV*");

  // Action 51: "to" before a verb group goes.
  TagSentence b({{'B', "to"}, {'X', "be"}, {'V', "done"}});
  b.Run(1, 46);
  EXPECT_EQ(b.Texts(), "* be done *");

  // Action 26: at the start of a clause, a form of "be" without a person
  // before a pronoun: the participle becomes a verb and changes places with
  // the pronoun.
  TagSentence c({{'Y', "is"}, {'M', "he"}, {'E', "gone"}});
  c.Run(1, 85);
  EXPECT_EQ(c.Texts(), "* is gone he *");
  EXPECT_EQ(c.Chain(), "*YVM*");
  EXPECT_EQ(c[3]->prevtag, 'E');
  EXPECT_TRUE(GramBit(c[3]->egram, 6, 10));

  TagSentence d({{'Y', "is"}, {'M', "he"}, {'E', "gone"}});
  d[1]->person = 3;
  d.Run(1, 85);
  EXPECT_EQ(d.Texts(), "* is he gone *");
}

TEST(Table1Actions, TheFirstGerundOfTheMatch) {
  // Action 2 (rule 73): an adjective when the word says so and more follows,
  // a noun unless the word forbids it.
  const struct {
    const char* name;
    int g, b;  // bit of the 'G' word (g < 0: none)
    unsigned char after;
    unsigned char want;
  } cases[] = {
      {"E8.8 before a verb", 8, 8, 'V', 'A'},
      {"E8.8 at the end", 8, 8, 0, 'N'},
      {"E7.30", 7, 30, 'V', 'G'},
      {"plain", -1, 0, 'V', 'N'},
  };
  for (const auto& c : cases) {
    TagSentence s(c.after != 0 ? std::string("TG") + static_cast<char>(c.after) : std::string("TG"));
    if (c.g >= 0) GramSet(s[2]->egram, c.g, c.b);
    s.Run(1, 73);
    EXPECT_EQ(s[2]->type, c.want) << c.name;
    EXPECT_EQ(s.Tags()[2], static_cast<char>(c.want)) << c.name;
  }
}

TEST(Table1Actions, ParticipleAfterAConjunction) {
  // Action 33 (rule 96): the first 'E' after F.
  TagSentence a("JEV");
  a.Run(1, 96);
  EXPECT_EQ(a[2]->type, 'e');
  EXPECT_EQ(a[2]->feat_tf, 1);
  EXPECT_EQ(a[2]->feat_v, 1);
  EXPECT_EQ(a[2]->feat_h, 1);

  TagSentence b("JEV");
  GramSet(b[2]->egram, 8, 1);
  b.Run(1, 96);
  EXPECT_EQ(b[2]->type, 'V');
  EXPECT_EQ(b[2]->tense, 0);
  EXPECT_EQ(b[2]->feat_m, 1);
  EXPECT_EQ(b[2]->person, 3);
}

TEST(Table1Actions, ProperNamesGetACapital) {
  TagSentence s({{'N', "paris"}, {'V', "is"}, {'N', "big"}});
  GramSet(s[1]->egram, 8, 24);
  s.Run(1, 37);
  EXPECT_STREQ(s[1]->text, "Paris");
  EXPECT_STREQ(s[3]->text, "big");

  // A person (E1.10) likewise; the text the source wrote is kept beside.
  TagSentence p({{'N', "man"}, {'V', "is"}, {'A', "here"}});
  GramSet(p[1]->egram, 1, 10);
  p.Run(1, 37);
  EXPECT_STREQ(p[1]->text, "Man");
  char source[kWordTextSize];
  SourceText(p[1], source);
  EXPECT_STREQ(source, "man");
}

TEST(Table1Actions, DelimiterMarks) {
  // Action 1 (rule 2): commas around an apposition.
  TagSentence s(",N,T");
  GramSet(s[2]->egram, 4, 10);
  GramSet(s[2]->egram, 3, 19);
  s.Run(1, 2);
  EXPECT_EQ(s[1]->dlm, '=');
  EXPECT_EQ(s[3]->dlm, '=');

  TagSentence t(",N,T");
  GramSet(t[2]->egram, 4, 10);
  t.Run(1, 2);
  EXPECT_EQ(t[1]->dlm, 0);
  EXPECT_EQ(t[3]->dlm, 0);
}

// ---------------------------------------------------------------------------
// Actions of the second table (run here over plain records; a record with a
// main word stands for a head).

TEST(Table2Actions, TheRuleEndsAfterItsFirstMatch) {
  TagSentence s("jVZjVZ");
  s.Run(2, 10);  // action 38
  EXPECT_EQ(s.Chain(), "*jVNjVZ*");
}

TEST(Table2Actions, AScanCanResumeInsideTheLastMatch) {
  // Action 32 (rule 178) applies and resumes at the match's last word but one,
  // so both commas of a list of adjectives become conjunctions.
  TagSentence s("A,A,N");
  s.Run(2, 178);
  EXPECT_EQ(s.Chain(), "*A&A&N*");
}

TEST(Table2Actions, MovesAndExchanges) {
  // Action 19 (rule 125): the words between the verb form and the verb move
  // in front of the verb form, which becomes 'U' when it is an auxiliary.
  TagSentence a("kxNPV");
  GramSet(a[2]->egram, 8, 15);
  a.Run(2, 125);
  EXPECT_EQ(a.Chain(), "*kNPUV*");
  EXPECT_EQ(a.parser.nwords, 7);

  // Action 30 (rule 129): the word after a noun head changes places with it.
  TagSentence b("N\xAC");
  b[1]->savedtag = 'T';
  b.Run(2, 129);
  EXPECT_EQ(b.Chain(), "*\x99N*");

  TagSentence c("N\xAC");
  in_word main = {};
  main.prevtag = 'G';
  c[1]->mainword = &main;
  c.Run(2, 129);
  EXPECT_EQ(c.Chain(), "*NM*");
  c[1]->mainword = nullptr;

  // Action 65 (rule 179): the participle after "get" and its object
  // becomes a verb in front of "get".
  TagSentence d({{'N', "he"}, {'V', "get"}, {'M', "it"}, {'E', "done"}});
  d.Run(2, 179);
  EXPECT_EQ(d.Texts(), "* he done get it *");
  EXPECT_EQ(d.Chain(), "*NVVM*");
  EXPECT_EQ(d[4]->tense, 1);
  EXPECT_EQ(d[4]->feat_tf, 1);
}

TEST(Table2Actions, VerbForms) {
  // Action 58 (rule 5): the second participle becomes 0x87 before a comma
  // or conjunction, else a verb.
  TagSentence a("\x88,EC");
  a[1]->number = 1;
  a[1]->tense = 2;
  a.Run(2, 5);
  EXPECT_EQ(a.Chain(), "*V,\x87" "C*");
  EXPECT_EQ(a[3]->number, 1);
  EXPECT_EQ(a[3]->tense, 2);
  EXPECT_TRUE(GramBit(a[1]->egram, 6, 9));
  EXPECT_TRUE(GramBit(a[3]->egram, 6, 9));

  TagSentence b("\x88,EN");
  b.Run(2, 5);
  EXPECT_EQ(b.Chain(), "*V,VN*");

  // Action 17 (rule 15): a lone 0x87 word.
  TagSentence c("\x87");
  c.Run(2, 15);
  EXPECT_EQ(c[1]->type, 'V');
  EXPECT_TRUE(GramBit(c[1]->egram, 6, 9));

  TagSentence d("\x87");
  GramSet(d[1]->egram, 8, 22);
  d[1]->person = 3;
  d[1]->feat_m = 4;
  d.Run(2, 15);
  EXPECT_EQ(d[1]->type, 'v');
  EXPECT_EQ(d[1]->feat_tf, 1);
  EXPECT_EQ(d[1]->number, 1);
  EXPECT_EQ(d[1]->feat_m, 0);
  EXPECT_TRUE(GramBit(d[1]->egram, 6, 9));
}

TEST(Table2Actions, NounOrVerbByAgreement) {
  // Action 44 (rule 91): the 'Z' word is a noun when the noun phrase before
  // it agrees with it in number.
  const struct {
    unsigned char mainNumber;
    bool hasMain;
    unsigned char want;
  } cases[] = {{1, true, 'N'}, {0, true, 'V'}, {1, false, 'V'}};
  for (const auto& c : cases) {
    TagSentence s(";NZ");
    in_word main = {};
    main.number = c.mainNumber;
    if (c.hasMain) s[2]->mainword = &main;
    s[3]->number = 1;
    s.Run(2, 91);
    EXPECT_EQ(s[3]->type, c.want) << int(c.mainNumber) << c.hasMain;
    s[2]->mainword = nullptr;
  }
}

TEST(Table2Actions, ConjunctionsInsideACoordination) {
  // Action 61 (rule 164): after ')' the scan starts two words on; a comma
  // between nouns becomes '&', one marked '=' does not.
  TagSentence s("),N,NAE");
  s.Run(2, 164);
  EXPECT_EQ(s.Chain(), "*),N&NAE*");

  TagSentence t("),N,NAE");
  t[4]->dlm = '=';
  t.Run(2, 164);
  EXPECT_EQ(t.Chain(), "*),N,NAE*");
}

// ---------------------------------------------------------------------------
// Actions of the third table.

// E9 code and E10 value of a word.
void SetCodes(in_word* w, unsigned e9, unsigned e10) {
  GramSetField(w->egram, 9, 15, 22, e9);
  GramSetField(w->egram, 10, 2, 6, e10);
}

TEST(Table3Actions, PrepositionChoice) {
  const struct {
    const char* name;
    unsigned fcode, lcode, value;
    int g, b;                 // the choosing bit of F (g < 0: none)
    unsigned char lprev, lmark;
    unsigned char sense, featc, mark;
    const char* tran;
  } cases[] = {
      {"E9.29 value 2", 0xA3, 0xA3, 2, 9, 29, 0, 0, 0x90, 2, 'P', "from"},
      {"E9.29 value 5", 0xA5, 0xA5, 5, 9, 29, 0, 0, 0x90, 2, 'P', "with the help of"},
      {"E9.30 value 3 has no text", 0xA3, 0xA3, 3, 9, 30, 0, 0, 0x84, 4, 'P', ""},
      {"E9.31 value 3", 0xA3, 0xA3, 3, 9, 31, 0, 0, 0x82, 8, 'P', "hinten"},
      {"E10.0 after B", 0xA0, 0, 1, 10, 0, 'B', 0, 0x92, 16, 'P', "with"},
      {"E10.1 value 4", 0xA9, 0xA9, 4, 10, 1, 0, 0, 0x8F, 32, 'P', "aut"},
      {"E10.1 value 0", 0xA9, 0xA9, 0, 10, 1, 0, 0, 0x8F, 32, 'P', ""},
      {"no choosing bit", 0xA3, 0xA3, 2, -1, 0, 0, 0, 0, 0, 0, "auf"},
      {"codes differ", 0xA3, 0xA4, 2, 9, 29, 0, 0, 0, 0, 0, "auf"},
      {"code A0 without B", 0xA0, 0xA0, 2, 9, 29, 0, 0, 0, 0, 0, "auf"},
      {"code AA", 0xAA, 0xAA, 2, 9, 29, 0, 0, 0, 0, 0, "auf"},
      {"combination word", 0xA3, 0xA3, 2, 9, 29, 0, 'w', 0, 0, 'w', "auf"},
  };
  for (const auto& c : cases) {
    TagSentence s({{'N', "house"}, {'P', "in"}});
    in_word* f = s[1];
    in_word* l = s[2];
    SetCodes(f, c.fcode, c.value);
    GramSetField(l->egram, 9, 15, 22, c.lcode);
    if (c.g >= 0) GramSet(f->egram, c.g, c.b);
    l->prevtag = c.lprev;
    l->mark = c.lmark;
    SetTagTranText(l, "auf");
    s.Run(3, 71);
    EXPECT_EQ(f->sense, c.sense) << c.name;
    EXPECT_EQ(l->feat_c, c.featc) << c.name;
    EXPECT_EQ(l->mark, c.mark) << c.name;
    EXPECT_STREQ(l->tran, c.tran) << c.name;
    EXPECT_EQ(l->feat_tf, c.mark == 'P' ? 1 : 0) << c.name;  // F is a noun
  }
}

TEST(Table3Actions, PrepositionChoiceRetagsAnAdverbInBothPlaces) {
  TagSentence s({{'d', "much"}, {'P', "in"}});
  SetCodes(s[1], 0xA3, 1);
  GramSetField(s[2]->egram, 9, 15, 22, 0xA3);
  GramSet(s[1]->egram, 9, 30);
  s.Run(3, 70);
  EXPECT_EQ(s[1]->type, 'A');
  EXPECT_EQ(s.Tags(), "*AP*");
  EXPECT_STREQ(s[2]->tran, "to");
  EXPECT_EQ(s[2]->feat_tf, 0);  // F is no noun
}

TEST(Table3Actions, Moves) {
  // Action 37 (rule 49): the adjective after a combination moves in front of
  // the noun.
  TagSentence a("N_A");
  a.Run(3, 49);
  EXPECT_EQ(a.Chain(), "*AN_*");
  EXPECT_EQ(a[3]->mark, '%');

  // Action 35 (rule 50): "A C A" moves in front of the noun, unless the
  // preposition belongs to a combination.
  TagSentence b("TNACAP");
  b.Run(3, 50);
  EXPECT_EQ(b.Chain(), "*TACANP*");
  TagSentence c("TNACAP");
  c[6]->mark = 'w';
  c.Run(3, 50);
  EXPECT_EQ(c.Chain(), "*TNACAP*");

  // Action 57 (rule 104): a name with a number range.
  TagSentence d("NH-H");
  GramSet(d[1]->egram, 8, 24);
  d[1]->sem = 1u << 8;
  d.Run(3, 104);
  EXPECT_EQ(d.Chain(), "*H-HN*");
}

TEST(Table3Actions, PreviousTagComesBack) {
  TagSentence s("WW");
  s[1]->prevtag = 'N';
  s[2]->prevtag = 0;  // no previous tag: the word keeps its own
  s.Run(3, 54);
  EXPECT_EQ(s.Chain(), "*NW*");
  EXPECT_EQ(s.Tags(), "*NW*");
}

TEST(Table3Actions, AdjectivesOfAPluralNoun) {
  TagSentence s("TA&AN");
  s[5]->number = 1;
  s.Run(3, 108);
  EXPECT_TRUE(GramBit(s[2]->egram, 1, 6));
  EXPECT_TRUE(GramBit(s[4]->egram, 1, 6));
  EXPECT_FALSE(GramBit(s[5]->egram, 1, 6));
}

// ---------------------------------------------------------------------------
// The question pass.

TEST(RunQuestionPass, TheEmptyTableChangesNothing) {
  TagSentence s("IVN");
  EXPECT_EQ(RunQuestionPass(&s.parser, QuestionRuleTable().Rules()), 0);
  EXPECT_EQ(s.Chain(), "*IVN*");
  EXPECT_EQ(RunQuestionPass(nullptr, nullptr), 0);
}

TEST(RunQuestionPass, RulesApplyTheirResultsAndRebuild) {
  TagSentence s("IVN");
  const PatternRule rules[] = {{"VN", " A", 0}, {nullptr, nullptr, 0}};
  EXPECT_EQ(RunQuestionPass(&s.parser, rules), 0);  // the rebuild clears the flag
  EXPECT_EQ(s.Chain(), "*IA*");
  EXPECT_EQ(s.parser.nwords, 4);
}

}  // namespace
