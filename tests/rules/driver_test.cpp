#include "rules/driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "editfixture.h"
#include "lexicon/engine_core.h"
#include "rules/actions.h"
#include "rules/editkit.h"
#include "rules/ruletables.h"

namespace {

in_word* NewWord(unsigned char tag, const std::string& text, const char* info = "") {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->type = tag;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text.c_str());
  WordFieldCopy(w->tranbuf, info);
  w->len = static_cast<short>(std::string(w->text).size());
  w->code_no = -1;
  return w;
}

// An engine whose sentence is the frame, the given words and the closing
// frame, with an open parser over it.
struct DriverSentence : CEngineCore {
  CEnglishParser parser;

  // Words as "T" or "T:text".
  explicit DriverSentence(const std::vector<std::string>& tokens) {
    initque(&queues[0]);
    in_word* open = NewWord('*', "*");
    open->dlm = '*';
    enque(&queues[0], open);
    for (const std::string& t : tokens) {
      const std::string text = t.size() > 2 ? t.substr(2) : t.substr(0, 1);
      enque(&queues[0], NewWord(static_cast<unsigned char>(t[0]), text));
    }
    in_word* close = NewWord('*', "*");
    close->dlm = '*';
    enque(&queues[0], close);
    EXPECT_EQ(parser.OpenParser(this), 1);
  }
  // Words from a tag string.
  explicit DriverSentence(const char* tags) : DriverSentence(Split(tags)) {}
  ~DriverSentence() override { clrque(&queues[0]); }

  static std::vector<std::string> Split(const char* tags) {
    std::vector<std::string> out;
    for (const char* c = tags; *c != '\0'; ++c) out.emplace_back(1, *c);
    return out;
  }

  std::string Chain() const {
    std::string out;
    for (const QUE* e = queues[0].head; e != nullptr; e = e->next)
      out.push_back(static_cast<char>(static_cast<const in_word*>(e)->type));
    return out;
  }
  bool Flat() const {
    for (const QUE* e = queues[0].head; e != nullptr; e = e->next) {
      const auto* w = static_cast<const in_word*>(e);
      if (w->members.head != nullptr || w->segtag != 0 || w->mainword != nullptr) return false;
    }
    return true;
  }

  short Run(const PatternRule* p1, const PatternRule* p2, const PatternRule* p3,
            SentenceActionLookup lookup = nullptr) {
    const PatternRule* const tables[3] = {p1, p2, p3};
    return RunSentencePasses(&parser, tables, lookup);
  }
};

const PatternRule kEmpty[] = {{nullptr, nullptr, 0}};

// ---------------------------------------------------------------------------
// Dispatch table.

TEST(Dispatch, EveryPassHasItsBuiltInActionValues) {
  const int expected[3] = {195, 97, 45};
  for (int pass = 1; pass <= 3; ++pass) {
    int n = 0;
    for (int v = 0; v < 256; ++v) n += HasSentenceAction(pass, v);
    EXPECT_EQ(n, expected[pass - 1]) << "pass " << pass;
  }
  const struct {
    int pass;
    int value;
    int has;
  } anchors[] = {
      {1, 0, 0},   {1, 1, 1},   {1, 10, 0},  {1, 93, 1},  {1, 94, 0},  {1, 96, 0},
      {1, 97, 1},  {1, 107, 0}, {1, 120, 1}, {1, 121, 0}, {1, 136, 1}, {1, 209, 1},
      {1, 224, 1}, {1, 225, 0}, {1, 242, 0}, {1, 243, 1}, {1, 244, 0}, {2, 54, 0},
      {2, 79, 1},  {2, 81, 0},  {2, 112, 0}, {2, 130, 1}, {2, 131, 0}, {3, 4, 0},
      {3, 37, 0},  {3, 40, 1},  {3, 71, 1},  {3, 77, 1},  {3, 78, 0},  {0, 1, 0},
      {4, 1, 0},   {1, -1, 0},  {1, 256, 0},
  };
  for (const auto& a : anchors)
    EXPECT_EQ(HasSentenceAction(a.pass, a.value), a.has) << a.pass << "/" << a.value;
}

// Every action value of the tables has its action, but for the values whose
// action does nothing to the sentence: those resume after the match.
TEST(Dispatch, ActionsWithoutEffectResumeAfterTheMatch) {
  const std::set<std::pair<int, int>> without_effect = {
      {1, 2},   {1, 13},  {1, 28},  {1, 47},  {1, 57},  {1, 58},  {1, 59},  {1, 68},
      {1, 69},  {1, 75},  {1, 78},  {1, 81},  {1, 82},  {1, 87},  {1, 98},  {1, 111},
      {1, 118}, {1, 119}, {1, 129}, {1, 136}, {1, 182}, {2, 14},  {2, 16},  {2, 19},
      {2, 53},  {2, 118}, {3, 6},   {3, 15},  {3, 18},  {3, 20},  {3, 25},  {3, 27},
      {3, 32}};
  for (int pass = 1; pass <= 3; ++pass) {
    for (int v = 0; v < 256; ++v) {
      if (!HasSentenceAction(pass, v)) continue;
      const bool fallback = FindSentenceAction(pass, v) == &SentenceActionWithoutEffect;
      EXPECT_EQ(fallback, without_effect.count({pass, v}) == 1) << pass << "/" << v;
    }
  }

  DriverSentence s("NNN");
  s.parser.RebuildTags();
  short k = 0;
  SentenceMatch m{&s.parser, kEmpty, 1, s.parser.words[1], s.parser.words[3],
                  s.parser.words[2], 1, 3, &k};
  EXPECT_EQ(SentenceActionWithoutEffect(m), kActionResume);
  EXPECT_EQ(m.i, 3);
  EXPECT_EQ(s.Chain(), "*NNN*");
}

// ---------------------------------------------------------------------------
// The rule loop with small tables.

TEST(RuleLoop, GenericResultsDoNotOverlapAndSkipTheOpeningFrame) {
  const PatternRule noun_pairs[] = {{"NN", "X", 0}, {nullptr, nullptr, 0}};
  const PatternRule frames[] = {{"*", "F", 0}, {nullptr, nullptr, 0}};
  const struct {
    const char* name;
    const char* tags;
    const PatternRule* p1;
    const PatternRule* p3;
    const char* chain;
  } cases[] = {
      {"pairs", "NNNN", noun_pairs, kEmpty, "*XNXN*"},
      // The opening frame is never the end of a match; in pass 3 the last
      // entry is never a start position.
      {"frames pass 1", "V", frames, kEmpty, "*VF"},
      {"frames pass 3", "V", kEmpty, frames, "*V*"},
  };
  for (const auto& c : cases) {
    DriverSentence s(c.tags);
    EXPECT_EQ(s.Run(c.p1, kEmpty, c.p3), 1) << c.name;
    EXPECT_EQ(s.Chain(), c.chain) << c.name;
    EXPECT_TRUE(s.Flat()) << c.name;
  }
}

TEST(RuleLoop, PassThreeSeesThePhraseGroups) {
  // "*NV" matches the groups of "the big dog barks", never its words.
  const PatternRule rule[] = {{"*NV", "@@X", 0}, {nullptr, nullptr, 0}};
  for (int pass = 1; pass <= 3; ++pass) {
    DriverSentence s("TANV");
    const short status = s.Run(pass == 1 ? rule : kEmpty, pass == 2 ? rule : kEmpty,
                               pass == 3 ? rule : kEmpty);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(s.Chain(), pass == 3 ? "*TANX*" : "*TANV*") << "pass " << pass;
    EXPECT_TRUE(s.Flat());
    EXPECT_STREQ(s.parser.tags, pass == 3 ? "*TANX*" : "*TANV*");
    EXPECT_EQ(s.parser.nwords, 6);
  }
}

TEST(RuleLoop, DeletedWordsAreFreedAtTheNextRebuild) {
  const PatternRule p1[] = {{"N", " ", 0}, {"V", "X", 0}, {nullptr, nullptr, 0}};
  DriverSentence s("NVNV");
  EXPECT_EQ(s.Run(p1, kEmpty, kEmpty), 1);
  EXPECT_EQ(s.Chain(), "*XX*");
  EXPECT_STREQ(s.parser.tags, "*XX*");
}

// Test actions, selected by action value; each logs "<value>@<i>-<r>".
std::string g_log;
short g_k_seen = -1;

SentenceActionEnd ActResumeAfter(SentenceMatch& m) {
  g_log += "1@" + std::to_string(m.i) + "-" + std::to_string(m.r) + " ";
  m.i = m.r;
  return kActionResume;
}
SentenceActionEnd ActResumeAtStart(SentenceMatch& m) {
  g_log += "2@" + std::to_string(m.i) + "-" + std::to_string(m.r) + " ";
  return kActionResume;
}
SentenceActionEnd ActApply(SentenceMatch& m) {
  g_log += "3@" + std::to_string(m.i) + "-" + std::to_string(m.r) + " ";
  return kActionApplyResult;
}
SentenceActionEnd ActEnd(SentenceMatch& m) {
  g_log += "4@" + std::to_string(m.i) + " ";
  return kActionEndRules;
}
// Deletes every word between the frames, rebuilds, leaves i where it was
// (beyond the new count) and asks for the rule's result.
SentenceActionEnd ActDeleteAll(SentenceMatch& m) {
  g_log += "5@" + std::to_string(m.i) + " ";
  for (int j = 1; j < m.parser->nwords - 1; ++j) m.parser->words[j]->type = ' ';
  m.parser->RebuildTags();
  return kActionApplyResult;
}
// Records the words of the match and the shared index.
std::string g_words;
SentenceActionEnd ActWords(SentenceMatch& m) {
  g_words = std::string(m.A->text) + "," + m.B->text + "," + m.P->text;
  g_k_seen = *m.k;
  *m.k = 7;
  m.i = m.r;
  return kActionResume;
}

SentenceAction TestLookup(int, int value) {
  switch (value) {
    case 1: return ActResumeAfter;
    case 2: return ActResumeAtStart;
    case 3: return ActApply;
    case 4: return ActEnd;
    case 5: return ActDeleteAll;
    case 6: return ActWords;
    default: return nullptr;
  }
}

TEST(RuleLoop, ActionsSayWhereMatchingResumes) {
  const struct {
    const char* name;
    const char* tags;
    PatternRule rule;
    const char* log;
    const char* chain;
  } cases[] = {
      {"after the match", "NNNN", {"NN", "X", 1}, "1@1-2 1@3-4 ", "*NNNN*"},
      {"at the start", "NNNN", {"NN", "X", 2}, "2@1-2 2@2-3 2@3-4 ", "*NNNN*"},
      {"generic result", "NNNN", {"NN", "X", 3}, "3@1-2 3@3-4 ", "*XNXN*"},
      {"no action for the value", "NNNN", {"NN", "X", 9}, "", "*XNXN*"},
      // The start is beyond the rebuilt array: nothing is applied and the
      // rule ends.
      {"rebuilt shorter array", "VNN", {"NN", "X", 5}, "5@2 ", "**"},
  };
  for (const auto& c : cases) {
    g_log.clear();
    const PatternRule p1[] = {c.rule, {nullptr, nullptr, 0}};
    DriverSentence s(c.tags);
    EXPECT_EQ(s.Run(p1, kEmpty, kEmpty, TestLookup), 1) << c.name;
    EXPECT_EQ(g_log, c.log) << c.name;
    EXPECT_EQ(s.Chain(), c.chain) << c.name;
  }
}

TEST(RuleLoop, AnActionThatEndsTheRulesSkipsEverythingAfterIt) {
  const PatternRule end[] = {{"V", nullptr, 4}, {"N", "X", 0}, {nullptr, nullptr, 0}};
  const PatternRule later[] = {{"N", "Y", 0}, {nullptr, nullptr, 0}};
  for (int pass = 1; pass <= 3; ++pass) {
    g_log.clear();
    DriverSentence s("NV");
    // The tables before the ending one are empty, those after it would
    // retag the noun.
    const short status = s.Run(pass == 1 ? end : kEmpty,
                               pass == 2 ? end : (pass < 2 ? later : kEmpty),
                               pass == 3 ? end : later, TestLookup);
    EXPECT_EQ(status, 0) << "pass " << pass;
    EXPECT_EQ(g_log, "4@2 ") << "pass " << pass;
    // Neither the rest of the table nor a later pass ran.
    EXPECT_EQ(s.Chain().find_first_of("XY"), std::string::npos) << s.Chain();
  }
}

TEST(RuleLoop, ActionsSeeTheMatchAndASharedIndexThatStartsAtZero) {
  const PatternRule p1[] = {{"TAN", nullptr, 6}, {"V", nullptr, 6}, {nullptr, nullptr, 0}};
  DriverSentence s(std::vector<std::string>{"T:the", "A:big", "N:dog", "V:barks"});
  g_k_seen = -1;
  EXPECT_EQ(s.Run(p1, kEmpty, kEmpty, TestLookup), 1);
  // The last call was the one-word match: P is the word before A.
  EXPECT_EQ(g_words, "barks,barks,dog");
  EXPECT_EQ(g_k_seen, 7);  // set by the first call
  const PatternRule first[] = {{"TAN", nullptr, 6}, {nullptr, nullptr, 0}};
  DriverSentence again(std::vector<std::string>{"T:the", "A:big", "N:dog"});
  EXPECT_EQ(again.Run(first, kEmpty, kEmpty, TestLookup), 1);
  EXPECT_EQ(g_words, "the,dog,big");
  EXPECT_EQ(g_k_seen, 0);
}

// Actions that tell their pass (when g_claim) they changed tags only by
// Retag: the rules after them see the words retagged before, within and
// after the match, and the words a rebuild deleted, as they do after an
// action that tells nothing.
bool g_claim = false;
SentenceActionEnd ActRetagNext(SentenceMatch& m) {
  m.retagsOnly = g_claim;
  editkit::Retag(editkit::Next(m.B), 'V');
  m.i = m.r;
  return kActionResume;
}
SentenceActionEnd ActRetagBefore(SentenceMatch& m) {
  m.retagsOnly = g_claim;
  editkit::Retag(m.P, 'V');
  m.parser->RebuildTags();
  m.i = m.r;
  return kActionResume;
}
SentenceActionEnd ActDeleteMatch(SentenceMatch& m) {
  m.retagsOnly = g_claim;
  editkit::Retag(m.A, ' ');
  m.parser->RebuildTags();
  m.i = m.r;
  return kActionResume;
}
SentenceActionEnd ActRetagSame(SentenceMatch& m) {
  m.retagsOnly = g_claim;
  editkit::Retag(m.A, m.A->type);
  m.i = m.r;
  return kActionResume;
}
SentenceActionEnd ActRetagNextAndApply(SentenceMatch& m) {
  m.retagsOnly = g_claim;
  editkit::Retag(editkit::Next(m.B), 'V');
  return kActionApplyResult;
}
SentenceAction RetagLookup(int, int value) {
  switch (value) {
    case 1: return ActRetagNext;
    case 2: return ActRetagBefore;
    case 3: return ActDeleteMatch;
    case 4: return ActRetagSame;
    case 5: return ActRetagNextAndApply;
    default: return nullptr;
  }
}

TEST(RuleLoop, RulesAfterARetaggingActionSeeItsTags) {
  const struct {
    const char* name;
    const char* tags;
    int action;          // of the first rule, "N"; the second rule is "V" -> "X"
    const char* result;  // of the first rule
    const char* chain;
  } cases[] = {
      {"the word after the match", "NAAN", 1, nullptr, "*NXANX"},
      {"the word before the match", "ANAAN", 2, nullptr, "*XNAXN*"},
      {"the match deleted", "NVN", 3, nullptr, "*X*"},
      {"a tag set to itself", "NV", 4, nullptr, "*NX*"},
      {"and the rule's result", "NAN", 5, "V", "*XXXX"},
  };
  for (const auto& c : cases) {
    // Loaded from the text form, the table has its start automaton.
    const std::string result = c.result != nullptr ? EncodeTableText(c.result) : "NULL";
    const std::string text = "| 1 | " + EncodeTableText("N") + " | " + result + " | " + std::to_string(c.action) +
                             " |\n| 2 | " + EncodeTableText("V") + " | " + EncodeTableText("X") + " | 0 |\n";
    PatternTable table;
    ASSERT_EQ(0, table.Load(text.data(), text.size()));
    ASSERT_NE(nullptr, StartsOf(table.Rules()));
    for (const bool claim : {false, true}) {
      g_claim = claim;
      DriverSentence s(c.tags);
      EXPECT_EQ(s.Run(table.Rules(), kEmpty, kEmpty, RetagLookup), 1) << c.name;
      EXPECT_EQ(s.Chain(), c.chain) << c.name << (claim ? ", told" : "");
    }
  }
}

TEST(RuleLoop, TheRetagLogHoldsEachChangedWordOnce) {
  DriverSentence s("NNNNNNNNNN");
  s.parser.RebuildTags();
  g_retagLog.Clear();
  editkit::Retag(s.parser.words[1], 'N');  // no change
  editkit::Retag(s.parser.words[1], 'V');
  editkit::Retag(s.parser.words[1], 'A');
  editkit::Retag(nullptr, 'V');
  EXPECT_EQ(g_retagLog.n, 1);
  EXPECT_FALSE(g_retagLog.many);
  for (int k = 2; k <= RetagLog::kWords + 1; ++k) editkit::Retag(s.parser.words[k], 'V');
  EXPECT_EQ(g_retagLog.n, RetagLog::kWords);
  EXPECT_TRUE(g_retagLog.many);
  g_retagLog.Clear();
  EXPECT_EQ(g_retagLog.n, 0);
  EXPECT_FALSE(g_retagLog.many);
}

TEST(RuleLoop, EscapesBracketTagsBeforeTheFirstPass) {
  const PatternRule p1[] = {{"\xA9", "D", 0}, {"_", "N", 0}, {nullptr, nullptr, 0}};
  DriverSentence s(std::vector<std::string>{"[:[", "?:_x", "]:]"});
  EXPECT_EQ(s.Run(p1, kEmpty, kEmpty), 1);
  EXPECT_EQ(s.Chain(), "*DND*");
}

TEST(RuleLoop, AnUnopenedParserDoesNothing) {
  CEnglishParser p;
  const PatternRule* const tables[3] = {kEmpty, kEmpty, kEmpty};
  EXPECT_EQ(RunSentencePasses(&p, tables, nullptr), 0);
  EXPECT_EQ(RunSentencePasses(nullptr, tables, nullptr), 0);
}

// ---------------------------------------------------------------------------
// The real tables over sentences built by hand.

// Concept attribution appends to files in the working directory.
using RealTables = editfixture::RealTablesInTempDir;

TEST_F(RealTables, HandBuiltSentencesRunTheThreePasses) {
  const std::vector<std::vector<std::string>> sentences = {
      {"T:the", "A:big", "N:dog", "V:barks"},
      {"I:it", "Z:rains", ",:,", "T:the", "N:dogs", "V:bark", "D:loudly"},
      {"S:there's", "T:a", "N:club", "P:of", "N:jams", "C:and", "\x89:Smith", "H:3"},
      {"U:do", "R:you", "Z:like", "\x60:`", "(:(", "#:x", "):)", "A:sour", "N:stomach"},
      {"?:_x", "[:[", "]:]", "<:<", ">:>", "-:-", "/:/", "\":\"", "':'", "O:them"},
      {"N:one", "x:is", "G:working", "D:right", "D:now", "e:here", "Y:had", "E:been"},
      {},
  };
  const short ends[] = {'.', '?', 10, '!'};
  for (const auto& words : sentences) {
    for (short end : ends) {
      DriverSentence s(words);
      s.parser.Parse(end, 0);
      EXPECT_EQ(s.parser.endch, end);
      EXPECT_TRUE(s.Flat());
      ASSERT_NO_FATAL_FAILURE(editfixture::ExpectFramedChain(s.Chain(), s.parser.tags));
    }
  }
}

TEST_F(RealTables, GenericRulesOfTheRealTablesApply) {
  // Pass-1 rules "e" -> "V" and "$H" -> "I" (the '$' record becomes 'I').
  DriverSentence s(std::vector<std::string>{"N:Ann", "e:sings", "$:$", "H:5"});
  EXPECT_EQ(s.parser.RunSentenceRules(), 1);
  EXPECT_EQ(s.Chain(), "*NVIH*");
}

// A topic only reads the sentence: told that the sentence is as its last
// rebuild left it, the action leaves the rebuild out and says that nothing
// changed; otherwise it rebuilds (a word tagged blank is gone).
TEST_F(RealTables, TopicsRebuildOnlyAChangedSentence) {
  for (const bool fresh : {true, false}) {
    SCOPED_TRACE(fresh);
    editfixture::Sentence s({{'N', "dog"}, {'V', "barks"}, {'N', "x"}});
    s[3]->type = ' ';
    s.Run(2, 248, 1, fresh);
    EXPECT_EQ(s.last.unchanged, fresh);
    EXPECT_TRUE(s.last.freshOut);
    EXPECT_EQ(s.Chain(), fresh ? "*NV *" : "*NV*");
  }
}

}  // namespace
