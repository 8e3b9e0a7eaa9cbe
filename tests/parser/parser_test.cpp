#include "parser/parser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "parser/grouping.h"
#include "sentence_fixture.h"

namespace {

using parser_testing::ChainTags;

// A record as the tokenizer leaves it: zero-filled, from calloc.
in_word* NewWord(unsigned char tag, const char* text = "") {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  return w;
}

in_word* NewFrame() {
  in_word* w = NewWord('*', "*");
  w->dlm = '*';
  return w;
}

// An engine whose sentence queue holds the frame, one record per tag of
// tags, and the closing frame; the records are freed with the engine.
struct Engine : CEngineCore {
  explicit Engine(const std::string& tags = "") {
    initque(&queues[0]);
    if (tags.empty()) return;
    enque(&queues[0], NewFrame());
    for (char c : tags) enque(&queues[0], NewWord(static_cast<unsigned char>(c)));
    enque(&queues[0], NewFrame());
  }
  ~Engine() override { clrque(&queues[0]); }
  QueHead* que() { return &queues[0]; }
};

int ChainLength(const QueHead* q) {
  int n = 0;
  for (const QUE* e = q->head; e != nullptr; e = e->next) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Opening and closing.

TEST(OpenParser, NullEngineReturnsOneAndLeavesTheParserUnopened) {
  CChunkParser p;
  EXPECT_EQ(p.OpenParser(nullptr), 1);
  EXPECT_EQ(p.opened, 0);
  EXPECT_EQ(p.tags, nullptr);
  EXPECT_EQ(p.que, nullptr);
  EXPECT_EQ(p.engine, nullptr);
}

TEST(OpenParser, TakesTheEngineAndAllocatesBothTagStrings) {
  Engine e;
  CChunkParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  EXPECT_EQ(p.opened, 1);
  EXPECT_EQ(p.engine, &e);
  EXPECT_EQ(p.que, &e.queues[0]);
  ASSERT_NE(p.tags, nullptr);
  ASSERT_NE(p.segtags, nullptr);
  p.tags[kParserTagsSize - 1] = 'x';  // the whole buffer is there (ASan)
  p.segtags[kParserTagsSize - 1] = 'x';

  // Opening again closes first; closing frees and clears.
  ASSERT_EQ(p.OpenParser(&e), 1);
  EXPECT_EQ(p.opened, 1);
  p.CloseParser();
  EXPECT_EQ(p.opened, 0);
  EXPECT_EQ(p.tags, nullptr);
  EXPECT_EQ(p.segtags, nullptr);
}

TEST(OpenParser, ADestroyedOpenParserLosesNothing) {
  Engine e;
  auto* p = new CChunkParser;
  ASSERT_EQ(p->OpenParser(&e), 1);
  delete p;  // the leak check of the sanitizer build watches the tag strings
}

TEST(Parser, KeepsTheLanguageCodeCut) {
  CParser none;
  EXPECT_STREQ(none.lang, "");
  CParser en("en");
  EXPECT_STREQ(en.lang, "en");
  CParser longer("abcdefg");
  EXPECT_STREQ(longer.lang, "abcd");
}

// ---------------------------------------------------------------------------
// Parse: the passes after the sentence rules run only for status 1.

class RecordingParser : public CChunkParser {
 public:
  short status = 1;
  std::string log;
  short RunSentenceRules() override {
    log += "S";
    return status;
  }
  short RunTagRules() override {
    log += "T";
    return 1;
  }
  short RunLexicalRules() override {
    log += "L";
    return 0;
  }
  short RunFeatureRules() override {
    log += "F";
    return 0;
  }
};

TEST(Parse, RunsTagLexicalAndFeaturePassesOnlyForStatusOne) {
  const struct {
    short status;
    const char* log;
  } cases[] = {{1, "STLF"}, {0, "S"}, {-1, "S"}, {2, "S"}, {257, "S"}};
  for (const auto& c : cases) {
    RecordingParser p;
    p.status = c.status;
    p.Parse('.', 0);
    EXPECT_EQ(p.log, c.log) << "status " << c.status;
  }
}

TEST(Parse, StoresTheEndCharacterAndTheSecondValue) {
  RecordingParser p;
  p.Parse('?', 7);
  EXPECT_EQ(p.endch, '?');
  EXPECT_EQ(p.parsearg2, 7);
  p.Parse(10, 0);
  EXPECT_EQ(p.endch, 10);
}

// ---------------------------------------------------------------------------
// Word array.

TEST(BuildWordArray, BuildsArrayAndTagStringAndClearsTheModifiedFlag) {
  Engine e("TANV");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.modified = 1;
  EXPECT_EQ(p.RebuildTags(), 6);
  EXPECT_EQ(p.nwords, 6);
  EXPECT_EQ(p.modified, 0);
  EXPECT_STREQ(p.tags, "*TANV*");
  EXPECT_EQ(p.words[0], static_cast<in_word*>(e.que()->head));
  EXPECT_EQ(p.words[5], static_cast<in_word*>(e.que()->tail));
  EXPECT_EQ(p.words[6], nullptr);
}

// A rule that deletes a hyphen or a comma from the analysis leaves it in the
// text: it is written after the word before it, and a hyphen glued to the
// word after it keeps that word glued.  After a word deleted too, or for
// other marks, nothing is kept.
TEST(BuildWordArray, DeletedHyphenOrCommaStaysInTheText) {
  struct Case {
    const char* name;
    const char* mid;           // the delimiter's text
    unsigned char mark;        // its mark ('/' for a hyphen split off a word)
    unsigned char dlm;         // its spacing
    bool deleteWordBefore;     // the word before is deleted as well
    const char* punctafter;    // of the word before afterwards
    unsigned char nextDlm;     // of the word after afterwards
  } cases[] = {
      {"hyphen inside a word", "-", '/', 0, false, "-", ' '},
      {"comma", ",", 0, 0, false, ",", 0},
      {"dash after a blank", "-", 0, ' ', false, " -", 0},
      {"after a deleted word", "-", '/', 0, true, "", 0},
      {"other mark", ";", 0, 0, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    enque(e.que(), NewFrame());
    in_word* before = NewWord('A', "good");
    before->kind = 'W';
    in_word* mid = NewWord(' ', c.mid);
    mid->kind = 'D';
    mid->mark = c.mark;
    mid->dlm = c.dlm;
    in_word* after = NewWord('E', "humored");
    after->kind = 'W';
    in_word* first = NewWord('T', "a");
    first->kind = 'W';
    enque(e.que(), first);
    enque(e.que(), before);
    enque(e.que(), mid);
    enque(e.que(), after);
    enque(e.que(), NewFrame());
    if (c.deleteWordBefore) before->type = ' ';
    CParser p;
    ASSERT_EQ(p.OpenParser(&e), 1);
    p.RebuildTags();
    EXPECT_STREQ(first->punctafter, "");
    if (!c.deleteWordBefore) {
      EXPECT_STREQ(before->punctafter, c.punctafter);
    }
    EXPECT_EQ(after->dlm, c.nextDlm);
  }
}

TEST(BuildWordArray, FreesBlankRecordsKeepsTheirMembersAndFollowsTheTail) {
  Engine e("TAN");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  // "T" becomes a deleted segment head with two members: a blank deletes
  // the word, and its members take its place.
  in_word* head = p.words[1];
  initque(&head->members);
  enque(&head->members, NewWord('D'));
  enque(&head->members, NewWord('M'));
  head->type = ' ';
  // The closing frame is deleted too: the tail must follow.
  p.words[4]->type = ' ';
  EXPECT_EQ(p.RebuildTags(), 5);
  EXPECT_STREQ(p.tags, "*DMAN");
  EXPECT_EQ(ChainTags(e.que()), "*DMAN");
  EXPECT_EQ(static_cast<in_word*>(e.que()->tail), p.words[4]);
  enque(e.que(), NewFrame());  // the queue still appends at its real end
  EXPECT_EQ(ChainTags(e.que()), "*DMAN*");
  // A deleted last head with members: its last member becomes the tail.
  in_word* last = p.words[4];
  initque(&last->members);
  enque(&last->members, NewWord('K'));
  p.RebuildTags();
  p.words[4]->type = ' ';
  p.words[5]->type = ' ';
  EXPECT_EQ(p.RebuildTags(), 5);
  EXPECT_EQ(ChainTags(e.que()), "*DMAK");
  EXPECT_EQ(static_cast<in_word*>(e.que()->tail), p.words[4]);
}

TEST(BuildWordArray, TakesAtMost512EntriesAndLeavesTheRestInTheChain) {
  Engine e(std::string(598, 'N'));  // 600 records with the frames
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  EXPECT_EQ(p.RebuildTags(), 512);
  EXPECT_EQ(p.nwords, 512);
  EXPECT_EQ(p.words[512], nullptr);
  EXPECT_EQ(p.tags[512], '\0');
  EXPECT_EQ(ChainLength(e.que()), 600);
}

TEST(BuildWordArray, WorksWithoutQueue) {
  CParser p;
  in_word* a[4] = {};
  char t[4] = "xyz";
  EXPECT_EQ(p.BuildWordArray(nullptr, a, t), 0);
  EXPECT_EQ(a[0], nullptr);
  EXPECT_EQ(t[0], '\0');
}

// ---------------------------------------------------------------------------
// Escaping bracket tags.

TEST(EscapeTags, BaseAndChunkParserEscapeTheirBrackets) {
  const unsigned char esc = kTagEscaped;
  const struct {
    bool chunk;
    const char* tags;      // between the frames
    const char* text1;     // text of the first word
    std::string expected;  // the whole tag string afterwards
  } cases[] = {
      {false, "[]<>N", "", std::string("*") + char(esc) + char(esc) + char(esc) + char(esc) + "N*"},
      {true, "[]<>N", "", std::string("*") + char(esc) + char(esc) + "<>N*"},
      {true, "?N", "_x", "*_N*"},
      {true, "?N", "x_", "*?N*"},
      {false, "?N", "_x", "*?N*"},
  };
  for (const auto& c : cases) {
    Engine e(c.tags);
    CChunkParser chunk;
    CParser base;
    CParser& p = c.chunk ? static_cast<CParser&>(chunk) : base;
    ASSERT_EQ(p.OpenParser(&e), 1);
    p.RebuildTags();
    WordFieldCopy(p.words[1]->text, c.text1);
    p.EscapeTags();
    EXPECT_EQ(std::string(p.tags), c.expected) << c.tags << " chunk " << c.chunk;
    EXPECT_EQ(ChainTags(e.que()), c.expected) << c.tags << " chunk " << c.chunk;
  }
}

TEST(EscapeTags, LeavesTheFrameEntriesAlone) {
  Engine e("N");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  p.words[0]->type = '[';
  p.words[2]->type = ']';
  p.tags[0] = '[';
  p.tags[2] = ']';
  p.EscapeTags();
  EXPECT_STREQ(p.tags, "[N]");
}

// ---------------------------------------------------------------------------
// Tag hooks.

TEST(TagHooks, SetTagKeepsThePreviousTagOrTheHeadsOwnTag) {
  Engine e("NV");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  in_word* plain = p.words[1];
  in_word* head = p.words[2];
  head->savedtag = 'W';
  p.SetTag(1, "A");
  EXPECT_EQ(plain->type, 'A');
  EXPECT_EQ(plain->prevtag, 'N');
  p.SetTag(2, "X");
  EXPECT_EQ(head->type, 'X');
  EXPECT_EQ(head->prevtag, 'W');
  EXPECT_EQ(head->savedtag, 'X');
}

TEST(TagHooks, HookWordStopsAtTheEndOfTheArray) {
  Engine e("NNNN");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  in_word* stale = p.words[4];
  p.words[2] = nullptr;  // as after a rebuild of a shorter sentence
  EXPECT_NE(p.HookWord(1), nullptr);
  EXPECT_EQ(p.HookWord(2), nullptr);
  EXPECT_EQ(p.HookWord(4), nullptr);
  EXPECT_EQ(p.HookWord(-1), nullptr);
  EXPECT_EQ(p.HookWord(kParserArraySize), nullptr);
  p.SetTag(4, "X");  // ignored
  EXPECT_EQ(stale->type, 'N');
}

TEST(TagHooks, ChunkParserClearsNumberAndTenseOfWordsThatBecomeVerbs) {
  const struct {
    unsigned char prevtag;
    unsigned char savedtag;
    bool egram_6_24;
    const char* c;
    int number;  // afterwards (was 2)
    int tense;   // afterwards (was 3)
  } cases[] = {
      {'z', 0, false, "V", 0, 3},    // a 'z' word loses its number
      {'z', 0, false, "N", 2, 3},    // only when it becomes a verb
      {'Z', 0, false, "V", 2, 3},    // a plain 'Z' word keeps it
      {'N', 'Z', false, "V", 0, 3},  // a 'Z' head loses it
      {'N', 'N', false, "V", 2, 3},
      {'u', 0, false, "V", 2, 0},    // a 'u' word loses its tense
      {'u', 0, true, "V", 2, 3},     // unless E6.24 is set
  };
  for (const auto& c : cases) {
    Engine e("X");
    CChunkParser p;
    ASSERT_EQ(p.OpenParser(&e), 1);
    p.RebuildTags();
    in_word* w = p.words[1];
    w->prevtag = c.prevtag;
    w->savedtag = c.savedtag;
    if (c.egram_6_24) GramSet(w->egram, 6, 24);
    w->number = 2;
    w->tense = 3;
    p.BeforeSetTag(1, c.c);
    p.SetSubTag(1, c.c);
    EXPECT_EQ(w->type, static_cast<unsigned char>(*c.c));
    EXPECT_EQ(w->number, c.number) << c.prevtag << c.savedtag << c.c;
    EXPECT_EQ(w->tense, c.tense) << c.prevtag << c.savedtag << c.c;
  }
}

TEST(TagHooks, ChunkParserNormalizesTagsWhileBuilding) {
  Engine e("NGVVSE");
  CChunkParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  in_word* noun = p.words[1];
  noun->prevtag = 'z';
  for (int w : {6, 8}) noun->egram.w[w] = 0xFFFFFFFFu;
  p.words[2]->prevtag = 'V';  // G after V
  p.words[3]->prevtag = 'u';  // V after u
  p.words[4]->savedtag = 'N';
  p.words[5]->savedtag = 0;
  p.words[6]->prevtag = 'Z';  // E after Z
  p.RebuildTags();
  EXPECT_EQ(noun->egram.w[6], ~((1u << 6) | (1u << 27)));
  EXPECT_EQ(noun->egram.w[8], ~((1u << 5) | (1u << 12) | (1u << 18)));
  EXPECT_EQ(p.words[2]->prevtag, 'G');
  EXPECT_EQ(p.words[3]->prevtag, 'V');
  EXPECT_EQ(p.words[4]->savedtag, 'V');
  EXPECT_EQ(p.words[5]->savedtag, 'S');
  EXPECT_EQ(p.words[6]->prevtag, 'E');

  // The base parser leaves the records as they are.
  Engine e2("N");
  CParser base;
  ASSERT_EQ(base.OpenParser(&e2), 1);
  base.RebuildTags();
  base.words[1]->prevtag = 'z';
  base.words[1]->egram.w[6] = 0xFFFFFFFFu;
  base.RebuildTags();
  EXPECT_EQ(base.words[1]->egram.w[6], 0xFFFFFFFFu);
}

// After retags alone, the rebuild brings the retagged words up to date as a
// whole rebuild would; a deletion, a full log or a pending deletion hand
// over to the whole rebuild, which also reaches the words nobody retagged.
TEST(RebuildRetagged, BringsTheRetaggedWordsUpToDate) {
  struct Case {
    const char* name;
    int retags;          // words 1.. retagged to 'S' before the last one
    unsigned char last;  // the last retag, of word `retags + 1`
    short modified;
    bool whole;          // handed over to the whole rebuild
    const char* tags;    // the tag string afterwards
  };
  const Case cases[] = {
      {"one retag", 0, 'V', 0, false, "*VNNNNNNNNNN*"},
      {"a few retags", 3, 'V', 0, false, "*SSSVNNNNNNN*"},
      {"a deletion", 1, ' ', 0, true, "*SNNNNNNNNN*"},
      {"a full log", 8, 'V', 0, true, "*SSSSSSSSVNN*"},
      {"a pending deletion", 0, 'V', 1, true, "*VNNNNNNNNNN*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e("NNNNNNNNNNN");
    CChunkParser p;
    ASSERT_EQ(p.OpenParser(&e), 1);
    p.RebuildTags();
    in_word* verb = p.words[c.retags + 1];
    verb->prevtag = 'u';  // nothing to the hook while the word is a noun
    // A word nobody retags, out of step with the hook: only a whole rebuild
    // brings it in step.
    in_word* untouched = p.words[11];
    untouched->prevtag = 'z';
    untouched->egram.w[6] = 1u << 6;
    // A record outside the array is passed over.
    in_word* outside = enque_word(nullptr, 'N', nullptr);
    g_retagLog.Clear();
    RetagLogged(outside, 'V');
    for (int k = 1; k <= c.retags; ++k) RetagLogged(p.words[k], 'S');
    RetagLogged(verb, c.last);
    p.modified = c.modified;
    p.RebuildRetagged(g_retagLog);
    EXPECT_STREQ(p.tags, c.tags);
    EXPECT_EQ(p.nwords, static_cast<short>(std::strlen(c.tags)));
    EXPECT_EQ(p.modified, 0);
    EXPECT_EQ(untouched->egram.w[6], c.whole ? 0u : 1u << 6);
    if (c.last == 'V') {
      EXPECT_EQ(verb->prevtag, 'V');
      EXPECT_EQ(verb->savedtag, 'V');
    }
    for (int k = 1; k <= c.retags && k < p.nwords - 1; ++k) EXPECT_EQ(p.words[k]->savedtag, 'S');
    free_wrd(outside);
    std::free(outside);
  }
}

// An action watch tells an action that kept every entry of the array where
// it was from one that changed any: whatever wrote the array.
TEST(ActionWatch, SeesEveryChangeOfTheEntries) {
  struct Case {
    const char* name;
    void (*action)(CChunkParser& p);
    bool onlyRetagged;
  };
  const Case cases[] = {
      {"nothing", [](CChunkParser&) {}, true},
      {"a retag", [](CChunkParser& p) { RetagLogged(p.words[2], 'V'); }, true},
      {"a rebuild of the same array", [](CChunkParser& p) { p.RebuildTags(); }, true},
      {"a retag and a rebuild",
       [](CChunkParser& p) {
         RetagLogged(p.words[1], 'V');
         p.RebuildTags();
       },
       true},
      {"a deletion and a rebuild",
       [](CChunkParser& p) {
         RetagLogged(p.words[3], kTagDeleted);
         p.RebuildTags();
       },
       false},
      {"a deletion of the last word and a rebuild",
       [](CChunkParser& p) {
         RetagLogged(p.words[4], kTagDeleted);
         p.RebuildTags();
       },
       false},
      {"two words exchanged in the chain and a rebuild",
       [](CChunkParser& p) {
         swab1(p.words[0], p.words[1], p.words[2], p.words[3]);
         p.RebuildTags();
       },
       false},
      {"a word added at the chain's end and a rebuild",
       [](CChunkParser& p) {
         enque(p.que, NewWord('N'));
         p.RebuildTags();
       },
       false},
      {"the last record taken off the chain and a rebuild",
       [](CChunkParser& p) {
         in_word* last = p.words[p.nwords - 1];
         in_word* before = p.words[p.nwords - 2];
         before->next = nullptr;
         p.que->tail = before;
         free_wrd(last);
         std::free(last);
         p.RebuildTags();
       },
       false},
      {"an exchange", [](CChunkParser& p) { p.ChangeWords(1, 3, 1); }, false},
      {"a move", [](CChunkParser& p) { p.nwords = p.MoveWords(1, 3, 2); }, false},
      {"an insertion", [](CChunkParser& p) { p.nwords = p.InsertWord(NewWord('N'), 2); }, false},
      {"a grouping", [](CChunkParser& p) { p.nwords = p.GroupWords1(p.que, p.words, p.tags); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e("ANVN");
    CChunkParser p;
    ASSERT_EQ(p.OpenParser(&e), 1);
    p.RebuildTags();
    ActionWatch watch;
    watch.Begin(p.nwords);
    c.action(p);
    EXPECT_EQ(watch.OnlyRetagged(p.nwords), c.onlyRetagged);
  }
}

// ---------------------------------------------------------------------------
// Matcher and applier wrappers.

TEST(Wrappers, ApplyWordResultLeavesItsResultInTheModifiedFlag) {
  Engine e("Xx");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  WordFieldCopy(p.words[2]->text, "those");
  const char* pattern = "X\x60those\x60";
  const short end = p.MatchWordPattern(1, pattern);
  ASSERT_EQ(end, 2);
  EXPECT_EQ(p.ApplyWordResult(1, end, pattern, ". "), 1);
  EXPECT_EQ(p.modified, 1);
  EXPECT_EQ(p.tags[2], ' ');
  EXPECT_EQ(p.RebuildTags(), 3);
  EXPECT_STREQ(p.tags, "*X*");
  // A result without a blank clears it again.
  EXPECT_EQ(p.ApplyWordResult(1, 1, "X", "A"), 0);
  EXPECT_EQ(p.modified, 0);
  EXPECT_STREQ(p.tags, "*A*");
}

TEST(Wrappers, SegmentWrappersWorkOnTheSegmentArray) {
  Engine e("TANV");
  CChunkParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  EXPECT_EQ(p.GroupSegments1(), 4);
  EXPECT_EQ(p.nsegs, 4);
  EXPECT_STREQ(p.segtags, "*NV*");
  EXPECT_EQ(p.MatchSegmentPattern(1, "NV"), 2);
  p.Ungroup();
  EXPECT_EQ(ChainTags(e.que()), "*TANV*");

  // The base parser's grouping only builds the array.
  CParser base;
  ASSERT_EQ(base.OpenParser(&e), 1);
  EXPECT_EQ(base.GroupSegments3(), 6);
  EXPECT_EQ(base.nsegs, 6);
  EXPECT_STREQ(base.segtags, "*TANV*");
}

TEST(Wrappers, EditsGoThroughTheSentenceQueue) {
  Engine e("ABC");
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  EXPECT_EQ(p.ChangeWords(1, 3, 1), 5);  // exchange A and C
  EXPECT_EQ(ChainTags(e.que()), "*CBA*");
  EXPECT_EQ(p.InsertWord(NewWord('D'), 2), 6);
  EXPECT_EQ(ChainTags(e.que()), "*CDBA*");
  EXPECT_STREQ(p.tags, "*CDBA*");
  EXPECT_EQ(p.MoveWords(1, 3, 2), 6);  // B and A before C
  EXPECT_EQ(ChainTags(e.que()), "*BACD*");
}

TEST(TagAlphabet, HoldsTheSharedLettersInOrder) {
  const struct {
    int index;
    unsigned char tag;
  } anchors[] = {{0, 'A'},  {24, 'Y'},   {25, 0xE9}, {27, 0xEA}, {28, 'Z'},  {29, 'a'},
                 {46, 'z'}, {47, ' '},   {49, 0x89}, {50, '*'},  {51, '^'},  {55, 0x8C},
                 {56, 0x8C}, {73, '3'},  {74, 0xA0}, {82, 0xA8}, {83, 0xE4}};
  for (const auto& a : anchors) EXPECT_EQ(kTagAlphabet[a.index], a.tag) << a.index;
}

}  // namespace

