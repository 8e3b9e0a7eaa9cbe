/*
 * Tests the segment and bullet rule tables and the two routines that use them. The tables are
 * checked as loaded: they must match the source tree files and their embedded copies, print back
 * to the same bytes, hold the documented rows and digests, and reject bad rows. ParseBullets is
 * run on hand-built lines in queue 1 of a SegEngine, and RunSegmentPass on framed sentences in
 * queue 0. The fixtures build records with calloc, enqueue them, and then open a CChunkParser on
 * the engine. SegEngine's destructor clears both queues.
 */
#include "parser/segrules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/word.h"
#include "sentence_fixture.h"
#include "table_anchor.h"

// The tables as built into the program, each with its byte size; the first test compares them to
// the files of the source tree.
extern const unsigned char parser_tables_segment_rules[];
extern const std::size_t parser_tables_segment_rules_size;
extern const unsigned char parser_tables_bullets_rules[];
extern const std::size_t parser_tables_bullets_rules_size;

namespace {

using parser_testing::SourceFile;

// ---------------------------------------------------------------------------
// Tables.

TEST(SegmentRuleTables, LoadAndPrintBackByteForByte) {
  // Asserted first, so the checks below run only when the built-in tables report status 0.
  ASSERT_EQ(SegmentRuleStatus(), 0);
  // Each entry binds the built-in table by reference and gives its file, its embedded bytes and
  // its rule count (8 segment rules, 17 bullet rules).
  const struct {
    const char* file;
    const SegmentTable& table;
    std::string embedded;
    std::size_t rules;
  } tables[] = {
      {"segment.rules", SegmentRuleTable(),
       std::string(reinterpret_cast<const char*>(parser_tables_segment_rules),
                   parser_tables_segment_rules_size),
       8},
      {"bullets.rules", BulletRuleTable(),
       std::string(reinterpret_cast<const char*>(parser_tables_bullets_rules),
                   parser_tables_bullets_rules_size),
       17},
  };
  // Each table is checked four ways: the file equals the embedded bytes, the count matches, and
  // two printers each reproduce the file byte for byte.
  for (const auto& t : tables) {
    const std::string file = SourceFile(t.file);
    ASSERT_FALSE(file.empty()) << t.file;
    EXPECT_EQ(file, t.embedded) << t.file << ": the embedded table differs from its file";
    EXPECT_EQ(t.table.Count(), t.rules) << t.file;
    std::string printed;
    const SegmentRule* r = t.table.Rules();
    // The rule array ends at the first null pattern. Rows are numbered from 1 and each row ends
    // with "\n", so the file must end with a newline as well.
    for (int k = 0; r[k].pattern != nullptr; ++k) {
      printed += "| " + std::to_string(k + 1) + " | " + EncodeTableText(r[k].pattern) + " | " +
                 std::to_string(r[k].kind) + " |\n";
    }
    EXPECT_EQ(printed, file) << t.file;
    std::string rows;
    // Rows() keeps the parsed cells of each row, and WriteTableRow must give back the same text as
    // the rule printer above.
    for (const TableRow& row : t.table.Rows()) rows += WriteTableRow(row) + "\n";
    EXPECT_EQ(rows, file) << t.file;
  }
}

// The first, a middle and the last rule of each table, plus the null terminator placed right after
// the last rule (index 8 and index 17).
TEST(SegmentRuleTables, AnchorRows) {
  const SegmentRule* seg = SegmentRuleTable().Rules();
  EXPECT_STREQ(seg[0].pattern, "A\x97N");
  EXPECT_EQ(seg[0].kind, 5);
  EXPECT_STREQ(seg[3].pattern, "\x84[\x8CN]");
  EXPECT_EQ(seg[3].kind, 11);
  EXPECT_STREQ(seg[7].pattern, "\x97[Pp]");
  EXPECT_EQ(seg[7].kind, 15);
  EXPECT_EQ(seg[8].pattern, nullptr);

  const SegmentRule* bul = BulletRuleTable().Rules();
  EXPECT_STREQ(bul[0].pattern, "`.``.``.`");
  EXPECT_EQ(bul[0].kind, 99);
  EXPECT_STREQ(bul[11].pattern, "(`ii`)");
  EXPECT_EQ(bul[11].kind, 22);
  EXPECT_STREQ(bul[16].pattern, "H[?#H]");
  EXPECT_EQ(bul[16].kind, 11);
  EXPECT_EQ(bul[17].pattern, nullptr);
}

// Every rule as loaded (pattern, kind), against the count and digest of the
// documented tables (table_anchor.h).
TEST(SegmentRuleTables, RowsAsDocumented) {
  const struct {
    const SegmentTable& table;
    std::size_t rules;
    const char* sha256;
  } anchors[] = {
      {SegmentRuleTable(), 8, "557851a7f63ec12fb40dc1f39063d4266f560f35b0a2dcbadc8f7574b7b16c39"},
      {BulletRuleTable(), 17, "12f2b32f57fb05dbe14645fcbcb1b3232f60c53905de1f5260f781baffc34713"},
  };
  // The digest is fed every rule's pattern text and kind in table order. Changing, adding or
  // reordering any row changes the digest or the count.
  for (const auto& a : anchors) {
    table_anchor::Rows rows;
    for (const SegmentRule* r = a.table.Rules(); r->pattern != nullptr; ++r)
      rows.Text(r->pattern).Number(r->kind).End();
    EXPECT_EQ(rows.count(), a.rules);
    EXPECT_EQ(rows.sha256(), a.sha256);
  }
}

// Load returns the 1-based number of the first bad row, or 0 on success. A failed load keeps no
// rows at all: the count stays 0 and Rules()[0] is already the terminator. In the first case, row
// 2 is numbered 3, so the result is 2.
TEST(SegmentTableTest, RejectsBadRowsAndStaysEmpty) {
  const struct {
    const char* text;
    int bad;
  } cases[] = {
      {"| 1 | \"AN\" | 5 |\n| 3 | \"NV\" | 5 |\n", 2},  // numbers out of order
      {"| 1 | \"AN\" | 5 | 0 |\n", 1},                 // four cells
      {"| 1 | NULL | 5 |\n", 1},                       // no pattern
      {"| 1 | \"AN\" | 40000 |\n", 1},                 // kind beyond 16 bits
      {"| 1 | \"AN\" | x |\n", 1},
  };
  for (const auto& c : cases) {
    SegmentTable t;
    EXPECT_EQ(t.Load(c.text, std::strlen(c.text)), c.bad) << c.text;
    EXPECT_EQ(t.Count(), 0u) << c.text;
    EXPECT_EQ(t.Rules()[0].pattern, nullptr) << c.text;
  }
  SegmentTable ok;
  // A CRLF line end, a last row with no newline, and a \x escape inside the quoted pattern all
  // load. The size passed leaves out the terminating NUL.
  const char text[] = "| 1 | \"AN\" | 5 |\r\n| 2 | \"\\x97P\" | 15 |";
  ASSERT_EQ(ok.Load(text, sizeof(text) - 1), 0);
  EXPECT_EQ(ok.Count(), 2u);
  EXPECT_STREQ(ok.Rules()[1].pattern, "\x97P");
  EXPECT_EQ(ok.Rules()[1].kind, 15);
}

// ---------------------------------------------------------------------------
// Records.

struct SegEngine : CEngineCore {
  // Both queues start empty. The destructor's clrque releases the records the tests enqueue, so
  // the tests never free them one by one.
  SegEngine() {
    initque(&queues[0]);
    initque(&queues[1]);
  }
  ~SegEngine() override {
    clrque(&queues[0]);
    clrque(&queues[1]);
  }
};

// A zeroed record with its tag, its text, and len taken from the copied text. Kind and position
// are left for the caller to set.
in_word* NewRecord(unsigned char tag, const char* text) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  w->len = static_cast<short>(std::strlen(w->text));
  return w;
}

// ---------------------------------------------------------------------------
// List markers.

struct Token {
  const char* text;
  unsigned char tag;
};

// The tokens of one line written with one blank between them; words ('?',
// '#', 'H') are word records, the rest delimiter records.
struct Line {
  SegEngine engine;
  CChunkParser parser;
  std::vector<in_word*> recs;

  // pos is each token's offset in the line when the tokens are joined by single blanks. For "-",
  // "first", "item" the offsets are 0, 2 and 8. Here the parser is opened before any record is
  // queued.
  explicit Line(const std::vector<Token>& tokens) {
    parser.OpenParser(&engine);
    int pos = 0;
    for (const Token& t : tokens) {
      in_word* w = NewRecord(t.tag, t.text);
      w->kind = std::strchr("?#H", t.tag) != nullptr ? 'W' : 'D';
      w->pos = static_cast<short>(pos);
      pos += static_cast<int>(std::strlen(t.text)) + 1;
      enque(&engine.queues[1], w);
      recs.push_back(w);
    }
  }
};

// result is the count of marker tokens, and pos is the offset where the text begins. For "1" ")"
// "first" the offsets are 0, 2 and 4, giving 2 and 4. For "(" "3" ")" "first" they are 0, 2, 4 and
// 6, giving 3 and 6. When ")" ends the line at offset 5, pos is 6, one past it.
TEST(ParseBullets, ListMarkersAndWhereTheTextBegins) {
  const auto none = [](Line&) {};
  const struct {
    const char* name;
    std::vector<Token> tokens;
    std::function<void(Line&)> setup;
    short result;
    short pos;  // -1: left as it was
  } cases[] = {
      {"dash", {{"-", '-'}, {"first", '?'}, {"item", '?'}}, none, 1, 2},
      {"bullet", {{"*", '*'}, {"first", '?'}, {"item", '?'}}, none, 1, 2},
      {"two tokens", {{"-", '-'}, {"first", '?'}}, none, 0, -1},
      {"number and bracket", {{"1", 'H'}, {")", ')'}, {"first", '?'}, {"item", '?'}}, none, 2, 4},
      {"letter and bracket", {{"a", '?'}, {")", ')'}, {"first", '?'}, {"item", '?'}}, none, 2, 4},
      {"two letters and bracket", {{"ab", '?'}, {")", ')'}, {"first", '?'}, {"item", '?'}}, none,
       0, -1},
      {"roman numeral in brackets",
       {{"(", '('}, {"ii", '?'}, {")", ')'}, {"first", '?'}, {"item", '?'}}, none, 2, 7},
      {"roman numeral ends the line", {{"(", '('}, {"ii", '?'}, {")", ')'}}, none, 2, 6},
      {"number in brackets", {{"(", '('}, {"3", 'H'}, {")", ')'}, {"first", '?'}}, none, 3, 6},
      {"three dots", {{".", '.'}, {".", '.'}, {".", '.'}, {"word", '?'}}, none, 0, -1},
      {"number with a dot", {{"1.", 'H'}, {"First", '?'}, {"item", '?'}}, none, 1, 3},
      {"section number", {{"1.2", 'H'}, {"Apples", '?'}, {"here", '?'}}, none, 1, 4},
      {"section number before small letter", {{"1.2", 'H'}, {"apples", '?'}, {"here", '?'}},
       none, 0, -1},
      // A number before a word is no list marker, though the last rule
      // matches it.
      {"number before a word", {{"12", 'H'}, {"apples", '?'}, {"here", '?'}}, none, 0, -1},
      {"number, bracket and dot end the line", {{"12", 'H'}, {")", ')'}, {".", '.'}}, none, 2, 4},
      {"the same, number as a delimiter record", {{"12", 'H'}, {")", ')'}, {".", '.'}},
       [](Line& l) { l.recs[0]->kind = 'D'; }, 2, 3},
      {"first token too long", {{"-", '-'}, {"first", '?'}, {"item", '?'}},
       [](Line& l) { l.recs[0]->len = 80; }, 0, -1},
      {"first token of negative length", {{"-", '-'}, {"first", '?'}, {"item", '?'}},
       [](Line& l) { l.recs[0]->len = -1; }, 0, -1},
  };
  // A fresh Line for each case, so a setup change (kind or len) touches only that case. p starts
  // at -1 to show where it is left untouched.
  for (const auto& c : cases) {
    Line line(c.tokens);
    c.setup(line);
    short p = -1;
    EXPECT_EQ(line.parser.ParseBullets(&line.engine.queues[1], &p), c.result) << c.name;
    EXPECT_EQ(p, c.pos) << c.name;
  }
}

TEST(ParseBullets, NeedsAnOpenParserAndLeavesTheLineInTheArray) {
  Line line({{"-", '-'}, {"first", '?'}, {"item", '?'}});
  CChunkParser closed;
  short p = -1;
  EXPECT_EQ(closed.ParseBullets(&line.engine.queues[1], &p), 0);
  EXPECT_EQ(p, -1);

  EXPECT_EQ(line.parser.ParseBullets(&line.engine.queues[1], nullptr), 1);  // no position wanted
  EXPECT_EQ(line.parser.nwords, 3);
  EXPECT_STREQ(line.parser.tags, "-??");
}

// ---------------------------------------------------------------------------
// Segment rules.

struct SegSentence {
  SegEngine engine;
  CChunkParser parser;
  std::vector<in_word*> recs;

  // One record per tag, with the tag character as its text, between two '*' frames with dlm '*'.
  // The parser is opened only after all records are queued.
  explicit SegSentence(const std::string& tags) {
    Add('*')->dlm = '*';
    for (char c : tags) Add(static_cast<unsigned char>(c));
    Add('*')->dlm = '*';
    parser.OpenParser(&engine);
  }
  in_word* Add(unsigned char tag) {
    in_word* w = NewRecord(tag, std::string(1, static_cast<char>(tag)).c_str());
    enque(&engine.queues[0], w);
    recs.push_back(w);
    return w;
  }
  in_word* operator[](int n) const { return recs[n]; }
  void Run() { RunSegmentPass(&parser, SegmentRuleTable().Rules()); }
  // Also asserts that no top-level record still has members, so any grouping made during the pass
  // must be undone by its end.
  std::string Chain() const {
    std::string out;
    for (const QUE* e = engine.queues[0].head; e != nullptr; e = e->next) {
      const auto* w = static_cast<const in_word*>(e);
      out.push_back(static_cast<char>(w->type));
      EXPECT_EQ(w->members.head, nullptr);  // flat again
    }
    return out;
  }
};

void SetTranText(in_word* w, const char* s) {
  WordFieldCopy(w->tranbuf, s);
  w->tran = w->tranbuf;
}

TEST(RunSegmentPass, KindsOfTheSegmentRules) {
  const struct {
    const char* name;
    const char* tags;
    const char* chain;  // after the pass
  } cases[] = {
      // Kind 5: the phrase before the noun is dropped; a head with members
      // comes back tagged blank.
      {"kind 5, head with a member", "A\x97wN", "*A wN*"},
      {"kind 5, single word", "A\x97N", "*A\x97N*"},
      // Kind 10: the adverb and the verb change places.
      {"kind 10", "NBDV", "*NBVD*"},
      // Kind 11: the two phrases change places.
      {"kind 11", "\x84N", "*N\x84*"},
      {"kind 11 before M", "\x8FM", "*M\x8F*"},
      // Every place a rule matches, the last one included.
      {"kind 11 twice", "\x84NC\x84N", "*N\x84" "CN\x84*"},
      {"kind 11 at the end", "CC\x84N", "*CCN\x84*"},
      {"kind 10 after a noun phrase", "ANBDV", "*ANBVD*"},
      // No tag a rule begins with: nothing changes.
      {"no rule applies", "ANBV", "*ANBV*"},
      {"a tag of a rule, but not in its place", "N\x84" "C", "*N\x84" "C*"},
      // Fewer than three heads: only grouped and ungrouped.
      {"one comma", ",", "*,*"},
      {"no word", "", "**"},
  };
  // Every record, frames included, is given a translation in its own buffer before the pass.
  for (const auto& c : cases) {
    SegSentence s(c.tags);
    for (in_word* w : s.recs) SetTranText(w, "text");
    s.Run();
    EXPECT_EQ(s.Chain(), c.chain) << c.name;
  }
}

// The emptied head stays in the chain with a blank tag until RebuildTags drops it. That leaves the
// frames plus A, w and N, five records in all.
TEST(RunSegmentPass, Kind5EmptiesTheTranslationAndARebuildDropsTheHead) {
  SegSentence s("A\x97wN");
  in_word* head = s[2];
  SetTranText(head, "ueber");
  s.Run();
  EXPECT_STREQ(head->tran, "");
  EXPECT_EQ(s.Chain(), "*A wN*");
  s.parser.RebuildTags();
  EXPECT_EQ(s.Chain(), "*AwN*");
  EXPECT_EQ(s.parser.nwords, 5);
}

// Before the pass, L's translation points into its own alternative text and it has an alternative
// record. Afterwards, tran points to tranbuf holding F's text, F is emptied, and both alts and
// alttext are null.
TEST(RunSegmentPass, Kind15MovesTheTranslationToTheNextPhrase) {
  SegSentence s("\x8FP");
  in_word* f = s[1];
  in_word* l = s[2];
  SetTranText(f, "ueber");
  // L's alternatives, and its translation in its own alternative text.
  auto* alt = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  alt->alttext = static_cast<char*>(std::malloc(4));
  std::strcpy(alt->alttext, "alt");
  l->alts = alt;
  l->alttext = static_cast<char*>(std::malloc(4));
  std::strcpy(l->alttext, "von");
  l->tran = l->alttext;
  s.Run();
  EXPECT_EQ(l->tran, l->tranbuf);
  EXPECT_STREQ(l->tran, "ueber");
  EXPECT_STREQ(f->tran, "");
  EXPECT_EQ(l->alts, nullptr);
  EXPECT_EQ(l->alttext, nullptr);
  EXPECT_EQ(s.Chain(), "*\x8FP*");
}

// A rule reads the phrases as an earlier rule of the pass left them: the
// exchange puts the preposition-like head before P, and kind 15 then moves
// its translation on.
TEST(RunSegmentPass, ALaterRuleMatchesWhereAnEarlierOneMovedAPhrase) {
  // Kind 11 first swaps the first two phrases. Kind 15 then finds the moved head directly before P
  // and hands "ueber" on to P.
  SegSentence s("\x8FMP");
  in_word* f = s[1];
  in_word* p = s[3];
  SetTranText(f, "ueber");
  SetTranText(s[2], "mehr");
  SetTranText(p, "von");
  s.Run();
  EXPECT_EQ(s.Chain(), "*M\x8FP*");
  EXPECT_STREQ(p->tran, "ueber");
  EXPECT_STREQ(f->tran, "");
}

// The source translation lies outside any record buffer. The moved copy is cut to kWordTranSize -
// 1 characters, and the source is emptied in place by a NUL at its first byte.
TEST(RunSegmentPass, Kind15CutsALongTranslationToTheBuffer) {
  SegSentence s("\x97p");
  const std::string longText(300, 'x');
  std::vector<char> foreign(longText.begin(), longText.end());
  foreign.push_back('\0');
  s[1]->tran = foreign.data();
  s.Run();
  EXPECT_EQ(std::strlen(s[2]->tran), kWordTranSize - 1);
  EXPECT_EQ(foreign[0], '\0');  // emptied where it stood
}

// Neither an unopened parser nor a null parser with a null table is touched, so nsegs stays 0.
TEST(RunSegmentPass, AnUnopenedParserIsLeftAlone) {
  CChunkParser p;
  RunSegmentPass(&p, SegmentRuleTable().Rules());
  RunSegmentPass(nullptr, nullptr);
  EXPECT_EQ(p.nsegs, 0);
}

}  // namespace
