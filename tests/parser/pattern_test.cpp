#include "parser/pattern.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/language.h"
#include "lexicon/word.h"

namespace {

// The text of a pattern table with the patterns given as rules 1, 2, ...,
// none with an action.
std::string TableText(const std::vector<std::string>& patterns) {
  std::string text;
  for (std::size_t k = 0; k < patterns.size(); ++k)
    text += "| " + std::to_string(k + 1) + " | " + EncodeTableText(patterns[k]) + " | NULL | 0 |\n";
  return text;
}

// Loads a table of the patterns as TableText writes them; 0, or the line
// of the first bad row.
int LoadPatterns(PatternTable& table, const std::vector<std::string>& patterns) {
  const std::string text = TableText(patterns);
  return table.Load(text.data(), text.size());
}

// A sentence of zero-filled records built from tokens "T" or "T:text" (T the
// tag byte), with its null-ended word array and tag string.
struct PatternSentence {
  std::vector<std::unique_ptr<in_word>> recs;
  std::vector<in_word*> words;
  std::string tags;

  explicit PatternSentence(const std::vector<std::string>& tokens) {
    for (const std::string& tok : tokens) {
      auto w = std::make_unique<in_word>();
      w->type = static_cast<unsigned char>(tok[0]);
      w->tran = w->tranbuf;
      if (tok.size() > 2 && tok[1] == ':') WordFieldCopy(w->text, tok.c_str() + 2);
      tags.push_back(tok[0]);
      words.push_back(w.get());
      recs.push_back(std::move(w));
    }
    words.push_back(nullptr);
  }
  short n() const { return static_cast<short>(recs.size()); }
  in_word* operator[](int i) { return recs[i].get(); }
  std::string types() const {
    std::string out;
    for (const auto& w : recs) out.push_back(static_cast<char>(w->type));
    return out;
  }
};

// Base hooks over a sentence, logging the tag hooks: "B<i><c>" for
// BeforeSetTag, "T<i><c>" for SetTag, "S<i><c>" for SetSubTag.
class Hooks : public PatternHooks {
 public:
  explicit Hooks(PatternSentence& s) : s_(s) {}
  in_word* HookWord(short i) override { return s_.words[i]; }
  void SetTag(short i, const char* c) override {
    Log('T', i, c);
    PatternHooks::SetTag(i, c);
  }
  void SetSubTag(short i, const char* c) override {
    Log('S', i, c);
    PatternHooks::SetSubTag(i, c);
  }
  void BeforeSetTag(short i, const char* c) override {
    Log('B', i, c);
    PatternHooks::BeforeSetTag(i, c);
  }
  std::string log;

 private:
  void Log(char kind, short i, const char* c) {
    log.push_back(kind);
    log += std::to_string(i);
    log.push_back(*c);
    log.push_back(' ');
  }
  PatternSentence& s_;
};

short Match(PatternSentence& s, short start, const char* pattern) {
  Hooks hooks(s);
  return MatchPattern(hooks, s.words.data(), s.tags.c_str(), start, s.n(), pattern);
}

// ---------------------------------------------------------------------------
// Text form of tables.

TEST(TableText, ReadsRowsOfTextsNullsAndWords) {
  const std::string data =
      "| 1 | \"\\x60to\\x60[Vue]\" | \"B\" | 0 |\n"
      "| 2 | \"a b\" | NULL | 17 |\r\n"
      "| 3 | \"\\x93\\x22\\x7C\\x5C\" | \"\" | 255 |";  // no line end on the last line
  std::vector<TableRow> rows;
  ASSERT_EQ(0, ReadTableRows(data.data(), data.size(), &rows));
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(kCellWord, rows[0][0].kind);
  EXPECT_EQ("1", rows[0][0].text);
  EXPECT_EQ(kCellText, rows[0][1].kind);
  EXPECT_EQ("`to`[Vue]", rows[0][1].text);
  EXPECT_EQ("a b", rows[1][1].text);  // blanks inside a text are kept
  EXPECT_EQ(kCellNull, rows[1][2].kind);
  EXPECT_EQ(std::string("\x93\"|\\"), rows[2][1].text);
  EXPECT_EQ(kCellText, rows[2][2].kind);
  EXPECT_EQ("", rows[2][2].text);
}

TEST(TableText, EscapeTakesExactlyTwoHexDigits) {
  const std::string data = "| \"\\x411\\x4142\" |\n";
  std::vector<TableRow> rows;
  ASSERT_EQ(0, ReadTableRows(data.data(), data.size(), &rows));
  EXPECT_EQ("A1A42", rows[0][0].text);
}

TEST(TableText, RejectsMalformedLinesWithTheirNumber) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"| 1 | \"abc | 0 |", "unclosed quote"},
      {"| 1 | \"a\\x4\" | 0 |", "one hex digit"},
      {"| 1 | \"a\\xZZ\" | 0 |", "no hex digits"},
      {"| 1 | \"a\\y41\" | 0 |", "not an \\x escape"},
      {"| 1 | \"a\\x00\" | 0 |", "escaped NUL"},
      {"| 1 | \"a\\", "escape at the end"},
      {"| 1 | \"a\" | 0", "row not closed"},
      {"1 | \"a\" | 0 |", "row not opened"},
      {"| 1 | \"a\" \"b\" |", "two texts in one cell"},
      {"| 1 |  | 0 |", "empty cell"},
      {"", "empty line"},
      {"|", "no cell"},
  };
  for (const auto& c : cases) {
    const std::string data = std::string("| 1 | \"ok\" | 0 |\n") + c.line + "\n";
    std::vector<TableRow> rows;
    EXPECT_EQ(2, ReadTableRows(data.data(), data.size(), &rows)) << c.why;
    EXPECT_EQ(1u, rows.size()) << c.why;
  }
}

TEST(TableText, EncodesTheEscapedBytesInUpperCaseHex) {
  EXPECT_EQ("\"a b\\x7C\\x5C\\x60\\x22\\x80\\xFFz\"",
            EncodeTableText(std::string("a b|\\`\"\x80\xFF" "z")));
  TableRow row(3);
  row[0].kind = kCellWord;
  row[0].text = "12";
  row[1].kind = kCellText;
  row[1].text = "N`x`";
  row[2].kind = kCellNull;
  EXPECT_EQ("| 12 | \"N\\x60x\\x60\" | NULL |", WriteTableRow(row));
}

TEST(PatternTableTest, LoadsRulesEndedByANullPattern) {
  const std::string data =
      "| 1 | \"[XPp]\\x60those\\x60P\" | \". \" | 0 |\n"
      "| 2 | \"*Zu*\" | NULL | 11 |\n";
  PatternTable table;
  ASSERT_EQ(0, table.Load(data.data(), data.size()));
  ASSERT_EQ(2u, table.Count());
  const PatternRule* r = table.Rules();
  EXPECT_STREQ("[XPp]`those`P", r[0].pattern);
  EXPECT_STREQ(". ", r[0].result);
  EXPECT_EQ(0, r[0].action);
  EXPECT_STREQ("*Zu*", r[1].pattern);
  EXPECT_EQ(nullptr, r[1].result);
  EXPECT_EQ(11, r[1].action);
  EXPECT_EQ(nullptr, r[2].pattern);
}

TEST(PatternTableTest, RejectsBadRowsAndStaysEmpty) {
  const struct {
    const char* second;
    const char* why;
  } cases[] = {
      {"| 3 | \"A\" | NULL | 0 |", "rule number out of sequence"},
      {"| 2 | \"A\" | NULL | 256 |", "action above 255"},
      {"| 2 | \"A\" | NULL | -1 |", "negative action"},
      {"| 2 | \"A\" | NULL |", "three cells"},
      {"| 2 | NULL | NULL | 0 |", "null pattern"},
      {"| 2 | \"A\" | B | 0 |", "result neither text nor NULL"},
      {"| 2 | \"A\" | NULL | \"0\" |", "action as a text"},
  };
  for (const auto& c : cases) {
    const std::string data = std::string("| 1 | \"N\" | \"V\" | 0 |\n") + c.second + "\n";
    PatternTable table;
    EXPECT_EQ(2, table.Load(data.data(), data.size())) << c.why;
    EXPECT_EQ(0u, table.Count()) << c.why;
    EXPECT_EQ(nullptr, table.Rules()[0].pattern) << c.why;
  }
}

// ---------------------------------------------------------------------------
// Word and set tests.

TEST(WordTests, WordTextIgnoresCaseAndLemmaIsExact) {
  PatternSentence s({"*", "V:To", "V:went", "*"});
  char lemma[] = "go";
  s[2]->lemma = lemma;
  EXPECT_EQ(1, IsWordText(s[1], "to"));
  EXPECT_EQ(1, IsWordText(s[1], "TO"));
  EXPECT_EQ(0, IsWordText(s[1], "t"));
  EXPECT_EQ(1, IsWordText(s[2], "go"));
  EXPECT_EQ(0, IsWordText(s[2], "GO"));
  EXPECT_EQ(0, IsWordText(nullptr, "go"));
}

// The text test ignores case exactly as stroemicmp does, for every pair of
// bytes (letters of the code page above 0x7F among them) and for texts of
// different lengths.
TEST(WordTests, WordTextIgnoresCaseAsTheCodePageDoes) {
  in_word w{};
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      const char text[] = {'a', static_cast<char>(x), 'b', '\0'};
      const char s[] = {'A', static_cast<char>(y), 'B', '\0'};
      std::memcpy(w.text, text, sizeof text);
      ASSERT_EQ(stroemicmp(text, s) == 0, IsWordText(&w, s) == 1) << x << " " << y;
    }
  }
  std::strcpy(w.text, "go");
  for (const char* s : {"g", "goo", "", "GO", "Go!"}) EXPECT_EQ(stroemicmp("go", s) == 0, IsWordText(&w, s) == 1) << s;
}

TEST(WordTests, SetTests) {
  EXPECT_EQ(1, AllInSet("DdKk", "dDk"));
  EXPECT_EQ(1, AllInSet("DdKk", ""));
  EXPECT_EQ(0, AllInSet("DdKk", "dN"));
  EXPECT_EQ(1, AnyInSet("VXY", "NNX"));
  EXPECT_EQ(0, AnyInSet("VXY", "NN"));
  EXPECT_EQ(0, AnyInSet("VXY", ""));
  EXPECT_EQ(1, AllInSet("\x93", "\x93\x93"));
}

TEST(WordTests, SetWordTagKeepsPreviousAndSegmentTags) {
  PatternSentence s({"N", "N"});
  SetWordTag(s[0], 'V');
  EXPECT_EQ('V', s[0]->type);
  EXPECT_EQ('N', s[0]->prevtag);
  EXPECT_EQ(0, s[0]->savedtag);
  s[1]->savedtag = 'A';  // a segment head whose own tag was 'A'
  SetWordTag(s[1], 'V');
  EXPECT_EQ('V', s[1]->type);
  EXPECT_EQ('A', s[1]->prevtag);
  EXPECT_EQ('V', s[1]->savedtag);
}

// ---------------------------------------------------------------------------
// Matcher.

struct MatchCase {
  const char* pattern;
  std::vector<std::string> tokens;
  short start;
  short want;
};

TEST(MatchPatternTest, WorkedExamplesAndElements) {
  const MatchCase cases[] = {
      // Gaps.
      {"X<DdKk>V", {"*", "X", "d", "D", "V", "*"}, 1, 4},
      {"X<DdKk>V", {"*", "X", "N", "V", "*"}, 1, 0},
      {"X<DdKk>V", {"*", "X", "V", "*"}, 1, 2},  // empty gap
      {"C,~<,>,", {"*", "C", ",", ",", "*"}, 1, 0},  // a negated gap may not be empty
      {"C,~<,>,", {"*", "C", ",", "N", ",", "*"}, 1, 4},
      {"*y~<VXY>,C", {"*", "y", ",", "C", "*"}, 0, 0},
      {"*y~<VXY>,C", {"*", "y", "N", "d", ",", "C", "*"}, 0, 5},
      {"*y~<VXY>,C", {"*", "y", "N", "X", ",", "C", "*"}, 0, 0},
      {"X<>V", {"*", "X", "N", "Q", "V", "*"}, 1, 4},     // empty gap set: any tags
      {"X<$>V", {"*", "X", "N", "Q", "V", "*"}, 1, 4},    // '$' gap: any tags
      {"X~<$>V", {"*", "X", "N", "V", "*"}, 1, 3},
      {"X<N>[V]Q", {"*", "X", "N", "V", "N", "V", "Q", "*"}, 1, 0},  // first target only
      {"X<DdKk>[VugG][PQ]", {"*", "X", "d", "g", "P", "*"}, 1, 4},
      {"X<_N>V", {"*", "X", "(", "T", "]", "V", "*"}, 1, 5},
      {"X<d>`go`", {"*", "X", "d", "V:Go", "*"}, 1, 3},
      {"X<d>`go`", {"*", "X", "d", "V:gone", "*"}, 1, 0},
      {"X<N>`go`N", {"*", "X", "V:go", "N", "*"}, 1, 3},  // text target, then N
      {"X<d>[NV]", {"*", "X", "d", "d", "*"}, 1, 0},
      // A tag the gap's set rejects before the target fails the match.
      {"X<d>`go`", {"*", "X", "N", "V:go", "*"}, 1, 0},
      {"X~<N>`go`", {"*", "X", "d", "V:go", "*"}, 1, 3},
      {"X~<N>`go`", {"*", "X", "N", "V:go", "*"}, 1, 0},
      {"X<d>VQ", {"*", "X", "d", "V", "N", "V", "Q", "*"}, 1, 0},
      {"X<dVN>VQ", {"*", "X", "d", "V", "N", "V", "Q", "*"}, 1, 6},
      {"X<dV>VQ", {"*", "X", "d", "V", "V", "Q", "*"}, 1, 5},  // a gap tag that begins the run
      {"X~<V>[NQ]", {"*", "X", "d", "V", "Q", "*"}, 1, 0},
      // Tags, sets and negation.
      {"NV", {"*", "N", "V", "*"}, 1, 2},
      {"NV", {"*", "N", "N", "*"}, 1, 0},
      {"N~VN", {"*", "N", "D", "N", "*"}, 1, 3},
      {"N~VN", {"*", "N", "V", "N", "*"}, 1, 0},
      {"[VEe]N", {"*", "e", "N", "*"}, 1, 2},
      {"~[VEe]N", {"*", "e", "N", "*"}, 1, 0},
      {"[]N", {"*", "Q", "N", "*"}, 1, 2},
      {"[$]N", {"*", "Q", "N", "*"}, 1, 2},
      {"~[$]N", {"*", "Q", "D", "*"}, 1, 2},  // the negation passes on to N
      {"~[$]N", {"*", "Q", "N", "*"}, 1, 0},
      {"[_N]", {"*", "\"", "*"}, 1, 1},
      {"[_N]", {"*", "V", "*"}, 1, 0},
      {"\x93N", {"*", "\x93", "N", "*"}, 1, 2},
      {"[Y\x93]B", {"*", "\x93", "B", "*"}, 1, 2},
      // Frame and bounds.
      {"*", {"*", "N", "*"}, 0, 0},  // a match ending at 0 is none
      {"*N", {"*", "N", "*"}, 0, 1},
      {"N*", {"*", "N", "*"}, 1, 2},
      {"NVV", {"*", "N", "V"}, 1, 0},  // more elements than words
      {"", {"*", "N", "V", "*"}, 2, 0},  // empty pattern
      {"<N>", {"*", "N", "V", "*"}, 1, 0},  // takes no word
      {"~", {"*", "N", "*"}, 1, 0},
      {"\x22[ue]<w>", {"*", "\"", "u", "N", "*"}, 1, 2},  // empty target: empty gap
  };
  for (const MatchCase& c : cases) {
    PatternSentence s(c.tokens);
    EXPECT_EQ(c.want, Match(s, c.start, c.pattern)) << c.pattern << " from " << c.start;
  }
}

TEST(MatchPatternTest, WordPropertyAndNounMark) {
  PatternSentence s({"*", "V:To", "B:up", "N:dog", "N:cat", "*"});
  char lemma[] = "to";
  s[2]->lemma = lemma;
  std::strcpy(s[3]->tranbuf, "anim)(s)dog");
  s[4]->rgram.w[5] = 1u << 26;
  EXPECT_EQ(2, Match(s, 1, "`to`[BVue]"));
  EXPECT_EQ(2, Match(s, 2, "`to`"));      // the lemma is compared exactly
  EXPECT_EQ(0, Match(s, 2, "`TO`"));
  EXPECT_EQ(0, Match(s, 1, "~`to`"));
  EXPECT_EQ(3, Match(s, 3, "!anim!"));    // "anim)" in the information
  EXPECT_EQ(0, Match(s, 3, "!s(!"));      // "s()" is not there
  EXPECT_EQ(0, Match(s, 4, "!anim!"));
  EXPECT_EQ(4, Match(s, 4, "~!anim!"));
  EXPECT_EQ(4, Match(s, 4, "@"));
  EXPECT_EQ(0, Match(s, 3, "@"));
  EXPECT_EQ(3, Match(s, 3, "~@"));
  EXPECT_EQ(0, Match(s, 4, "~@"));
  s[4]->rgram.w[5] = 0;
  s[4]->egram.w[5] = 1u << 26;
  EXPECT_EQ(4, Match(s, 4, "@"));
  s[4]->type = 'A';
  EXPECT_EQ(0, Match(s, 4, "@"));  // the mark counts for nouns only
}

TEST(MatchPatternTest, SegmentHeadsAreTestedByTheirMainWord) {
  PatternSentence s({"*", "W:the", "N:dog", "*"});
  s[1]->mainword = s[2];
  EXPECT_EQ(1, Match(s, 1, "`dog`"));
  EXPECT_EQ(0, Match(s, 1, "`the`"));
  std::strcpy(s[2]->tranbuf, "anim)");
  EXPECT_EQ(1, Match(s, 1, "!anim!"));
  EXPECT_EQ(1, Match(s, 1, "<W>`dog`"));  // the gap target too
}

TEST(MatchPatternTest, Alternatives) {
  PatternSentence s({"*", "N:dog", "N:cat", "V:run", "*"});
  std::strcpy(s[2]->tranbuf, "anim)cat");
  const struct {
    const char* pattern;
    short start;
    short want;
  } cases[] = {
      {"[N`cow`,`dog`,]", 1, 1},
      {"[N`cow`,`dog`,]", 2, 0},
      {"[N!anim!,]", 2, 2},
      {"[N!anim!,]", 1, 0},
      {"~[V`dog`,]", 2, 2},
      {"~[V`dog`,]", 1, 0},
      {"[`run`,]", 3, 3},  // no bytes: the alternative alone decides
      {"N<N`cat`,>V", 1, 3},
      {"N<N`cow`,>V", 1, 0},
      {"N~<V`cow`,>V", 1, 3},
      {"N~<V`cat`,>V", 1, 0},
      // Malformed lists never match and are never read past their end.
      {"[N`dog", 1, 0},
      {"[N`dog`", 1, 1},
      {"<N`cat`", 1, 0},
      {"[N`aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa`,]", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.want, Match(s, c.start, c.pattern)) << c.pattern;
  }
}

TEST(MatchPatternTest, SpanAlternativesTestEveryGapWord) {
  PatternSentence s({"*", "X", "N:cat", "N:dog", "V", "*"});
  EXPECT_EQ(4, Match(s, 1, "X<N`cat`,`dog`,>V"));
  EXPECT_EQ(0, Match(s, 1, "X<N`cat`,>V"));
}

TEST(MatchPatternTest, MalformedPatternsNeverMatch) {
  PatternSentence s({"*", "E:back'[Gg]P", "G", "P", "*"});
  const char* patterns[] = {
      "[EVue]`back'[Gg]P",  // unclosed word element
      "[SOMN]`close'P",
      "E!abc",              // unclosed property
      "E<G",                // gap without '>'
      "E<",                 //
      "E<G`x`",             // alternatives but no '>'
      "E<G>[GP",            // unclosed bracketed target
      "E<G>`back",
      "E<G>!x",
  };
  for (const char* p : patterns) {
    for (short start = 0; start < s.n(); ++start) {
      EXPECT_EQ(0, Match(s, start, p)) << p << " from " << start;
    }
  }
}

// The word tests of a fixed beginning (up to its first gap, at most six of
// them) and the leading steps they decide alone: a try from a start that
// passed the tests begins after those steps.
TEST(CompilePatternTest, WordTestsAndTheStepsTheyDecide) {
  struct Case {
    const char* pattern;
    int slots;
    std::uint32_t steps;  // proven steps
    int words;            // the words they take
  } cases[] = {
      {"NV", 2, 2, 2},
      {"@V", 2, 0, 0},        // the noun mark tests more than the tag
      {"[AB`x`]V", 1, 0, 0},  // alternatives (the cursor steps over the "V" after them)
      {"[_N]", 1, 1, 1},
      {"~NV", 2, 3, 2},       // a negated tag
      {"[$]N", 1, 2, 2},      // any word
      {"~[$]N", 1, 3, 2},     // the negation waits over "[$]"
      {"~`the`N", 1, 0, 0},   // a negated text has no test
      {"N`the`V", 3, 1, 1},   // a text test passes only its first bytes
      {"N!x!V", 2, 1, 1},
      {"N<A>V", 1, 1, 1},     // the gap ends the fixed beginning
      {"[]V", 1, 2, 2},       // an empty set takes any word
      {"NNNNNV", 3, 3, 3},    // the first three tests are kept
      {"", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const PatternProgramPtr program = CompilePattern(c.pattern);
    EXPECT_EQ(c.slots, program->nslots) << c.pattern;
    EXPECT_EQ(c.steps, program->provenSteps) << c.pattern;
    EXPECT_EQ(c.words, program->provenWords) << c.pattern;
  }
  // From a start where the tests pass, the try that skips the proven steps
  // gives what the whole try gives, and both what the text gives.  Gaps
  // after the proven steps: the tag there may end the try at once.
  auto check = [](PatternSentence& s, std::initializer_list<const char*> patterns) {
    for (const char* p : patterns) {
      const PatternProgramPtr program = CompilePattern(p);
      for (short start = 0; start <= s.n(); ++start) {
        const short e = Match(s, start, p);
        Hooks hooks(s);
        EXPECT_EQ(e, MatchProgram(hooks, s.words.data(), s.tags.c_str(), start, s.n(), *program)) << p;
        bool pass = start + program->span <= s.n();
        for (int k = 0; pass && k < program->nslots; ++k) {
          const PatternSlot& slot = program->slots[k];
          const in_word* w = s[start + slot.offset];
          if (slot.kind == PatternSlot::kText) continue;  // decides no step
          pass = slot.set.Has(w->type) == (slot.kind == PatternSlot::kTypeIn);
        }
        if (pass) {
          EXPECT_EQ(e, MatchProgram(hooks, s.words.data(), s.tags.c_str(), start, s.n(), *program, nullptr, true))
              << p << " from " << start;
        }
      }
    }
  };
  PatternSentence s({"*", "N:The", "V:runs", "A:THE", "*"});
  char lemma[] = "the";
  s[2]->lemma = lemma;
  check(s, {"NV", "[AV]", "~N", "[$]V", "A<V>", "`the`", "`THE`V", "`runs`", "`x`", "~[$]V<*>*"});
  // A word text right after the proven words: its first bytes turn a try
  // away before the matcher runs (the text ignoring case, the lemma exactly,
  // texts shorter and longer than the bytes kept).
  check(s, {"N`RUNS`", "N`run`", "N`runsx`", "N`the`A", "N`The`", "V`t`", "V`thesis`", "N~`runs`", "[NV]`THE`",
            "N`r`", "A`x`"});
  PatternSentence gaps({"*", "N", "d", "A", "V", "Q", "*"});
  check(gaps, {"N<d>A", "N<A>V", "N<dA>V", "N~<A>V", "N~<d>A", "N<dA>[QV]", "N<d>[AV]", "N<dA>VQ", "N<d>AV",
               "N<>Q", "N<$>Q", "N<d>", "N~<Q>`x`", "N~<*>*", "d~<V>*", "A<d>Q", "N<V>Q", "N<V>d", "N<V>dA"});
}

// A word text test can pass only on a word whose text (ignoring case) or
// lemma (exactly) begins with the text's first four bytes, or equals a
// shorter text; a segment head is tested by its main word.
TEST(MayBeginAsTextTest, TextIgnoringCaseOrLemmaExactly) {
  PatternSentence s({"N:House", "V:went", "A:", "N:x"});
  char lemma[] = "go";
  s[1]->lemma = lemma;
  s[3]->mainword = s[0];
  struct Case {
    int word;
    const char* text;
    bool may;
  } cases[] = {
      {0, "house", true},  {0, "HOUSES", true},  {0, "hous", true}, {0, "ho", false},  {0, "h", false},
      {0, "hx", false},    {0, "mouse", false},  {1, "went", true}, {1, "go", true},   {1, "Go", false},
      {1, "gone", false},  {1, "goes", false},   {2, "a", false},   {3, "house", true}, {3, "x", false},
      {0, "housework", true},
  };
  for (const Case& c : cases) {
    char first[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4 && c.text[j] != '\0'; ++j) first[j] = c.text[j];
    EXPECT_EQ(c.may, MayBeginAsText(s[c.word], first)) << c.word << " " << c.text;
    // Never false where the whole test passes.
    if (IsWordText(s[c.word]->mainword != nullptr ? s[c.word]->mainword : s[c.word], c.text) != 0) {
      EXPECT_TRUE(MayBeginAsText(s[c.word], first)) << c.text;
    }
  }
}

// The start matrix read again (in place, as the passes do after a match)
// sees every change of a tag, a text, a lemma or a main word, of the count
// and of a null entry.
TEST(StartMatrixTest, ReadAgainSeesEveryChange) {
  const char* patterns[] = {"`big`", "N", "A", "`go`", "`house`", "NV", "AVA"};
  PatternTable table;
  ASSERT_EQ(0, LoadPatterns(table, {std::begin(patterns), std::end(patterns)}));
  PatternSentence s({"*", "N:house", "V:went", "A:big", "*"});
  char lemma[] = "go";
  short n = s.n();
  StartMatrix matrix(table.Rules(), s.words.data(), &n);
  ASSERT_TRUE(matrix.Proves());
  auto starts = [&table](StartMatrix& matrix, int rule) {
    std::string found;
    for (int k = matrix.NextStart(table.Rules() + rule, 0); k >= 0; k = matrix.NextStart(table.Rules() + rule, k + 1))
      found += std::to_string(k);
    return found;
  };
  struct Step {
    void (*change)(PatternSentence& s, char* lemma);
    int rule;
    const char* want;  // the start positions
    bool span;         // read over word 1 only
  } steps[] = {
      {[](PatternSentence&, char*) {}, 0, "3", false},
      {[](PatternSentence&, char*) {}, 1, "1", false},
      {[](PatternSentence&, char*) {}, 5, "1", false},
      {[](PatternSentence& s, char*) { s[1]->type = 'A'; }, 2, "13", true},
      {[](PatternSentence&, char*) {}, 5, "", false},
      {[](PatternSentence& s, char*) { WordFieldCopy(s[3]->text, "small"); }, 0, "", false},
      {[](PatternSentence& s, char*) { WordFieldCopy(s[3]->text, "Big"); }, 0, "3", false},
      {[](PatternSentence& s, char* lemma) { s[2]->lemma = lemma; }, 3, "2", false},
      {[](PatternSentence& s, char*) { s[3]->mainword = s[1]; }, 4, "13", false},
      {[](PatternSentence&, char*) {}, 4, "13", false},
  };
  for (const Step& step : steps) {
    step.change(s, lemma);
    if (step.span) {
      matrix.ResultApplied("X", 1, 1);
    } else {
      matrix.Changed();
    }
    EXPECT_EQ(step.want, starts(matrix, step.rule)) << patterns[step.rule];
  }
  // A shorter array (a word deleted), and a null entry: no start reaches
  // over the end of a run of words.
  PatternSentence t({"*", "A:x", "V:y", "A:z", "*"});
  short m = 5;
  StartMatrix other(table.Rules(), t.words.data(), &m);
  EXPECT_EQ("1", starts(other, 6));
  m = 4;
  other.Changed();
  EXPECT_EQ("1", starts(other, 6));
  t.words[3] = nullptr;
  m = 5;
  other.Changed();
  EXPECT_EQ("", starts(other, 6));
  StartMatrix third(table.Rules(), t.words.data(), &m);
  EXPECT_EQ("1", starts(third, 1) + starts(third, 2));
  EXPECT_EQ(table.Rules() + 2, third.NextRule(table.Rules() + 2));
  EXPECT_EQ(nullptr, third.NextRule(table.Rules() + 3));
}

// Given the tag string, the matrix gives no start whose try the first tag
// after the proven words turns away (neither a target tag nor one the
// gap may hold, or the end of the string), and it follows every change of
// the string it is told of, also where the string changed outside the
// words it is told were retagged (a rebuild brings the string in line).
// A pass stops at the table's end record and tries each rule through the
// compiled form its target gives: the rule's own, with an automaton or
// without (rules built by hand end where their null pattern is).
TEST(StartMatrixTest, EndAndTargetsFollowTheTable) {
  const char* patterns[] = {"N", "`go`", "AVA", "N ... [V]"};
  PatternTable table;
  ASSERT_EQ(0, LoadPatterns(table, {std::begin(patterns), std::end(patterns)}));
  PatternSentence s({"*", "N:house", "V:went", "*"});
  short n = s.n();
  StartMatrix matrix(table.Rules(), s.words.data(), &n);
  ASSERT_TRUE(matrix.Proves());
  EXPECT_EQ(table.Rules() + table.Count(), matrix.End());
  EXPECT_EQ(nullptr, matrix.End()->pattern);
  for (const PatternRule* r = table.Rules(); r != matrix.End(); ++r) EXPECT_EQ(r->program, matrix.TargetOf(r).program);
  const PatternRule byHand[3] = {{"N", nullptr, 0}, {"V", nullptr, 0}, {nullptr, nullptr, 0}};
  StartMatrix plain(byHand, s.words.data(), &n);
  EXPECT_FALSE(plain.Proves());
  EXPECT_EQ(byHand + 2, plain.End());
  EXPECT_EQ(nullptr, plain.TargetOf(byHand).program);
  StartMatrix none(nullptr, s.words.data(), &n);
  EXPECT_EQ(nullptr, none.End());
}

TEST(StartMatrixTest, TagStringTurnsAwayStartsAndIsFollowed) {
  const char* patterns[] = {"N<X>[vz]", "N", "N<$>V", "AN<X>v", "ANV"};
  PatternTable table;
  ASSERT_EQ(0, LoadPatterns(table, {std::begin(patterns), std::end(patterns)}));
  const PatternRule* rules = table.Rules();
  PatternSentence s({"*", "N", "A", "v", "*"});
  short n = s.n();
  StartMatrix plain(rules, s.words.data(), &n);
  StartMatrix read(rules, s.words.data(), &n, s.tags.c_str());
  EXPECT_EQ(1, plain.NextStart(rules, 0));
  EXPECT_EQ(-1, read.NextStart(rules, 0));     // A: neither the target nor a gap tag
  EXPECT_EQ(1, read.NextStart(rules + 1, 0));  // no gap: no test
  EXPECT_EQ(1, read.NextStart(rules + 2, 0));  // a gap of any words
  struct Step {
    int at;
    char tag;
    int how;  // 0: no word retagged, 1: a result over word 3, 2: read again
    int want;
  } steps[] = {
      {2, 'X', 0, 1},   // a gap tag
      {2, 'z', 1, 1},   // a target tag, outside the result
      {2, 'B', 1, -1},
      {2, '\0', 2, -1},  // the string ends there
      {2, 'v', 0, 1},
  };
  for (const Step& step : steps) {
    s.tags[step.at] = step.tag;
    if (step.how == 0) {
      RetagLog none;
      read.Retagged(none);
    } else if (step.how == 1) {
      read.ResultApplied(nullptr, 3, 3);
    } else {
      read.Changed();
    }
    EXPECT_EQ(step.want, read.NextStart(rules, 0)) << step.tag;
  }
  // The proven words may be two: the string is read after them (within
  // the offsets the table's words are tested at: ANV makes three).
  PatternSentence t({"*", "A", "N", "X", "v", "*"});
  short m = t.n();
  StartMatrix two(rules, t.words.data(), &m, t.tags.c_str());
  EXPECT_EQ(1, two.NextStart(rules + 3, 0));
  t.tags[3] = 'A';
  two.Changed();
  EXPECT_EQ(-1, two.NextStart(rules + 3, 0));
}

// The matrices of passes one after the other share their room: every
// start one leaves behind is gone for the next, over tables of several
// blocks of rules (some with no start at all) and sentences longer and
// shorter than a word of positions, also after a deletion moved the
// positions of a matrix.
TEST(StartMatrixTest, LaterMatricesSeeNoStartOfEarlierOnes) {
  std::string text;
  for (int k = 0; k < 200; ++k) {
    // Rules 64 to 127 test a tag no sentence holds.
    const char* p = k >= 64 && k < 128 ? "Q" : (k % 3 == 0 ? "N" : k % 3 == 1 ? "V" : "NA");
    text += "| " + std::to_string(k + 1) + " | " + EncodeTableText(p) + " | NULL | 0 |\n";
  }
  PatternTable table;
  ASSERT_EQ(0, table.Load(text.data(), text.size()));
  auto sentence = [](int n, int seed) {
    std::vector<std::string> tokens;
    for (int k = 0; k < n; ++k) tokens.push_back(std::string(1, "NVA"[(k * 7 + seed) % 3]));
    return PatternSentence(tokens);
  };
  // The starts every rule should have, and those the matrix gives.
  auto want = [](const std::string& tags, int rule) {
    std::string out;
    const int n = static_cast<int>(tags.size());
    for (int k = 0; k < n; ++k) {
      const char c = tags[k];
      bool in = false;
      if (rule >= 64 && rule < 128) {
        in = false;
      } else if (rule % 3 == 0) {
        in = c == 'N';
      } else if (rule % 3 == 1) {
        in = c == 'V';
      } else {
        in = c == 'N' && k + 1 < n && tags[k + 1] == 'A';
      }
      if (in) out += std::to_string(k) + ",";
    }
    return out;
  };
  auto given = [&table](StartMatrix& matrix, int rule) {
    std::string out;
    for (int k = matrix.NextStart(table.Rules() + rule, 0); k >= 0;
         k = matrix.NextStart(table.Rules() + rule, k + 1))
      out += std::to_string(k) + ",";
    return out;
  };
  const int lengths[] = {70, 5, 130, 3, 66, 20};
  for (int round = 0; round < 6; ++round) {
    PatternSentence s = sentence(lengths[round], round);
    short n = s.n();
    StartMatrix matrix(table.Rules(), s.words.data(), &n);
    for (int rule = 0; rule < 200; ++rule) EXPECT_EQ(want(s.tags, rule), given(matrix, rule)) << round << " " << rule;
    // A word deleted at the front: the positions after it move.
    s.words.erase(s.words.begin());
    s.tags.erase(s.tags.begin());
    --n;
    matrix.Changed();
    for (int rule = 0; rule < 200; ++rule)
      EXPECT_EQ(want(s.tags, rule), given(matrix, rule)) << round << " deleted " << rule;
  }
}

// A try is turned away only when its first gap after the proven words
// cannot reach its target: no tag of the target set (no first tag of the
// target run) up to the end of the tag string, or, when the gap's tags are
// tested, a tag the gap may not hold before the first one; a try that
// matches is never turned away.
TEST(TagsReadTest, TurnsAwayTriesWhoseGapCannotReachItsTarget) {
  const char* patterns[] = {"N<X>[vz]", "N<X>VA", "N", "NV<>A", "NV~<X>A", "AN<X>A", "N<$>V"};
  PatternTable table;
  ASSERT_EQ(0, LoadPatterns(table, {std::begin(patterns), std::end(patterns)}));
  struct Case {
    int rule;
    std::vector<std::string> words;
    int start;
    bool may;
  } cases[] = {
      {0, {"*", "N", "X", "X", "v", "*"}, 1, true},
      {0, {"*", "N", "v"}, 1, true},                  // an empty gap
      {0, {"*", "N", "X", "X", "A", "*"}, 1, false},  // no target
      {0, {"*", "N", "X", "A", "v", "*"}, 1, false},  // a tag the gap may not hold before it
      {0, {"*", "v", "N", "X", "A", "*"}, 2, false},  // a target before the start does not count
      {1, {"*", "N", "X", "V", "A", "*"}, 1, true},
      {1, {"*", "N", "X", "V", "X", "*"}, 1, true},   // the run's first tag is all that is read
      {1, {"*", "N", "X", "A", "V", "*"}, 1, false},
      {2, {"*", "N", "A", "*"}, 1, true},             // no gap: nothing is needed
      {3, {"*", "N", "V", "X", "A", "*"}, 1, true},   // an empty gap's tags are not tested
      {3, {"*", "A", "N", "V", "X", "*"}, 2, false},
      {4, {"*", "N", "V", "X", "A", "*"}, 1, true},   // a gap after its negation is not read
      {5, {"*", "A", "N", "X", "*"}, 1, false},       // nor are the proven words
      {6, {"*", "N", "A", "X", "V", "*"}, 1, true},   // a gap of any words
      {6, {"*", "N", "A", "X", "*"}, 1, false},
  };
  for (const Case& c : cases) {
    PatternSentence s(c.words);
    short n = s.n();
    StartMatrix matrix(table.Rules(), s.words.data(), &n);
    const PatternRule* rule = table.Rules() + c.rule;
    ASSERT_EQ(c.start, matrix.NextStart(rule, c.start)) << patterns[c.rule];
    TagsRead tags;
    EXPECT_EQ(c.may, tags.MayMatch(matrix.TargetOf(rule), s.tags.c_str(), c.start, n))
        << patterns[c.rule] << " over " << s.tags;
    Hooks hooks(s);
    if (MatchRule(hooks, s.words.data(), s.tags.c_str(), static_cast<short>(c.start), n, *rule) != 0) {
      EXPECT_TRUE(c.may) << patterns[c.rule] << " over " << s.tags;
    }
  }
  // The tag string ends at its first NUL, its length read again after
  // Forget.
  PatternSentence s({"*", "N", "X", "X", "v", "*"});
  short n = s.n();
  StartMatrix matrix(table.Rules(), s.words.data(), &n);
  const StartTarget target = matrix.TargetOf(table.Rules());
  TagsRead tags;
  EXPECT_TRUE(tags.MayMatch(target, s.tags.c_str(), 1, n));
  EXPECT_EQ(n, *tags.Limit());
  s.tags[3] = '\0';
  tags.Forget();
  EXPECT_FALSE(tags.MayMatch(target, s.tags.c_str(), 1, n));
  EXPECT_EQ(3, *tags.Limit());
  s.tags[3] = 'z';
  tags.Forget();
  EXPECT_TRUE(tags.MayMatch(target, s.tags.c_str(), 1, n));
}

// A try whose first gap after the proven words looks for a word text is
// turned away when no word up to where the gap's search ends may be the
// text (by its text ignoring case or its lemma); a search that found none
// is kept for the later starts it covers, and forgotten with the array.
TEST(TagsReadTest, TurnsAwayTriesWhoseGapFindsNoWordText) {
  const char* patterns[] = {"N<$>`big`", "N<V>`big`", "N<$>`go`"};
  PatternTable table;
  ASSERT_EQ(0, LoadPatterns(table, {std::begin(patterns), std::end(patterns)}));
  struct Case {
    int rule;
    std::vector<std::string> words;
    std::vector<int> starts;  // tried in order with one TagsRead
    std::string may;          // per start: 1 or 0
  } cases[] = {
      {0, {"*", "N:a", "V:x", "A:BIG", "*"}, {1}, "1"},
      {0, {"*", "N:a", "V:x", "A:bog", "*"}, {1}, "0"},
      {0, {"*", "N:a", "V:bigger", "N:b", "A:big", "*"}, {1, 3}, "11"},
      {1, {"*", "N:a", "V:x", "A:big", "*"}, {1}, "1"},
      {1, {"*", "N:a", "A:x", "A:big", "*"}, {1}, "0"},  // a tag that ends the gap before it
      // The first search ends at the A; the second starts after it.
      {1, {"*", "N:a", "A:x", "N:b", "V:y", "V:big", "*"}, {1, 3}, "01"},
      {1, {"*", "N:a", "N:b", "V:y", "A:z", "*"}, {1, 2}, "00"},
      {2, {"*", "N:a", "A:went", "*"}, {1}, "1"},  // by the lemma
      {2, {"*", "N:a", "A:gone", "*"}, {1}, "0"},
  };
  char lemma[] = "go";
  for (const Case& c : cases) {
    PatternSentence s(c.words);
    for (int k = 0; k < s.n(); ++k) {
      if (std::string(s[k]->text) == "went") s[k]->lemma = lemma;
    }
    short n = s.n();
    StartMatrix matrix(table.Rules(), s.words.data(), &n);
    const PatternRule* rule = table.Rules() + c.rule;
    TagsRead tags;
    std::string may;
    for (int start : c.starts) {
      ASSERT_EQ(start, matrix.NextStart(rule, start)) << patterns[c.rule];
      const bool m = tags.MayFindText(matrix.TargetOf(rule), s.words.data(), s.tags.c_str(), start, n);
      may += m ? "1" : "0";
      Hooks hooks(s);
      if (MatchRule(hooks, s.words.data(), s.tags.c_str(), static_cast<short>(start), n, *rule) != 0) {
        EXPECT_TRUE(m) << patterns[c.rule] << " from " << start;
      }
    }
    EXPECT_EQ(c.may, may) << patterns[c.rule] << " over " << s.tags;
  }
  // A search that found nothing is forgotten when the array changes.
  PatternSentence s({"*", "N:a", "V:x", "A:bog", "*"});
  short n = s.n();
  StartMatrix matrix(table.Rules(), s.words.data(), &n);
  const StartTarget& target = matrix.TargetOf(table.Rules());
  TagsRead tags;
  EXPECT_FALSE(tags.MayFindText(target, s.words.data(), s.tags.c_str(), 1, n));
  WordFieldCopy(s[3]->text, "big");
  tags.Forget();
  EXPECT_TRUE(tags.MayFindText(target, s.words.data(), s.tags.c_str(), 1, n));
}

TEST(MatchPatternTest, GapSearchesStopAtTheTagStringAndCount) {
  PatternSentence s({"*", "X", "d", "V", "*"});
  // The count says three entries: the V word is beyond it.
  Hooks hooks(s);
  EXPECT_EQ(0, MatchPattern(hooks, s.words.data(), s.tags.c_str(), 1, 3, "X<d>V"));
  EXPECT_EQ(0, MatchPattern(hooks, s.words.data(), s.tags.c_str(), 1, 3, "X<d>[V]"));
  // A tag string shorter than the count ends the search too.
  std::string shortTags = "*Xd";
  EXPECT_EQ(0, MatchPattern(hooks, s.words.data(), shortTags.c_str(), 1, s.n(), "X<d>V"));
  EXPECT_EQ(0, MatchPattern(hooks, s.words.data(), shortTags.c_str(), 1, s.n(), "X<d>[V]"));
  // Nor do the tags after a NUL within the count match, from a proven start
  // either.
  const char cut[] = {'*', 'X', '\0', 'V', 'N'};
  for (const char* p : {"Xd<d>V", "Xd<d>N", "Xd<V>[V]", "Xd~<N>V"}) {
    const PatternProgramPtr program = CompilePattern(p);
    for (int limit : {-1, 2}) {
      EXPECT_EQ(0, MatchProgram(hooks, s.words.data(), cut, 1, s.n(), *program, &limit, true)) << p;
    }
  }
}

// ---------------------------------------------------------------------------
// Applier.

struct ApplyCase {
  const char* pattern;
  const char* result;
  std::vector<std::string> tokens;
  short start;
  const char* wantTypes;  // types of all records afterwards
  short wantModified;
};

TEST(ApplyResultTest, WorkedExamples) {
  const ApplyCase cases[] = {
      {"[XPp]`those`P", ". ", {"*", "X", "D:those", "P", "*"}, 1, "*X P*", 1},
      {"e<Ddf>CE", "@$Ce", {"*", "e", "d", "C", "E", "*"}, 1, "*edCe*", 0},
      {"X<DdKk>[VugG][PQ]", "@$N", {"*", "X", "d", "V", "P", "*"}, 1, "*XdNP*", 0},
      {"X<DdKk>V", "@$G", {"*", "X", "d", "D", "V", "*"}, 1, "*XdDG*", 0},
      {"X<DdKk>V", "@$G", {"*", "X", "V", "*"}, 1, "*XG*", 0},  // empty gap
      {"TNVY", "@AN", {"*", "T", "N", "V", "Y", "*"}, 1, "*TANY*", 0},  // shorter result
      {"NN", "AVVV", {"*", "N", "N", "N", "*"}, 1, "*AVN*", 0},  // longer result stops
      {"[IH][NZ]Z", ".NN", {"*", "I", "Z", "Z", "*"}, 1, "*INN*", 0},
      {"~[ ],D,", ".@ ", {"*", "N", ",", "D", ",", "*"}, 1, "*N, ,*", 1},
      {"*<dD,>`during`<$>,", "@$P$j", {"*", "d", "p:during", "N", "N", ",", "*"}, 0,
       "*dPNNj*", 0},
      {"*<KkDd>`do`YE", "*$Vvv", {"*", "K", "V:do", "Y", "E", "*"}, 0, "*KVvv*", 0},
      {"*<dD,>j<$>,~C", "*$J$;", {"*", "j", "N", ",", "N", "*"}, 0, "*JN;N*", 0},
      {"NV", "  ", {"*", "N", "V", "*"}, 1, "*  *", 1},
      {"e<Ddf>CE", "@$ @", {"*", "e", "C", "E", "*"}, 1, "*e E*", 1},  // blank sub-tag
      {"X<DdKk>V", "X$V", {"*", "X", "d", "V", "*"}, 1, "*XdV*", 0},  // the same tags
  };
  for (const ApplyCase& c : cases) {
    PatternSentence s(c.tokens);
    Hooks hooks(s);
    const short e = MatchPattern(hooks, s.words.data(), s.tags.c_str(), c.start, s.n(), c.pattern);
    ASSERT_NE(0, e) << c.pattern;
    EXPECT_EQ(c.wantModified,
              ApplyResult(hooks, s.words.data(), &s.tags[0], c.start, e, c.pattern, c.result))
        << c.pattern << " / " << c.result;
    EXPECT_EQ(c.wantTypes, s.types()) << c.pattern << " / " << c.result;
    EXPECT_EQ(c.wantTypes, s.tags) << c.pattern << " / " << c.result;
  }
}

TEST(ApplyResultTest, HooksAndPreviousTags) {
  PatternSentence s({"*", "e", "d", "C", "E", "*"});
  Hooks hooks(s);
  EXPECT_EQ(0, ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 4, "e<Ddf>CE", "@$Ce"));
  // Main result characters go through BeforeSetTag and SetTag, the target
  // words of a gap through SetSubTag (whose base body is SetTag).
  EXPECT_EQ("B1@ S3C T3C S4e T4e ", hooks.log);
  EXPECT_EQ('C', s[3]->prevtag);
  EXPECT_EQ('E', s[4]->prevtag);
  EXPECT_EQ(0, s[1]->prevtag);  // '@' keeps the word as it was

  PatternSentence t({"*", "X", "D", "P", "*"});
  Hooks th(t);
  ApplyResult(th, t.words.data(), &t.tags[0], 1, 3, "[XPp]`those`P", ". ");
  EXPECT_EQ("B2  T2  ", th.log);
}

TEST(ApplyResultTest, NullResultChangesNothing) {
  PatternSentence s({"*", "N", "V", "*"});
  Hooks hooks(s);
  EXPECT_EQ(0, ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 2, "NV", nullptr));
  EXPECT_EQ("*NV*", s.tags);
  EXPECT_EQ("", hooks.log);
}

TEST(ApplyResultTest, StopsAtTheEndIndexAndTheNullEntry) {
  PatternSentence s({"*", "N", "N", "N", "*"});
  Hooks hooks(s);
  ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 2, "NNN", "AAA");
  EXPECT_EQ("*AAN*", s.tags);
  PatternSentence t({"*", "N"});
  Hooks th(t);
  ApplyResult(th, t.words.data(), &t.tags[0], 1, 5, "NNN", "AAA");
  EXPECT_EQ("*A", t.tags);
}

TEST(ApplyResultTest, GapTargetMustLieWithinTheMatch) {
  PatternSentence s({"*", "X", "d", "V", "P", "*"});
  Hooks hooks(s);
  // End index 2: the V target at 3 is out of reach, so the '$' stops.
  ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 2, "X<d>[V]", "A$N");
  EXPECT_EQ("*AdVP*", s.tags);
}

TEST(ApplyResultTest, TranslationResults) {
  PatternSentence s({"*", "N:dog", "V:run", "N:cat", "W:the", "N:fox", "*"});
  s[4]->mainword = s[5];
  Hooks hooks(s);
  // `c text`: the tag c and the translation text; '?' and '@' keep the tag;
  // a Cyrillic letter keeps the tag and begins the text.
  const char* result = "`Vhound`" "`?fast`" "`\xA0\xA1`" "`Asly`";
  ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 4, "NVNW", result);
  EXPECT_EQ('V', s[1]->type);
  EXPECT_EQ('N', s[1]->prevtag);
  EXPECT_STREQ("hound", s[1]->tran);
  EXPECT_EQ('V', s[2]->type);
  EXPECT_STREQ("fast", s[2]->tran);
  EXPECT_EQ('N', s[3]->type);
  EXPECT_STREQ("\xA0\xA1", s[3]->tran);
  // The segment head's main word gets the tag and the text; the tag string
  // follows at the head's place.
  EXPECT_EQ('W', s[4]->type);
  EXPECT_EQ('A', s[5]->type);
  EXPECT_STREQ("sly", s[5]->tran);
  EXPECT_EQ("*VVNA", s.tags.substr(0, 5));
  EXPECT_EQ("B1` B2` B3` B4` ", hooks.log);
}

TEST(ApplyResultTest, TranslationTextIsBounded) {
  PatternSentence s({"*", "N", "N", "N", "*"});
  const std::string longText(120, 'x');
  const std::string result = "`N" + longText + "`@`Nshort`";
  s[2]->tran = s[2]->tranbuf + kWordTranSize - 10;  // 9 bytes and the NUL left
  s[3]->tran = nullptr;
  Hooks hooks(s);
  ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 3, "NNN", result.c_str());
  EXPECT_EQ(std::string(80, 'x'), s[1]->tran);  // at most 80 characters
  EXPECT_EQ('N', s[2]->type);                  // the '@' after the long text applies
  ApplyResult(hooks, s.words.data(), &s.tags[0], 2, 3, "NN", "`Nabcdefghijkl``Nshort`");
  EXPECT_EQ(s[2]->tranbuf + kWordTranSize - 10, s[2]->tran);
  EXPECT_STREQ("abcdefghi", s[2]->tran);
  EXPECT_EQ(s[3]->tranbuf, s[3]->tran);  // a missing text goes to the record's buffer
  EXPECT_STREQ("short", s[3]->tran);
}

TEST(ApplyResultTest, MalformedResultsEndTheApplication) {
  const struct {
    const char* result;
    const char* want;
  } cases[] = {
      {"A`", "*ANN*"},           // backquote at the end
      {"`Vabc", "*VNN*"},        // unclosed text runs to the end
      {"A$V", "*ANN*"},          // '$' without a gap in the pattern
  };
  for (const auto& c : cases) {
    PatternSentence s({"*", "N", "N", "N", "*"});
    Hooks hooks(s);
    ApplyResult(hooks, s.words.data(), &s.tags[0], 1, 3, "NNN", c.result);
    EXPECT_EQ(c.want, s.tags) << c.result;
  }
}

}  // namespace
