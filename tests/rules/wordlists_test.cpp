#include "rules/wordlists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "editfixture.h"
#include "parser/pattern.h"
#include "rules/driver.h"
#include "rules/phrasal.h"
#include "rules/ruletables.h"
#include "rules/themes.h"
#include "table_anchor.h"

extern const unsigned char rules_tables_wordlists_txt[];
extern const std::size_t rules_tables_wordlists_txt_size;

namespace {

using editfixture::Sentence;
using editfixture::W;

std::string ListSourceFile(const char* name) {
  const std::string path = std::string(CONCEPT_SOURCE_DIR) + "/rules/tables/" + name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using editfixture::HasBit;
using editfixture::SetBits;

// A match over positions i to r of the sentence.
SentenceMatch Match(Sentence& s, int i, int r) {
  return SentenceMatch{&s.parser, nullptr, 1, s[i], s[r], s[r - 1], i, static_cast<short>(r), &s.k};
}

// ---------------------------------------------------------------------------
// The embedded tables.

TEST(ActionListTables, PrintBackByteForByteWithTheirCountsAndAnchors) {
  struct Case {
    const char* file;
    const ActionLists* lists;
    int count;
    struct {
      int action, rule, entries;
    } anchors[5];
  } cases[] = {
      {"wordlists.txt", &WordListTable(), 5,
       {{76, 534, 488}, {175, 580, 5}, {193, 597, 3}, {206, 612, 73}, {207, 613, 34}}},
      {"phrasal.txt", &PhrasalTable(), 3,
       {{6, 406, 212}, {209, 614, 193}, {215, 617, 6}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = ListSourceFile(c.file);
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(c.lists->Print(), file);
    EXPECT_EQ(c.lists->Count(), c.count);
    for (const auto& a : c.anchors) {
      if (a.action == 0) continue;
      EXPECT_EQ(c.lists->Rule(a.action), a.rule) << a.action;
      EXPECT_EQ(c.lists->Entries(a.action), a.entries) << a.action;
      // The header names the rule of the pass-1 table that selects the action.
      const PatternRule& rule = SentenceRules(1)[a.rule - 1];
      EXPECT_EQ(rule.action, a.action);
      EXPECT_EQ("\"" + c.lists->Pattern(a.action) + "\"", EncodeTableText(rule.pattern)) << a.action;
    }
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rules_tables_wordlists_txt),
                        rules_tables_wordlists_txt_size),
            ListSourceFile("wordlists.txt"));
  EXPECT_EQ(WordListTable().Entries(1), -1);
}

// The lists as loaded and printed back (every action header and entry
// line), against the entry count and digest of the documented lists
// (table_anchor.h).
TEST(ActionListTables, ListsAsDocumented) {
  const struct {
    const char* file;
    const ActionLists& lists;
    int entries;
    const char* sha256;
  } anchors[] = {
      {"wordlists.txt", WordListTable(), 603,
       "ba50d7567ce3f0880a381adb614081979389d447c7bb90bb4fcdf0500a4b9f8a"},
      {"phrasal.txt", PhrasalTable(), 411,
       "6583fea9069c5296c68ad33b9aaf0d1c8bc89d283955c0b11d38e6acc778e872"},
  };
  for (const auto& a : anchors) {
    int entries = 0;
    for (int action = 1; action < 256; ++action) entries += std::max(a.lists.Entries(action), 0);
    EXPECT_EQ(entries, a.entries) << a.file;
    table_anchor::Rows rows;
    rows.Lines(a.lists.Print());
    EXPECT_EQ(rows.sha256(), a.sha256) << a.file;
  }
}

// ---------------------------------------------------------------------------
// The loader.

TEST(ActionListLoader, RefusesWhatItCannotReadAndNamesTheLine) {
  const std::string head = "- **Action 1** (rule 2 \"NN\"):\n";
  const std::string end = "  - rebuild. Resumes after the match.\n";
  const struct {
    std::string text;
    int line;
  } cases[] = {
      {"  - If A = \"x\": set A 1.1.\n" + end, 1},                      // entry before a header
      {"- **Action 1** (rule 2 NN):\n" + end, 1},                         // pattern without quotes
      {head + "  - If A = \"x\": set A 11.1.\n" + end, 2},                // grammar word 11
      {head + "  - If A 1.32: set A 1.1.\n" + end, 2},                    // bit 32
      {head + "  - If A 1.4-5 = 4: set A 1.1.\n" + end, 2},               // value wider than its field
      {head + "  - If A.colour = 1: set A 1.1.\n" + end, 2},              // unknown field
      {head + "  - If (A = \"x\": set A 1.1.\n" + end, 2},                // unclosed bracket
      {head + "  - If A = \"x\" set A 1.1.\n" + end, 2},                  // no colon
      {head + "  - If A = \"x\": set A 1.1\n" + end, 2},                  // no full stop
      {head + "  - If A = \"x\": print \"%s %d\" with the text of A.\n" + end, 2},  // a second %
      {head + "  - If A = \"x\": print \"none\" with the text of A.\n" + end, 2},   // no %s
      {head + "  - If C = \"x\": set A 1.1.\n" + end, 2},                 // unknown word
      {head + "  - If A = \"x\\q\": set A 1.1.\n" + end, 2},              // unknown escape
      {head + "  - If A = \"x\": set A 1.1.\n", 2},                       // no end
      {head + end + "  - If A = \"x\": set A 1.1.\n", 3},                 // entry after the end
      {head + end + head + end, 3},                                       // action twice
      {head + "  - rebuild. Resumes somewhere.\n", 2},
      {head + "stray\n" + end, 2},
  };
  for (const auto& c : cases) {
    ActionLists lists;
    EXPECT_EQ(lists.Load(c.text.data(), c.text.size()), c.line) << c.text;
    EXPECT_FALSE(lists.error().empty());
    EXPECT_EQ(lists.Count(), 0) << c.text;
  }
}

TEST(ActionListLoader, AcceptsCrLfAndALastLineWithoutLineEnd) {
  const std::string text =
      "- **Action 1** (rule 2 \"N\\x8E\"):\r\n"
      "  - If A = \"x\": set A 1.1.\r\n"
      "\r\n"
      "  - Resumes at i + 1.";
  ActionLists lists;
  ASSERT_EQ(lists.Load(text.data(), text.size()), 0) << lists.error();
  EXPECT_EQ(lists.Entries(1), 2);
  EXPECT_EQ(lists.Pattern(1), "N\\x8E");
  EXPECT_EQ(lists.Print(),
            "- **Action 1** (rule 2 \"N\\x8E\"):\n  - If A = \"x\": set A 1.1.\n  - Resumes at i + 1.\n");
  ActionLists empty;
  EXPECT_EQ(empty.Load(nullptr, 0), 0);
  EXPECT_EQ(empty.Count(), 0);
}

// ---------------------------------------------------------------------------
// The notation, on a list of our own.

const char kLanguage[] =
    "- **Action 1** (rule 1 \"N\"):\n"
    // and binds closer than or
    "  - If A = \"x\" or A = \"y\" and B = \"z\": set A 1.1.\n"
    "  - If (A = \"x\" or A = \"y\") and B = \"z\": set A 1.2.\n"
    // alternatives on different words
    "  - If A = \"v\" or B = \"v\": set A 1.11.\n"
    // fields of grammar bits, negation
    "  - If not A 1.4-5 = 0: set A 1.3.\n"
    // ends: exact, from the stored length
    "  - If A ends \"ing\": set A 1.6.\n"
    "  - If A = \"q\", or A ends one of \"ab\", \"cd\", or A 2.1: set A 1.7.\n"
    // tags, neighbours in the chain
    "  - If A:N and B:~V and A+:[NV] and B+:* and A++:~[*]: set A 1.8.\n"
    "  - If B+:~N and not B+ = \"x\" and B+ != \"x\": set A 1.9, set B+ 1.9, B+ -> `Q`.\n"
    "  - If A's first text character is a capital and A's second text character is a small letter: "
    "set A 1.10.\n"
    // a tag set with a byte above 0x7F
    "  - If A:[Q\\x8E]: set A 1.12.\n"
    // alternatives that all need an ending of A
    "  - If A ends \"xy\" or A ends \"q\" and B ends \"z\": set A 1.13.\n"
    "  - If A.sensemark = 1 and A.prevtag != `R` and tran(A) has Q: A.kindmark := 1, A.prevtag := "
    "`\\x89`, A 1.4-5 := 2, clear A 2.1,2.2.\n"
    "  - If B in {\"Down\", \"up\"}: tran(A) := \"pulled \\\"down\\\"\", print \" \\\\%s\\\\=> "
    "taken\\n\" with the text of A, B -> blank.\n"
    "  - Resumes at i + 1.\n";

class Language : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(lists_.Load(kLanguage, std::strlen(kLanguage)), 0) << lists_.error(); }
  SentenceActionEnd Run(Sentence& s, int i, int r) {
    m_ = Match(s, i, r);
    return lists_.Run(1, m_);
  }
  ActionLists lists_;
  SentenceMatch m_{};
};

TEST_F(Language, PrintsBackWhatItRead) { EXPECT_EQ(lists_.Print(), kLanguage); }

TEST_F(Language, AndBindsCloserThanOrAndBracketsGroup) {
  const struct {
    const char* a;
    const char* b;
    bool bit1, bit2, bit11;
  } cases[] = {
      {"x", "q", true, false, false}, {"X", "z", true, true, false},  {"y", "q", false, false, false},
      {"y", "z", true, true, false},  {"y", "Z", true, true, false},   {"y", "zz", false, false, false},
      {"v", "q", false, false, true}, {"q", "V", false, false, true},
      // a literal of another test only
      {"z", "z", false, false, false}, {"Down", "x", false, false, false},
  };
  for (const auto& c : cases) {
    Sentence s({{'N', c.a}, {'N', c.b}});
    Run(s, 1, 2);
    EXPECT_EQ(HasBit(s[1], 1, 1), c.bit1) << c.a << " " << c.b;
    EXPECT_EQ(HasBit(s[1], 1, 2), c.bit2) << c.a << " " << c.b;
    EXPECT_EQ(HasBit(s[1], 1, 11), c.bit11) << c.a << " " << c.b;
  }
}

// A word's text equals a literal ignoring the case of A-Z only: the
// characters beside the letters ('@', '[', '`', '{') and bytes above 0x7F
// stay as they are, and a text longer than eight or sixteen bytes is
// compared whole.
TEST(ActionListTexts, OnlyTheAsciiCapitalsFold) {
  const char kList[] =
      "- **Action 1** (rule 1 \"N\"):\n"
      "  - If A in {\"a@[z\", \"`{\", \"\\x8e\\xc1b\", \"abcdefghijklmnopqrstu\"}: set A 1.1.\n"
      "  - Resumes at i + 1.\n";
  ActionLists lists;
  ASSERT_EQ(lists.Load(kList, std::strlen(kList)), 0) << lists.error();
  const struct {
    const char* text;
    bool holds;
  } cases[] = {
      {"a@[z", true},        {"A@[Z", true},
      {"a`[z", false},       {"a@{z", false},
      {"`{", true},          {"@[", false},
      {"\x8e\xc1" "B", true}, {"\xae\xe1" "b", false},
      {"ABCDEFGHIJKLMNOPQRSTU", true},  {"abcdefghijklmnopqrstU", true},
      {"ABCDEFGHIJKLMNOPQRST", false},  {"ABCDEFGHIJKLMNOPQRSTUV", false},
  };
  for (const auto& c : cases) {
    Sentence s({{'N', c.text}, {'N', "x"}});
    SentenceMatch m = Match(s, 1, 2);
    lists.Run(1, m);
    EXPECT_EQ(HasBit(s[1], 1, 1), c.holds) << c.text;
  }
}

TEST_F(Language, EndingsAreExactAndCountFromTheStoredLength) {
  Sentence s({{'N', "running"}, {'N', "RUNNING"}, {'N', "running"}, {'N', "slab"}, {'N', "Q"}});
  s[3]->len = 4;  // "runn"
  for (int i = 1; i <= 5; ++i) Run(s, i, i);
  EXPECT_TRUE(HasBit(s[1], 1, 6));
  EXPECT_FALSE(HasBit(s[2], 1, 6));
  EXPECT_FALSE(HasBit(s[3], 1, 6));
  EXPECT_TRUE(HasBit(s[4], 1, 7));   // ends one of "ab"
  EXPECT_TRUE(HasBit(s[5], 1, 7));   // = "q", ignoring case
  EXPECT_FALSE(HasBit(s[1], 1, 7));
}

TEST_F(Language, AlternativesOfEndingsAtTheStoredLength) {
  const struct {
    const char* a;
    const char* b;
    short len;  // of A; 0: its text's
    bool holds;
  } cases[] = {
      {"axy", "w", 0, true},   {"aq", "z", 0, true},    {"aq", "w", 0, false}, {"ax", "z", 0, false},
      {"axyb", "w", 3, true},  {"axy", "w", 2, false},  {"xy", "w", 7, false}, {"aXY", "w", 0, false},
      {"q", "z", 0, true},     {"", "z", 0, false},
  };
  for (const auto& c : cases) {
    Sentence s({{'N', c.a}, {'N', c.b}});
    if (c.len != 0) s[1]->len = c.len;
    Run(s, 1, 2);
    EXPECT_EQ(HasBit(s[1], 1, 13), c.holds) << c.a << " " << c.b << " " << c.len;
  }
}

// Entries are found through the texts, endings and grammar bits they need;
// a bit set or cleared by an entry before is seen by the entries after it,
// and a text or ending met spares the bit.
TEST(ActionListKeys, EntriesSeeTheBitsTheEntriesBeforeThemLeft) {
  const std::string text =
      "- **Action 1** (rule 1 \"N\"):\n"
      "  - If A = \"set\": set A 3.4.\n"
      "  - If A 3.4 or A ends \"zz\" or A+ = \"then\": set A 3.5.\n"
      "  - If A 3.5 and A ends one of \"it\", \"zz\": clear A 3.4.\n"
      "  - If A 3.4-6 = 2 or A+ 1.7: set A 3.7.\n"
      "  - Resumes after the match.\n";
  ActionLists lists;
  ASSERT_EQ(lists.Load(text.data(), text.size()), 0) << lists.error();
  const struct {
    const char* a;
    const char* next;
    bool nextBit;
    bool bit4, bit5, bit7;
  } cases[] = {
      {"set", "x", false, true, true, false},     // 3.4 set, so 3.5; "set" does not end "it"
      {"SET", "x", false, true, true, false},     // texts ignore case
      {"sezz", "x", false, false, true, true},    // an ending: 3.5, so 3.4-6 = 2
      {"set", "then", false, true, true, false},
      {"sit", "then", false, false, true, true},  // the next word's text
      {"sit", "x", false, false, false, false},
      {"sit", "x", true, false, false, true},     // the next word's bit
  };
  for (const auto& c : cases) {
    Sentence s({{'N', c.a}, {'N', c.next}});
    if (c.nextBit) GramSet(s[2]->egram, 1, 7);
    SentenceMatch m = Match(s, 1, 1);
    lists.Run(1, m);
    EXPECT_EQ(HasBit(s[1], 3, 4), c.bit4) << c.a << " " << c.next;
    EXPECT_EQ(HasBit(s[1], 3, 5), c.bit5) << c.a << " " << c.next;
    EXPECT_EQ(HasBit(s[1], 3, 7), c.bit7) << c.a << " " << c.next;
  }
}

// An entry that needs a text of A and one of the word after it is found
// through either: it holds only when both are met.
TEST(ActionListKeys, TextsOfTwoWordsBothCount) {
  const std::string text =
      "- **Action 1** (rule 1 \"N\"):\n"
      "  - If A+ = \"then\" and A = \"so\": set A 3.4.\n"
      "  - If A = \"so\" and A+ = \"then\": set A 3.5.\n"
      "  - Resumes after the match.\n";
  ActionLists lists;
  ASSERT_EQ(lists.Load(text.data(), text.size()), 0) << lists.error();
  const struct {
    const char* a;
    const char* next;
    bool holds;
  } cases[] = {
      {"so", "then", true}, {"SO", "Then", true}, {"so", "than", false}, {"sow", "then", false},
  };
  for (const auto& c : cases) {
    Sentence s({{'N', c.a}, {'N', c.next}});
    SentenceMatch m = Match(s, 1, 1);
    lists.Run(1, m);
    EXPECT_EQ(HasBit(s[1], 3, 4), c.holds) << c.a << " " << c.next;
    EXPECT_EQ(HasBit(s[1], 3, 5), c.holds) << c.a << " " << c.next;
  }
}

TEST_F(Language, GrammarFieldsCharactersAndMarks) {
  Sentence s({{'N', "Ab", "Q"}, {'N', "AB"}});
  s[1]->sensemark = 1;
  GramSetField(s[1]->egram, 1, 4, 5, 3);
  s[1]->egram.w[2] = 0x7;
  Run(s, 1, 2);
  in_word* a = s[1];
  EXPECT_TRUE(HasBit(a, 1, 3));   // 1.4-5 was not 0
  EXPECT_TRUE(HasBit(a, 1, 10));  // "Ab"
  EXPECT_EQ(a->kindmark, 1);
  EXPECT_EQ(a->prevtag, 0x89);
  EXPECT_EQ(GramField(a->egram, 1, 4, 5), 2u);
  EXPECT_EQ(a->egram.w[2], 0x1u);  // 2.1 and 2.2 cleared
  Run(s, 2, 2);
  EXPECT_FALSE(HasBit(s[2], 1, 10));  // "AB": the second character is a capital
  EXPECT_EQ(s[2]->kindmark, 0);       // no sensemark
}

TEST_F(Language, TagTestsOnTheWordsAfterAAndB) {
  // A:N and B:~V and A+:[NV] and B+:* and A++:~[*]
  const struct {
    std::initializer_list<W> words;
    int r;
    bool holds;
  } cases[] = {
      {{{'N', "a"}, {'V', "b"}, {'N', "c"}}, 3, true},
      {{{'N', "a"}, {'A', "b"}, {'N', "c"}}, 3, false},  // A+ is neither N nor V
      {{{'N', "a"}, {'V', "b"}, {'V', "c"}}, 3, false},  // B is V
      {{{'N', "a"}, {'N', "b"}}, 2, false},              // A++ is the closing frame
      {{{'N', "a"}, {'N', "b"}, {'N', "c"}}, 2, false},  // B+ is not the frame
      {{{'V', "a"}, {'N', "b"}, {'N', "c"}}, 3, false},  // A is V
  };
  for (const auto& c : cases) {
    Sentence s(c.words);
    Run(s, 1, c.r);
    EXPECT_EQ(HasBit(s[1], 1, 8), c.holds) << s.parser.tags << " up to " << c.r;
  }
}

TEST_F(Language, TagSetsHoldBytesAboveTheAsciiRange) {
  const struct {
    unsigned char tag;
    bool holds;
  } cases[] = {{'Q', true}, {0x8E, true}, {0x0E, false}, {0xCE, false}, {'N', false}, {0, false}};
  for (const auto& c : cases) {
    Sentence s({{'N', "a"}});
    s[1]->type = c.tag;
    Run(s, 1, 1);
    EXPECT_EQ(HasBit(s[1], 1, 12), c.holds) << static_cast<int>(c.tag);
  }
}

TEST_F(Language, NeighboursComeFromTheChainAndAMissingOneTakesNoChange) {
  // A match whose B is the closing frame: B+ is not there.
  Sentence s({{'N', "w"}});
  ASSERT_EQ(s.parser.nwords, 3);
  Run(s, 1, 2);
  EXPECT_TRUE(HasBit(s[1], 1, 9));  // B+:~N and B+ != "x" hold for a missing word
  // B+ there: it takes the bit and the tag.
  Sentence t({{'N', "w"}, {'N', "v"}, {'A', "u"}});
  Run(t, 1, 2);
  EXPECT_TRUE(HasBit(t[1], 1, 9));
  EXPECT_TRUE(HasBit(t[3], 1, 9));
  EXPECT_EQ(t[3]->type, 'Q');
}

TEST_F(Language, TextsArePrintedAroundTheWordNeverThroughAFormat) {
  Sentence s({{'N', "50%s%n"}, {'P', "DOWN"}});
  testing::internal::CaptureStdout();
  const SentenceActionEnd end = Run(s, 1, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " \\50%s%n\\=> taken\n");
  EXPECT_STREQ(s[1]->tran, "pulled \"down\"");
  // B is marked for deletion; there is no rebuild in this list.
  EXPECT_EQ(s[2]->type, ' ');
  EXPECT_EQ(s.parser.nwords, 4);
  EXPECT_EQ(end, kActionResume);
  EXPECT_EQ(m_.i, 1);  // resumes at i + 1
}

TEST_F(Language, AnActionThatIsNotHeldResumesAfterTheMatch) {
  Sentence s({{'N', "x"}, {'N', "z"}});
  SentenceMatch m = Match(s, 1, 2);
  EXPECT_EQ(lists_.Run(99, m), kActionResume);
  EXPECT_EQ(m.i, 2);
  EXPECT_EQ(s[1]->egram.w[1], 0u);
}

// An action tells its pass that it changed tags only by retagging (so that
// the pass reads again only the words retagged) unless an effect it applied
// wrote what the rebuild's per-record hook reads besides the tag: the
// prevtag and the grammar bits 6.6, 6.27, 8.5, 8.12 and 8.18.  On a fresh
// sentence its closing rebuild then brings up to date only those words.
TEST(ActionListEffects, OnlyRetagsUnlessAnEffectWritesWhatTheRebuildReads) {
  const char kList[] =
      "- **Action 1** (rule 1 \"N\"):\n"
      "  - If A = \"retag\": A -> `V`, set A 1.1, clear A 8.11, A 6.0-5 := 3, A.kindmark := 1, "
      "tran(A) := \"t\", print \"%s\\n\" with the text of A.\n"
      "  - If A = \"bit\": set A 8.12.\n"
      "  - If A = \"cleared\": clear A 6.27.\n"
      "  - If A = \"bits\": A 8.4-6 := 0.\n"
      "  - If A = \"field\": A.prevtag := `A`.\n"
      "  - If A = \"blank\": A -> blank.\n"
      "  - rebuild. Resumes at i + 1.\n";
  ActionLists lists;
  ASSERT_EQ(lists.Load(kList, std::strlen(kList)), 0) << lists.error();
  const struct {
    const char* text;
    bool retagsOnly;
    const char* tags;  // after the action, on a fresh sentence
  } cases[] = {
      {"retag", true, "*VN*"}, {"bit", false, "*NN*"},  {"cleared", false, "*NN*"}, {"bits", false, "*NN*"},
      {"field", false, "*NN*"}, {"blank", true, "*N*"}, {"other", true, "*NN*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Sentence s({{'N', c.text}, {'N', "x"}});
    SentenceMatch m = Match(s, 1, 2);
    m.freshIn = true;
    testing::internal::CaptureStdout();
    lists.Run(1, m);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m.retagsOnly, c.retagsOnly);
    EXPECT_STREQ(s.parser.tags, c.tags);
    EXPECT_TRUE(m.freshOut);
  }
}

// ---------------------------------------------------------------------------
// The word lists of pass 1.

TEST(WordList76, TagTestsDecideWhichEntriesHold) {
  Sentence s({{'V', "bow"}, {'N', "bow"}, {'V', "Bows"}});
  for (int i = 1; i <= 3; ++i) SetBits(s[i], {{4, 28}});
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(s.Run(1, 534, i), kActionResume);
    EXPECT_EQ(s.last.i, i);  // resumes at i + 1
  }
  EXPECT_FALSE(HasBit(s[1], 4, 28));
  EXPECT_TRUE(HasBit(s[2], 4, 28));
  EXPECT_FALSE(HasBit(s[3], 4, 28));
}

TEST(WordList76, RetagsAndRebuilds) {
  Sentence s({{'#', "u.s."}, {'N', "May"}, {'V', "may"}, {'#', "5th"}});
  for (int i = 1; i <= 4; ++i) s.Run(1, 534, i);
  EXPECT_STREQ(s.parser.tags, "*NNVH*");
  EXPECT_TRUE(HasBit(s[1], 4, 25));
}

TEST(WordList76, TheClosingRebuildIsLeftOutOnlyForAFreshSentenceLeftAsItWas) {
  // An entry that holds (the tag of "May" changes): the closing rebuild
  // runs although the sentence was fresh, and the tag string follows.
  Sentence s({{'V', "May"}, {'D', "qqq"}});
  s.Run(1, 534, 1, true);
  EXPECT_STREQ(s.parser.tags, "*ND*");
  EXPECT_TRUE(s.last.freshOut);
  EXPECT_FALSE(s.last.unchanged);
  // No entry holds: a sentence that was fresh is left fresh without one,
  // unchanged...
  s.Run(1, 534, 2, true);
  EXPECT_TRUE(s.last.freshOut);
  EXPECT_TRUE(s.last.unchanged);
  EXPECT_STREQ(s.parser.tags, "*ND*");
  // ...and one that was not gets its rebuild: the word marked deleted goes.
  s[1]->type = ' ';
  s.Run(1, 534, 2, false);
  EXPECT_TRUE(s.last.freshOut);
  EXPECT_FALSE(s.last.unchanged);
  EXPECT_EQ(s.Chain(), "*D*");
  EXPECT_EQ(s.parser.nwords, 3);
}

TEST(WordList76, PrintsItsConceptLines) {
  Sentence s({{'V', "arm"}, {'N', "Autumn"}, {'N', "Monaco"}, {'N', "comforts"}});
  SetBits(s[1], {{3, 8}});
  SetBits(s[3], {{4, 10}, {4, 25}});
  testing::internal::CaptureStdout();
  for (int i = 1; i <= 4; ++i) s.Run(1, 534, i);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " \\arm\\=> weapon\n"
            " \\Autumn\\=> season\n"
            " \\Monaco\\=> principality\n"
            " \\comforts\\=> amenity\n");
  EXPECT_FALSE(HasBit(s[1], 3, 8));
  EXPECT_TRUE(HasBit(s[1], 4, 28));
  EXPECT_TRUE(HasBit(s[2], 6, 4));
}

TEST(WordList76, MarksWalkingAndReplacesTexts) {
  Sentence s({{'V', "sauntered"}, {'V', "sleepwalked"}, {'N', "sole", "information"}, {'N', "fish"}});
  for (int i = 1; i <= 3; ++i) s.Run(1, 534, i);
  EXPECT_EQ(s[1]->walkmark, 1);
  EXPECT_EQ(s[2]->walkmark, 1);  // ends "walked"
  EXPECT_EQ(s[3]->rulemark, 1);
  EXPECT_STREQ(s[3]->tran, "only");
}

TEST(WordList175, CookingAndGain) {
  Sentence s({{'V', "prepared"}, {'N', "meal"}, {'V', "won"}, {'N', "prize"}});
  GramSetField(s[2]->egram, 1, 2, 3, 1);
  EXPECT_EQ(s.Run(1, 580, 1), kActionResume);
  EXPECT_EQ(s.last.i, 2);
  EXPECT_STREQ(s[1]->tran, "cook");
  s.Run(1, 580, 3);
  EXPECT_EQ(s[3]->gainmark, 1);
  EXPECT_EQ(s[1]->gainmark, 0);
}

TEST(WordList193, AnAdjectiveFirstAndNoRebuild) {
  Sentence s({{'V', "lies"}, {'P', "in", "A"}});
  SetBits(s[1], {{3, 17}, {3, 4}});
  EXPECT_EQ(s.Run(1, 597, 1), kActionResume);
  EXPECT_EQ(s.last.i, 2);
  EXPECT_EQ(s[2]->type, 'A');
  EXPECT_EQ(s[2]->rulemark, 1);
  EXPECT_STREQ(s.parser.tags, "*VP*");  // the tag string follows at the next rebuild
  EXPECT_FALSE(HasBit(s[1], 3, 17));
  EXPECT_FALSE(HasBit(s[1], 3, 4));
  EXPECT_TRUE(HasBit(s[1], 1, 12));
}

TEST(WordList206, TreadingOnToesAndScoringGoals) {
  Sentence s({{'V', "trampled"}, {'N', "toes"}, {'V', "scored"}, {'N', "goals"}});
  SetBits(s[4], {{2, 5}});
  s.Run(1, 612, 1);
  EXPECT_EQ(s[2]->type, ' ');
  EXPECT_TRUE(HasBit(s[1], 2, 10));
  EXPECT_EQ(s.parser.nwords, 6);  // no rebuild
  testing::internal::CaptureStdout();
  s.Run(1, 612, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " \\goals\\=> ball\n");
  EXPECT_FALSE(HasBit(s[4], 2, 5));
}

TEST(WordList207, ATitleBeforeANameGoesAtTheRebuild) {
  Sentence s({{'N', "Mr"}, {'N', "Smith"}});
  SetBits(s[2], {{4, 10}, {1, 10}});
  EXPECT_EQ(s.Run(1, 613, 1), kActionResume);
  EXPECT_EQ(s.Chain(), "*N*");
  EXPECT_STREQ(s[1]->text, "Smith");
}

// ---------------------------------------------------------------------------
// The real tables over whole sentences.

using editfixture::InTempDir;

TEST_F(InTempDir, AllThreePassesRunOverHandBuiltSentences) {
  const std::initializer_list<W> sentences[] = {
      {{'R', "they"}, {'V', "pulled"}, {'N', "troops"}, {'D', "down"}, {'P', "near"}, {'N', "arm"}},
      {{'N', "Mr"}, {'N', "Smith"}, {'X', "is"}, {'V', "fishing"}, {'P', "in"}, {'T', "the"}, {'N', "lake"}},
      {{'I', "two"}, {'z', "cats"}, {'V', "trampled"}, {'M', "his"}, {'N', "toes"}, {',', ","},
       {'V', "took"}, {'D', "off"}},
      {{'#', "u.s.a."}, {'V', "lies"}, {'P', "between"}, {'N', "seasons"}},
      {{'N', "Mary"}, {'Y', "has"}, {'T', "a"}, {'N', "car", "NV"}, {'X', "are"}, {'V', "going", "VA"}},
      {{'T', "the"}, {'N', "ditch"}, {'X', "can"}, {'V', "shadowed"}, {'H', "two"}, {'z', "men"},
       {'P', "with"}, {'A', "fast"}, {'N', "muscles"}, {'D', "up"}},
  };
  for (const auto& words : sentences) {
    Sentence s(words);
    testing::internal::CaptureStdout();
    const PatternRule* const tables[3] = {SentenceRules(1), SentenceRules(2), SentenceRules(3)};
    EXPECT_EQ(RunSentencePasses(&s.parser, tables, FindSentenceAction), 1);
    testing::internal::GetCapturedStdout();
    EXPECT_GE(s.parser.nwords, 2);
  }
}

}  // namespace
