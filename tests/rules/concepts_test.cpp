#include "rules/concepts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "editfixture.h"
#include "lexicon/word.h"
#include "rules/themes.h"
#include "table_anchor.h"

extern const unsigned char concepts_concepts_txt[];
extern const std::size_t concepts_concepts_txt_size;

namespace {

// A zero-filled word record with its text; freed with the test.
struct Word {
  in_word* w;
  explicit Word(const char* text, unsigned char type = 'N') {
    w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
    std::strncpy(w->text, text, kWordTextSize - 1);
    w->len = static_cast<short>(std::strlen(w->text));
    w->type = type;
    w->tran = w->tranbuf;
  }
  ~Word() { std::free(w); }
  Word(const Word&) = delete;
  Word& operator=(const Word&) = delete;
  in_word* operator->() { return w; }
  void Info(const char* text) { WordFieldCopy(w->tranbuf, text); }
  void Bit(int word, int bit) { GramSet(w->egram, word, bit); }
};

// Runs the action on a word and returns what it printed.
std::string Attribute(in_word* w, short endch = '.') {
  testing::internal::CaptureStdout();
  AttributeConcepts(w, endch);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The rules that hold for a word, tested one by one without the index:
// what the indexed match must find.
std::vector<int> HoldingRules(const ConceptTable& t, in_word* w, short endch) {
  std::vector<int> plain;
  for (int n = 1; n <= t.RuleCount(); ++n)
    if (t.Holds(n, w, endch)) plain.push_back(n);
  return plain;
}

using editfixture::Exists;
using editfixture::InTempDir;
using editfixture::ReadFile;

// ---------------------------------------------------------------------------
// The embedded table.

TEST(ConceptTableData, LoadsAndPrintsBackByteForByte) {
  const std::string file(reinterpret_cast<const char*>(concepts_concepts_txt),
                         concepts_concepts_txt_size);
  EXPECT_TRUE(ConceptRules().Print() == file);
}

// The rules as loaded and printed back (every entry line, without our own
// section lines), against the rule count and digest of the documented
// table (table_anchor.h).
TEST(ConceptTableData, RulesAsDocumented) {
  const ConceptTable& t = ConceptRules();
  EXPECT_EQ(t.RuleCount(), 5655);
  std::istringstream printed(t.Print());
  table_anchor::Rows rows;
  for (std::string line; std::getline(printed, line);)
    if (line.compare(0, 2, "# ") != 0) rows.Text(line).End();
  EXPECT_EQ(rows.count(), 2683u);
  EXPECT_EQ(rows.sha256(), "c3b07cc8dda93616f71509173643125cb7099b6472693d934651782ad938486f");
}

TEST(ConceptTableData, Totals) {
  const ConceptTable& t = ConceptRules();
  ASSERT_EQ(t.RuleCount(), 5655);
  int printing = 0, meaning = 0, theme = 0, stream_rules = 0, stream_lines = 0, dig = 0;
  std::set<std::string> concepts, meanings, streams;
  for (int n = 1; n <= t.RuleCount(); ++n) {
    const ConceptOutputs& o = t.Outputs(n);
    if (o.form != kConceptLineNone) {
      ++printing;
      concepts.insert(o.concept_text);
    }
    if (!o.meaning.empty()) {
      ++meaning;
      meanings.insert(o.meaning);
    }
    if (!o.theme.empty()) {
      ++theme;
      EXPECT_EQ(o.theme, "negative");
    }
    if (!o.stream.empty()) ++stream_rules;
    stream_lines += static_cast<int>(o.stream.size());
    streams.insert(o.stream.begin(), o.stream.end());
    if (o.digmark) {
      ++dig;
      EXPECT_EQ(o.concept_text, "dig");
    }
  }
  EXPECT_EQ(printing, 5653);
  EXPECT_EQ(concepts.size(), 1741u);
  EXPECT_EQ(meaning, 1361);
  EXPECT_EQ(meanings.size(), 475u);
  EXPECT_EQ(theme, 8);
  EXPECT_EQ(stream_rules, 1262);
  EXPECT_EQ(stream_lines, 1263);
  EXPECT_EQ(streams.size(), 836u);
  EXPECT_EQ(dig, 5);
}

TEST(ConceptTableData, SectionsAndTheirFirstRules) {
  struct Expect {
    const char* name;
    bool guarded;
    int first, last;
    const char* first_concept;
    ConceptLineForm form;
  };
  const Expect expect[] = {
      {"general rules", false, 1, 2, "ones own", kConceptLineNormal},
      {"adjective group", true, 3, 30, "illness - covid virus", kConceptLineNoBlank},
      {"general rules", false, 31, 31, "calm", kConceptLineNormal},
      {"stem group", true, 32, 122, "evening", kConceptLineNormal},
      {"general rules", false, 123, 3776, "option", kConceptLineNormal},
      {"noun section", true, 3777, 4624, "bad", kConceptLineNormal},
      {"verb section", true, 4625, 5654, "injure", kConceptLineNormal},
      {"closing rule", false, 5655, 5655, "unknown word", kConceptLineNormal},
  };
  const ConceptTable& t = ConceptRules();
  ASSERT_EQ(t.SectionCount(), 8);
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    const ConceptSection& sec = t.Section(s);
    EXPECT_EQ(sec.name, expect[s].name);
    EXPECT_EQ(sec.guarded, expect[s].guarded);
    EXPECT_EQ(sec.first, expect[s].first);
    EXPECT_EQ(sec.last, expect[s].last);
    EXPECT_EQ(t.SectionOf(sec.first), s);
    EXPECT_EQ(t.Outputs(sec.first).concept_text, expect[s].first_concept);
    EXPECT_EQ(t.Outputs(sec.first).form, expect[s].form);
  }
}

// The index must find exactly the rules the plain walk through the table
// finds, in the same order.  Candidate texts are the items of the table
// itself (words, and words built on its endings), tried under a cycle of
// tags and fields that open the different groups and ING forms.
TEST(ConceptTableData, IndexAgreesWithPlainWalk) {
  const ConceptTable& t = ConceptRules();
  const std::string file(reinterpret_cast<const char*>(concepts_concepts_txt),
                         concepts_concepts_txt_size);
  std::set<std::string> texts;
  std::string cur;
  for (char c : file) {
    if ((c >= 'a' && c <= 'z') || c == '-' || c == ' ' || c == '\'') {
      cur += c;
      continue;
    }
    while (!cur.empty() && cur[0] == ' ') cur.erase(0, 1);
    while (!cur.empty() && cur.back() == ' ') cur.pop_back();
    if (cur.size() > 1 && cur[0] == '-') {
      texts.insert("x" + cur.substr(1));
      texts.insert(cur.substr(1));
    } else if (!cur.empty()) {
      texts.insert(cur);
    }
    cur.clear();
  }
  ASSERT_GT(texts.size(), 5000u);
  // The stems of the table, for information texts that hold them.
  std::vector<std::string> stems;
  for (std::size_t at = file.find('^'); at != std::string::npos; at = file.find('^', at + 1)) {
    const std::size_t end = file.find_first_of(",;:!\n", at);
    stems.push_back(file.substr(at + 1, end - at - 1));
  }
  ASSERT_GT(stems.size(), 100u);
  const unsigned char tags[] = {'N', 'V', 'A', 'D', 'g', 'E', '?', 'X'};
  int picked = 0, k = 0, fired_total = 0;
  std::vector<int> fired;
  for (const std::string& text : texts) {
    if (++picked % 7 != 0) continue;  // a sample keeps the test quick
    ++k;
    Word w(text.c_str(), tags[k % 8]);
    w->prevtag = tags[(k / 8) % 8];
    w->number = static_cast<unsigned char>(k % 2);
    w->person = static_cast<unsigned char>(k % 5 == 0 ? 3 : 1);
    w->ingmark = static_cast<unsigned char>(k % 7 == 0);
    w->tense = static_cast<unsigned char>(k % 4 == 0);
    unsigned seed = static_cast<unsigned>(k) * 2654435761u;
    for (int b = 0; b < 4; ++b) {  // a few grammar bits, words 1 to 6
      seed = seed * 1103515245u + 12345u;
      w.Bit(1 + static_cast<int>((seed >> 8) % 6), static_cast<int>((seed >> 16) % 32));
    }
    w->walkmark = static_cast<unsigned char>(k % 11 == 0);
    w->sensemark = static_cast<unsigned char>(k % 3 == 0);
    w->kindmark = static_cast<unsigned char>(k % 13 == 0);
    w->ruleform = static_cast<unsigned char>(k % 6);
    // Every third word has a stem of the table right after its code letter.
    const std::string info = k % 3 == 0 ? "N" + stems[static_cast<std::size_t>(k) % stems.size()] + "ed"
                                        : (k % 2 ? "evening" : "ZN cash");
    w.Info(info.c_str());
    t.Match(w.w, '!', &fired);
    ASSERT_EQ(fired, HoldingRules(t, w.w, '!')) << text << " " << w->type;
    fired_total += static_cast<int>(fired.size());
  }
  EXPECT_GT(fired_total, 1000);
}

// ---------------------------------------------------------------------------
// Concept lines of single words.

struct LineCase {
  const char* text;
  unsigned char type;
  const char* printed;
};

// The console lines of single words (run in a temporary working directory,
// where the action writes its files).
using ConceptLines = InTempDir;

TEST_F(ConceptLines, WordsEndingsAndForms) {
  const LineCase cases[] = {
      // Four general rules, in table order.
      {"pertain", 'V', " \\pertain\\=> concern\n \\pertain\\=> relate\n"
                       " \\pertain\\=> refer\n \\pertain\\=> belong\n"},
      // In two consecutive lists of one concept: printed twice.
      {"piddle", 'V', " \\piddle\\=> idle\n \\piddle\\=> urinate\n \\piddle\\=> urinate\n"
                      " \\piddle\\=> piss\n"},
      // Words ignore case; endings are compared as written, and a word
      // all in capitals in small letters.
      {"demur", 'N', " \\demur\\=> objection\n"},
      {"Demur", 'N', " \\Demur\\=> objection\n"},
      {"DEMUR", 'N', " \\DEMUR\\=> objection\n"},
      {"Objection", 'N', " \\Objection\\=> objection\n"},
      {"OBJECTION", 'N', " \\OBJECTION\\=> objection\n"},
      {"ObjectION", 'N', ""},
      // An except list: -emonstration, but not demonstration.
      {"remonstration", 'X', " \\remonstration\\=> objection\n \\remonstration\\=> protest\n"},
      {"demonstration", 'X', " \\demonstration\\=> protest\n"},
      // A merged phrase matches as a whole.
      {"pass urine", 'V', " \\pass urine\\=> urinate\n"},
      // The three forms of the console line, and no line at all.
      {"n501y", 'A', "\\n501y\\=> illness - covid virus\n"},
      {"bad", 'X', " \\bad\\=>  bad\n"},
      {"gracious", 'A', ""},
      // The adjective, noun and general rules of one word.
      {"rotten", 'A', " \\rotten\\=>  bad\n \\rotten\\=> decay\n \\rotten\\=> spoil\n"
                      " \\rotten\\=> bad\n"},
      // The closing rule comes after all other lines.
      {"xyzzy", '?', " \\xyzzy\\=> unknown word\n"},
      {"xyzzy", '#', " \\xyzzy\\=> unknown word\n"},
      {"demur", '?', " \\demur\\=> objection\n \\demur\\=> unknown word\n"},
      {"xyzzy", 'N', ""},
  };
  for (const LineCase& c : cases) {
    Word w(c.text, c.type);
    EXPECT_EQ(Attribute(w.w), c.printed) << c.text << " " << c.type;
  }
  // Delimiters whose tags are in the set of the rule are no words: a full
  // stop inside a sentence ('#'), a question mark, a dash.
  for (const LineCase& c : {LineCase{".", '#', ""}, LineCase{"?", '?', ""}, LineCase{"-", '-', ""}}) {
    Word d(c.text, c.type);
    d->kind = 'D';
    EXPECT_EQ(Attribute(d.w), c.printed) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Conditions, tested through Match on the real table.

std::vector<std::string> Concepts(in_word* w, short endch = '.') {
  std::vector<int> fired;
  ConceptRules().Match(w, endch, &fired);
  std::vector<std::string> out;
  for (int n : fired) out.push_back(ConceptRules().Outputs(n).concept_text);
  return out;
}

using Names = std::vector<std::string>;

TEST(ConceptConditions, EndingsCountFromTheStoredLength) {
  Word w("objections", 'X');
  EXPECT_EQ(Concepts(w.w), Names{"objection"});  // -bjections
  w->len = 9;                                      // "objection"
  EXPECT_EQ(Concepts(w.w), Names{"objection"});  // -bjection
  w->len = 5;
  EXPECT_EQ(Concepts(w.w), Names{});
  w->len = 40;  // longer than the text: no ending matches
  EXPECT_EQ(Concepts(w.w), Names{});
  Word shorter("jection", 'X');
  EXPECT_EQ(Concepts(shorter.w), Names{});
}

TEST(ConceptConditions, IngFormsFireUnderIng1OrIng2) {
  struct Case {
    unsigned char number, person, ingmark;
    bool fires;
  } cases[] = {
      {1, 0, 0, true},   // ING1 by number
      {0, 1, 0, true},   // ING1 by person
      {1, 1, 0, true},   // ING1 once, not twice
      {0, 3, 1, true},   // ING2
      {0, 3, 0, false},
      {1, 3, 1, false},  // settled, but number 1
      {0, 2, 1, false},
  };
  for (const Case& c : cases) {
    Word w("listing", 'V');
    w->number = c.number;
    w->person = c.person;
    w->ingmark = c.ingmark;
    const Names expect = c.fires ? Names{"list"} : Names{};
    EXPECT_EQ(Concepts(w.w), expect) << int(c.number) << int(c.person) << int(c.ingmark);
  }
}

// A word written all in capitals is kept with a small first letter by the
// lookup ("mESSAGE"); the lists' endings, written in small letters, are
// compared with it in small letters, and the line writes it as the source
// did.  A word with capitals only in its first letter, or mixed, is
// compared as it stands.
TEST(ConceptConditions, WordsInCapitalsMeetTheEndingsOfTheLists) {
  struct Case {
    const char* text;
    bool lowered;  // the lookup lowered its first letter
    const char* printed;
  } cases[] = {
      {"MESSAGE", true, " \\MESSAGE\\=> message\n"},
      {"MESSAGE", false, " \\MESSAGE\\=> message\n"},
      {"Message", false, " \\Message\\=> message\n"},
      {"MeSSAGE", false, ""},
  };
  for (const Case& c : cases) {
    Word w(c.text, 'N');
    w.Info("message");
    if (c.lowered) SetTextFirstCase(w.w, false);
    EXPECT_EQ(Attribute(w.w), c.printed) << c.text << " " << c.lowered;
  }
}

TEST(ConceptConditions, AdjectiveGroupGuard) {
  struct Case {
    unsigned char type, prevtag;
    bool fires;
  } cases[] = {
      {'A', 0, true}, {'D', 0, true}, {'V', 'A', true}, {'V', 'd', true},
      {'N', 'A', false}, {'V', 'N', false}, {'d', 0, false},
  };
  for (const Case& c : cases) {
    Word w("accurate", c.type);
    w->prevtag = c.prevtag;
    const Names expect = c.fires ? Names{"accurate"} : Names{};
    EXPECT_EQ(Concepts(w.w), expect) << c.type << c.prevtag;
  }
  // A word tagged 'A' also passes the noun section's guard.
  Word a("xyzzy", 'A');
  a.Bit(4, 24);
  EXPECT_EQ(Concepts(a.w), (Names{"medical", "medicament"}));
}

TEST(ConceptConditions, EndOfSentenceAndMarks) {
  Word w("scram", 'A');
  EXPECT_EQ(Concepts(w.w, '!'), Names{"go away"});
  EXPECT_EQ(Concepts(w.w, '.'), Names{});
  Word t("xyzzy", 'A');
  t->tastemark = 1;
  EXPECT_EQ(Concepts(t.w), Names{"taste"});
}

TEST(ConceptConditions, NounAndVerbSectionGuards) {
  struct Case {
    const char* text;
    unsigned char type, prevtag;
    const char* info;
    Names expect;
  } cases[] = {
      {"england", 'g', 0, "", {"land", "britain"}},
      {"england", 'X', 0, "a Z b", {"land", "britain"}},   // contains(Z)
      {"england", 'X', 'N', "", {"land", "britain"}},      // prevtag=N
      {"england", 'X', 0, "", {"land"}},
      {"england", 'V', 0, "Z", {"land"}},                  // type=V shuts the noun section
      {"housing", 'X', 0, "", {"house"}},                  // -ing opens the verb section
      {"housing", 'N', 0, "", {"housing", "house"}},       // both sections
      {"cost", 'X', 0, "", {}},
      {"cost", 'X', 'E', "", {"cost"}},                    // prevtag=E
  };
  for (const Case& c : cases) {
    Word w(c.text, c.type);
    w->prevtag = c.prevtag;
    w.Info(c.info);
    EXPECT_EQ(Concepts(w.w), c.expect) << c.text << " " << c.type << " " << c.info;
  }
}

TEST(ConceptConditions, StemsReadTheInformationTextAfterItsCodeLetter) {
  // Information texts as the shipped dictionary has them: a code letter,
  // then the word ("evening*N[T]Nevening", "walking*g[]VwalkAwalking...").
  struct Case {
    const char* info;
    unsigned char number;
    Names expect;
  } cases[] = {
      {"Nevening", 0, {"evening"}},
      {"Nevening", 1, {}},                 // the stem group needs number=0
      {"Ntwilight", 0, {"evening"}},
      {"Nnightmare", 0, {"nightmare"}},    // ^night!m does not fire
      {"Nnight", 0, {"night"}},
      {"Nnigh", 0, {}},                    // a stem past the end
      {"Vfeed", 0, {"feed"}},
      {"VfeedNfeeding\\feed\\", 0, {"feed"}},
      {"WNevening", 0, {"evening"}},       // a word-by-word variant
      {"N.evening", 0, {"evening"}},       // a '.' after the code
      {"evening", 0, {"evening"}},         // no code letter: from the start
      {"night out", 0, {"night"}},
      {"Xevening", 0, {"evening"}},
      {"NNevening", 0, {}},                // one code letter only
      {"Devening", 0, {"evening"}},
      {"N", 0, {}},                        // nothing after the code
      {"", 0, {}},
      {"Nxevening", 0, {}},                // the stem starts right after the code
  };
  for (const Case& c : cases) {
    Word w("xyzzy", 'X');
    w.Info(c.info);
    w->number = c.number;
    EXPECT_EQ(Concepts(w.w), c.expect) << c.info;
  }
  Word song("songs", 'X');
  song.Info("Nsong");
  song.Bit(3, 25);
  // "song": -s; when e3.25=1 and ^s.  (e3.25 also gives "music".)
  EXPECT_EQ(Concepts(song.w), (Names{"song", "music"}));
  song.Info("Ntune");
  EXPECT_EQ(Concepts(song.w), Names{"music"});
  // No information text at all.
  Word none("xyzzy", 'X');
  none->tran = nullptr;
  EXPECT_EQ(Concepts(none.w), Names{});
}

TEST(ConceptConditions, ExceptListWithoutWordList) {
  // "metal": any text but "leads", with the features of a metal.
  for (const char* text : {"irons", "leads", "Leads"}) {
    Word w(text, 'N');
    w->number = 1;
    w.Bit(6, 2);
    std::vector<std::string> got = Concepts(w.w);
    const bool metal = std::find(got.begin(), got.end(), "metal") != got.end();
    EXPECT_EQ(metal, std::string(text) == "irons") << text;
  }
}

// ---------------------------------------------------------------------------
// Files and the digging mark.

class ConceptFiles : public InTempDir {};

TEST_F(ConceptFiles, WordWithoutRulesStillCreatesBothFiles) {
  Word w("xyzzy", 'N');
  EXPECT_EQ(Attribute(w.w), "");
  EXPECT_TRUE(Exists("meaning.txt"));
  EXPECT_TRUE(Exists("theme.txt"));
  EXPECT_EQ(ReadFile("meaning.txt"), "");
  EXPECT_EQ(ReadFile("theme.txt"), "");
}

TEST_F(ConceptFiles, KeywordLinesAreAppended) {
  {
    std::ofstream old("meaning.txt");
    old << "old\n";
  }
  Word rotten("rotten", 'A');
  Word calm("unperturbed", 'X');
  Attribute(rotten.w);
  EXPECT_EQ(Attribute(calm.w), " \\unperturbed\\=> calm\n");
  EXPECT_EQ(ReadFile("meaning.txt"), "old\nbad\ndecay\ncalm\n");
  EXPECT_EQ(ReadFile("theme.txt"), "negative\n");
}

// Held open, the files are flushed once a sentence (FlushHeldFiles, here
// after each word): each holds then what an open and a close at each use
// would leave in it.
TEST_F(ConceptFiles, HeldOpenForAScopeTheFilesHoldEachUsesLinesAtItsEnd) {
  Word none("xyzzy", 'N');
  Word rotten("rotten", 'A');
  Word calm("unperturbed", 'X');
  {
    const ResultFileScope outer;
    const ResultFileScope inner;  // scopes nest
    Attribute(none.w);
    EXPECT_EQ(ReadFile("meaning.txt"), "");  // created by a word that fires nothing
    EXPECT_TRUE(Exists("theme.txt"));
    Attribute(rotten.w);
    FlushHeldFiles();
    EXPECT_EQ(ReadFile("meaning.txt"), "bad\ndecay\n");
    EXPECT_EQ(ReadFile("theme.txt"), "negative\n");
    // Lines written by someone else between sentences stay in their place.
    {
      std::ofstream other("meaning.txt", std::ios::app);
      other << "other\n";
    }
    Attribute(calm.w);
    FlushHeldFiles();
    EXPECT_EQ(ReadFile("meaning.txt"), "bad\ndecay\nother\ncalm\n");
    // The result-file stream of the theme and topic actions likewise.
    for (const char* line : {"one", "two"}) {
      ASSERT_EQ(OpenResultFile("result.txt"), 1);
      WriteResultLine(line);
      CloseResultFile();
      EXPECT_EQ(ResultFileIsOpen(), 0);
    }
    FlushHeldFiles();
    EXPECT_EQ(ReadFile("result.txt"), "one\ntwo\n");
  }
  // Closed with the last scope: a file removed now is created again.
  ASSERT_EQ(std::remove("meaning.txt"), 0);
  Attribute(calm.w);
  EXPECT_EQ(ReadFile("meaning.txt"), "calm\n");
}

// With a capture set, every open, write and end of use of a result file
// goes to the capture in the order of the analysis, and no file is touched;
// without it the files are used again.  A file opened again through the
// same capture is asked of it by its stream; a capture set anew (each test
// sets its own) is asked by name first.
class LogCapture : public ResultFileCapture {
 public:
  ~LogCapture() override {
    for (auto& s : streams_) std::fclose(s.second);
  }
  std::FILE* Open(const char* name, const char* mode) override {
    for (auto& s : streams_) {
      if (s.first == std::string(name) + " " + mode) {
        log += "open " + s.first + ";";
        return s.second;
      }
    }
    std::FILE* f = std::tmpfile();
    streams_.emplace_back(std::string(name) + " " + mode, f);
    log += "open " + streams_.back().first + ";";
    return f;
  }
  std::FILE* Reopen(std::FILE* f, bool* kept) override {
    for (auto& s : streams_) {
      if (s.second == f) {
        log += "reopen " + s.first + ";";
        *kept = keeps == s.first;
        return f;
      }
    }
    return nullptr;
  }
  bool Holds(const std::FILE* f) const override {
    for (const auto& s : streams_) {
      if (s.second == f) return true;
    }
    return false;
  }
  void End(std::FILE* f) override {
    for (auto& s : streams_) {
      if (s.second != f) continue;
      std::fflush(f);
      std::rewind(f);
      std::string bytes;
      for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
      log += "end " + s.first + " [" + bytes + "];";
    }
  }
  std::string log;
  std::string keeps;  // the name and mode of the stream it keeps open once reopened

 private:
  std::vector<std::pair<std::string, std::FILE*>> streams_;
};

TEST_F(ConceptFiles, CapturedFilesGoToTheCaptureInOrder) {
  Word none("xyzzy", 'N');
  Word rotten("rotten", 'A');
  {
    LogCapture capture;
    SetResultFileCapture(&capture);
    Attribute(none.w);
    Attribute(rotten.w);
    ASSERT_EQ(OpenResultFile("annotate.txt"), 1);
    WriteResultLine("one");
    CloseResultFile();
    SetResultFileCapture(nullptr);
    EXPECT_EQ(capture.log,
              "open meaning.txt a;open theme.txt a;end meaning.txt a [];end theme.txt a [];"
              "reopen meaning.txt a;reopen theme.txt a;end meaning.txt a [bad\ndecay\n];end theme.txt a [negative\n];"
              "open annotate.txt a+;end annotate.txt a+ [one\n];");
    for (const char* name : {"meaning.txt", "theme.txt", "annotate.txt"}) EXPECT_FALSE(Exists(name)) << name;
  }
  Attribute(rotten.w);
  EXPECT_EQ(ReadFile("meaning.txt"), "bad\ndecay\n");
}

// A stream the capture keeps open is given again at once from then on, and
// its uses end with nothing to do: neither is asked of the capture.
TEST_F(ConceptFiles, StreamTheCaptureKeepsIsGivenAgainAtOnce) {
  Word rotten("rotten", 'A');
  LogCapture capture;
  capture.keeps = "meaning.txt a";
  SetResultFileCapture(&capture);
  for (int i = 0; i < 3; ++i) Attribute(rotten.w);
  SetResultFileCapture(nullptr);
  EXPECT_EQ(capture.log,
            "open meaning.txt a;open theme.txt a;end meaning.txt a [bad\ndecay\n];end theme.txt a [negative\n];"
            "reopen meaning.txt a;reopen theme.txt a;end theme.txt a [negative\nnegative\n];"
            "reopen theme.txt a;end theme.txt a [negative\nnegative\nnegative\n];");
  EXPECT_FALSE(Exists("meaning.txt"));
}

// A capture set while the files are held open (the word before used them)
// takes their use from the next word on, and gives it back when cleared.
TEST_F(ConceptFiles, CaptureSetWhileTheFilesAreHeldTakesTheirUse) {
  Word rotten("rotten", 'A');
  Word calm("unperturbed", 'X');
  const ResultFileScope scope;
  Attribute(rotten.w);
  {
    LogCapture capture;
    SetResultFileCapture(&capture);
    Attribute(calm.w);
    Attribute(calm.w);
    SetResultFileCapture(nullptr);
    EXPECT_EQ(capture.log,
              "open meaning.txt a;open theme.txt a;end meaning.txt a [calm\n];end theme.txt a [];"
              "reopen meaning.txt a;reopen theme.txt a;end meaning.txt a [calm\ncalm\n];end theme.txt a [];");
  }
  Attribute(rotten.w);
  FlushHeldFiles();
  EXPECT_EQ(ReadFile("meaning.txt"), "bad\ndecay\nbad\ndecay\n");
  EXPECT_EQ(ReadFile("theme.txt"), "negative\nnegative\n");
}

// A file that cannot be opened or written loses only its own lines; it is
// reported once in a run, and the run is marked as failed.
TEST_F(ConceptFiles, FileThatCannotBeOpenedLosesOnlyItsOwnLines) {
  ASSERT_EQ(mkdir("meaning.txt", 0700), 0);
  Word w("rotten", 'A');
  testing::internal::CaptureStderr();
  EXPECT_EQ(Attribute(w.w), " \\rotten\\=>  bad\n \\rotten\\=> decay\n \\rotten\\=> spoil\n"
                            " \\rotten\\=> bad\n");
  Attribute(w.w);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError 21 opening file meaning.txt\n");
  EXPECT_EQ(ReadFile("theme.txt"), "negative\nnegative\n");
  EXPECT_EQ(TakeResultFileFailures(), 1);
  EXPECT_EQ(TakeResultFileFailures(), 0);

  ASSERT_EQ(symlink("/dev/full", "theme.txt.full"), 0);
  ASSERT_EQ(std::rename("theme.txt.full", "theme.txt"), 0);
  testing::internal::CaptureStderr();
  Attribute(w.w);
  Attribute(w.w);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "\nError 21 opening file meaning.txt\n\nError 28 writing file theme.txt\n");
  EXPECT_EQ(TakeResultFileFailures(), 1);
}

TEST_F(ConceptFiles, StreamKeywordsGoOnlyToAnOpenResultFile) {
  Word w("unperturbed", 'X');  // [s; m]
  Attribute(w.w);              // the stream is closed: written nowhere
  EXPECT_FALSE(Exists("thematic.txt"));
  EXPECT_FALSE(Exists("annotate.txt"));
  ASSERT_EQ(OpenResultFile("result.txt"), 1);
  Word gracious("gracious", 'A');  // no console line, stream keyword "nice"
  EXPECT_EQ(Attribute(gracious.w), "");
  Attribute(w.w);
  CloseResultFile();
  EXPECT_EQ(ReadFile("result.txt"), "nice\ncalm\n");
}

TEST_F(ConceptFiles, DigRulesSetTheDiggingMark) {
  Word dig("dig", 'V');
  EXPECT_EQ(Attribute(dig.w), " \\dig\\=> dig\n");
  EXPECT_EQ(dig->digmark, 1);
  EXPECT_EQ(ReadFile("meaning.txt"), "dig\n");
  Word other("pertain", 'V');
  Attribute(other.w);
  EXPECT_EQ(other->digmark, 0);
}

TEST_F(ConceptFiles, WordTextIsNeverAFormat) {
  Word w("%s%n%x", '?');
  EXPECT_EQ(Attribute(w.w), " \\%s%n%x\\=> unknown word\n");
}

// ---------------------------------------------------------------------------
// The notation, on small tables.

TEST(ConceptNotation, RoundTripOfEveryForm) {
  const std::string text =
      "# top\n"
      "- \"one\" [m; s: \"uno\"; s]: alpha, two words, -pha except alphabet, -x; when type=N\n"
      "- (no console line) [s: \"quiet\"]: except beta; when e1.10=0 and e2.4-5\xE2\x89\xA0" "1\n"
      "# group; when {type=V, (prevtag=A and !gamma), contains(Z)} and -ing\n"
      "- \"two\" [t: \"negative\"; digmark; no leading blank]: ING: going | ING1: x | ING2: y\n"
      "- \"three\" [two blanks before the concept; m: \"drei\"]: ^st!a!-, ^cash_, ^!q, or walkmark=1\n"
      "- \"four\": when next=with and next\xE2\x89\xA0out and next.type=P and next.e4.10=1 and end=!\n"
      "# end\n";
  ConceptTable t;
  ASSERT_EQ(t.Load(text.data(), text.size()), 0);
  EXPECT_EQ(t.Print(), text);
  EXPECT_EQ(t.RuleCount(), 8);
  EXPECT_EQ(t.Outputs(1).meaning, "one");
  EXPECT_EQ(t.Outputs(1).stream, (std::vector<std::string>{"uno", "one"}));
  EXPECT_EQ(t.Outputs(2).form, kConceptLineNone);
  EXPECT_EQ(t.Outputs(3).form, kConceptLineNoBlank);
  EXPECT_TRUE(t.Outputs(4).digmark);
  EXPECT_EQ(t.Outputs(4).theme, "negative");
  EXPECT_EQ(t.Outputs(7).form, kConceptLineTwoBlanks);
  EXPECT_EQ(t.Outputs(7).meaning, "drei");
  EXPECT_EQ(t.Section(2).first, 9);  // an empty section
  EXPECT_EQ(t.Section(2).last, 8);
}

TEST(ConceptNotation, CrLfAndMissingLastLineEnd) {
  const std::string text = "# top\r\n- \"one\": alpha";
  ConceptTable t;
  ASSERT_EQ(t.Load(text.data(), text.size()), 0);
  EXPECT_EQ(t.Print(), "# top\n- \"one\": alpha\n");
}

TEST(ConceptNotation, BadLinesAreReportedByNumber) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"- \"one\": alpha\n", 1},                      // an entry before any section
      {"# top\n\n", 2},                               // an empty line
      {"# top\n- \"one\" alpha\n", 2},                // no colon
      {"# top\n- \"one\": \n", 2},                    // an empty rule
      {"# top\n- \"one\": a |  | b\n", 2},
      {"# top\n- \"one\": when colour=1\n", 2},       // unknown field
      {"# top\n- \"one\": when e1.10=2\n", 2},        // a bit is 0 or 1
      {"# top\n- \"one\": when e1.40=1\n", 2},
      {"# top\n- \"one\": when e1.5-4=1\n", 2},
      {"# top\n- \"one\": when number=01\n", 2},
      {"# top\n- \"one\": when type=NN\n", 2},
      {"# top\n- \"one\": when {type=N, type=A\n", 2},
      {"# top\n- \"one\": when {(type=N, type=A}\n", 2},
      {"# top\n- \"one\": Alpha\n", 2},               // items are lower case
      {"# top\n- \"one\": alpha, \n", 2},
      {"# top\n- \"one\": type=N\n", 2},              // a condition is no list item
      {"# top\n- \"one\" [t]: a\n", 2},               // a theme keyword is given
      {"# top\n- \"one\" [x]: a\n", 2},
      {"# top\n- \"one\" [m; m]: a\n", 2},
      {"# top\n- (no console line) [m]: a\n", 2},
      {"# top\n- (no console line) [no leading blank]: a\n", 2},
      {"# top\n- \"\": a\n", 2},
      {"# top; when\n", 1},
      {"# top; x\n", 1},
      {"# \n", 1},
      {"#top\n", 1},
  };
  for (const Case& c : cases) {
    ConceptTable t;
    EXPECT_EQ(t.Load(c.text, std::strlen(c.text)), c.line) << c.text;
    EXPECT_EQ(t.RuleCount(), 0);
    EXPECT_EQ(t.Print(), "");
  }
}

TEST(ConceptNotation, ConditionsOfASmallTable) {
  const std::string text =
      "# top\n"
      "- \"word\": alpha, -ix\n"
      "- \"or\": beta, or walkmark=1\n"
      "- \"not\": when !alpha and !-ta and type=N\n"
      "- \"next\": when next=with and next.type=P and next.e4.10=1\n"
      "- \"any\": when {(number=1 and person=3), e2.4-5=2}\n"
      "# guarded; when contains(N)\n"
      "- \"inside\": when type=N\n"
      "- \"stem\": ^ab!c\n";
  ConceptTable t;
  ASSERT_EQ(t.Load(text.data(), text.size()), 0);
  auto fired = [&](in_word* w) {
    std::vector<int> f;
    t.Match(w, '.', &f);
    EXPECT_EQ(f, HoldingRules(t, w, '.'));
    return f;
  };
  Word alpha("ALPHA", 'V');
  EXPECT_EQ(fired(alpha.w), (std::vector<int>{1}));
  Word mix("mix", 'N');
  EXPECT_EQ(fired(mix.w), (std::vector<int>{1, 3}));
  mix->walkmark = 1;
  EXPECT_EQ(fired(mix.w), (std::vector<int>{1, 2, 3}));
  Word beta("beta", 'N');
  EXPECT_EQ(fired(beta.w), (std::vector<int>{2}));  // -ta: not "not"
  Word next("x", 'V');
  Word with("WITH", 'P');
  next->next = with.w;
  EXPECT_EQ(fired(next.w), (std::vector<int>{}));
  GramSet(with->egram, 4, 10);
  EXPECT_EQ(fired(next.w), (std::vector<int>{4}));
  Word any("x", 'V');
  any->number = 1;
  any->person = 3;
  EXPECT_EQ(fired(any.w), (std::vector<int>{5}));
  any->number = 0;
  GramSetField(any->egram, 2, 4, 5, 2);
  EXPECT_EQ(fired(any.w), (std::vector<int>{5}));
  Word stem("x", 'N');
  stem.Info("abd N");
  EXPECT_EQ(fired(stem.w), (std::vector<int>{3, 6, 7}));
  stem.Info("abc N");
  EXPECT_EQ(fired(stem.w), (std::vector<int>{3, 6}));
  stem.Info("abd");  // the guard fails: no N in the information
  EXPECT_EQ(fired(stem.w), (std::vector<int>{3}));
}

// A rule is reached through the keys of one thing it needs, whichever that
// is: a word, stem or bit inside braces, a grammar field that must not be
// zero, the "or" items of its list, the mark of its ING form, a bit rather
// than a short ending of its list, one of the bits a value sets.  Each word
// fires exactly what the plain walk fires.
TEST(ConceptNotation, RulesAreReachedThroughWhatTheyNeed) {
  const std::string text =
      "# top\n"
      "- \"braces\": when type≠V and {(^labou), (^work and e4.29=0), (walked and number=1)}\n"
      "- \"range\": when e3.1-2=2\n"
      "- \"not zero\": when e5.3-4≠0\n"
      "- \"ors\": stalk, or walkmark=1, or {e1.7=1, -ward}\n"
      "- \"ing\": ING2: x\n"
      "- \"stem list\": ^o, ^onet\n"
      "- \"list and bit\": -s, walks; when e3.25=1\n"
      "- \"two bits\": when e1.5-6=3\n";
  ConceptTable t;
  ASSERT_EQ(t.Load(text.data(), text.size()), 0);
  struct Case {
    const char* text;
    unsigned char type;
    const char* info;
    int gw, lo, hi;
    unsigned value;
    unsigned char number, walkmark, ingmark, person;
    std::vector<int> fired;
  };
  const Case cases[] = {
      {"x", 'N', "Nlabour", 0, 0, 0, 0, 0, 0, 0, 0, {1}},
      {"x", 'V', "Nlabour", 0, 0, 0, 0, 0, 0, 0, 0, {}},
      {"x", 'N', "Nworking", 4, 29, 29, 0, 0, 0, 0, 0, {1}},
      {"x", 'N', "Nworking", 4, 29, 29, 1, 0, 0, 0, 0, {}},
      {"Walked", 'N', "", 0, 0, 0, 0, 1, 0, 0, 0, {1}},
      {"walked", 'N', "", 0, 0, 0, 0, 0, 0, 0, 0, {}},
      {"x", 'N', "", 3, 1, 2, 2, 0, 0, 0, 0, {2}},
      {"x", 'N', "", 3, 1, 2, 3, 0, 0, 0, 0, {}},
      {"x", 'N', "", 5, 3, 4, 1, 0, 0, 0, 0, {3}},
      {"x", 'N', "", 5, 3, 4, 2, 0, 0, 0, 0, {3}},
      {"STALK", 'N', "", 0, 0, 0, 0, 0, 0, 0, 0, {4}},
      {"x", 'N', "", 0, 0, 0, 0, 0, 1, 0, 0, {4}},
      {"x", 'N', "", 1, 7, 7, 1, 0, 0, 0, 0, {4}},
      {"toward", 'N', "", 0, 0, 0, 0, 0, 0, 0, 0, {4}},
      {"x", 'N', "", 0, 0, 0, 0, 0, 0, 1, 3, {5}},
      {"x", 'N', "", 0, 0, 0, 0, 0, 0, 0, 3, {}},
      {"x", 'N', "Vo", 0, 0, 0, 0, 0, 0, 0, 0, {6}},
      {"x", 'N', "Nonetime", 0, 0, 0, 0, 0, 0, 0, 0, {6}},
      {"x", 'N', "Non", 0, 0, 0, 0, 0, 0, 0, 0, {6}},
      {"x", 'N', "N", 0, 0, 0, 0, 0, 0, 0, 0, {}},
      {"runs", 'N', "", 3, 25, 25, 1, 0, 0, 0, 0, {7}},
      {"WALKS", 'N', "", 3, 25, 25, 1, 0, 0, 0, 0, {7}},
      {"run", 'N', "", 3, 25, 25, 1, 0, 0, 0, 0, {}},
      {"runs", 'N', "", 0, 0, 0, 0, 0, 0, 0, 0, {}},
      // both bits of the value, whichever of them the rule is filed under
      {"x", 'N', "", 1, 5, 6, 3, 0, 0, 0, 0, {8}},
      {"x", 'N', "", 1, 5, 6, 1, 0, 0, 0, 0, {}},
      {"x", 'N', "", 1, 5, 6, 2, 0, 0, 0, 0, {}},
  };
  for (int round = 0; round < 2; ++round) {  // the second time from memory
    for (const Case& c : cases) {
      Word w(c.text, c.type);
      w.Info(c.info);
      if (c.gw > 0) GramSetField(w->egram, c.gw, c.lo, c.hi, c.value);
      w->number = c.number;
      w->walkmark = c.walkmark;
      w->ingmark = c.ingmark;
      w->person = c.person;
      std::vector<int> f;
      t.Match(w.w, '.', &f);
      EXPECT_EQ(f, c.fired) << c.text << " " << c.info;
      EXPECT_EQ(f, HoldingRules(t, w.w, '.')) << c.text << " " << c.info;
    }
  }
}

// Each field a condition names reads its own member of the word, and no
// other: a table with one rule per field, and words with one member set.
TEST(ConceptNotation, EachFieldReadsItsOwnMember) {
  struct FieldCase {
    const char* name;
    unsigned char in_word::*member;
    unsigned char value;
  };
  const FieldCase cases[] = {
      {"type", &in_word::type, 'A'},          {"prevtag", &in_word::prevtag, 'A'},
      {"number", &in_word::number, 1},        {"tense", &in_word::tense, 1},
      {"person", &in_word::person, 1},        {"ruleform", &in_word::ruleform, 1},
      {"ingmark", &in_word::ingmark, 1},      {"sensemark", &in_word::sensemark, 1},
      {"placemark", &in_word::placemark, 1},  {"kindmark", &in_word::kindmark, 1},
      {"walkmark", &in_word::walkmark, 1},    {"tastemark", &in_word::tastemark, 1},
      {"gainmark", &in_word::gainmark, 1},    {"handsmark", &in_word::handsmark, 1},
      {"dispatchmark", &in_word::dispatchmark, 1}};
  std::string text = "# top\n";
  for (const FieldCase& c : cases) {
    text += std::string("- \"") + c.name + "\": when " + c.name + "=";
    text += c.value == 'A' ? std::string("A") : std::to_string(c.value);
    text += "\n";
  }
  ConceptTable t;
  ASSERT_EQ(t.Load(text.data(), text.size()), 0);
  for (int round = 0; round < 2; ++round) {  // the second time from memory
    for (std::size_t k = 0; k < std::size(cases); ++k) {
      Word w("x", 'V');
      w.w->*cases[k].member = cases[k].value;
      std::vector<int> f;
      t.Match(w.w, '.', &f);
      EXPECT_EQ(f, std::vector<int>{static_cast<int>(k) + 1}) << cases[k].name;
      EXPECT_TRUE(t.Holds(static_cast<int>(k) + 1, w.w, '.')) << cases[k].name;
    }
  }
}

// A word met again is not searched again, but what it is followed by, and
// how the sentence ends, are read every time: the same word in changing
// company, with a guard on its own fields and with one on the next word.
TEST(ConceptNotation, SameWordInChangingCompany) {
  const char* const tables[] = {
      "# top; when type=V\n"
      "- \"own\": walk\n"
      "- \"with\": walk; when next=with\n"
      "- \"asked\": when end=? and -lk\n",
      "# top; when next.type=P\n"
      "- \"own\": walk\n"
      "- \"with\": walk; when next=with\n"
      "- \"asked\": when end=? and -lk\n",
  };
  for (const char* text : tables) {
    ConceptTable t;
    ASSERT_EQ(t.Load(text, std::strlen(text)), 0);
    Word walk("walk", 'V');
    Word with("with", 'P');
    Word away("away", 'D');
    for (int round = 0; round < 2; ++round) {
      for (in_word* next : {with.w, away.w, static_cast<in_word*>(nullptr)}) {
        for (short endch : {'.', '?'}) {
          walk->next = next;
          std::vector<int> f;
          t.Match(walk.w, endch, &f);
          EXPECT_EQ(f, HoldingRules(t, walk.w, endch)) << text << (next ? next->text : "(none)") << " " << endch;
        }
      }
    }
    walk->type = 'N';  // the same text with other fields is another word
    std::vector<int> f;
    t.Match(walk.w, '.', &f);
    EXPECT_EQ(f, std::vector<int>{}) << text;
  }
}

// The memory holds thousands of words and grows as it meets them: every
// word, met once or again after many others, gets what the rules alone
// give (a list with "or" items too, found through its words or its "or"
// items).
TEST(ConceptNotation, ManyWordsRememberedExactly) {
  const char* text =
      "# top\n"
      "- \"seven\": -7 | w13\n"
      "- \"verb\": when type=V\n"
      "- \"after with\": -1; when next=with\n"
      "- \"walker\": w5, -9, or walkmark=1, or next=with and -3\n";
  ConceptTable t;
  ASSERT_EQ(t.Load(text, std::strlen(text)), 0);
  Word with("with", 'P');
  std::vector<std::string> texts;
  for (int i = 0; i < 3000; ++i) texts.push_back("w" + std::to_string(i));
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Word w(texts[i].c_str(), i % 3 == 0 ? 'V' : 'N');
      if (i % 2 == 0) w->next = with.w;
      w->walkmark = static_cast<unsigned char>(i % 5 == 0);
      std::vector<int> f;
      t.Match(w.w, '.', &f);
      ASSERT_EQ(f, HoldingRules(t, w.w, '.')) << texts[i] << " round " << round;
    }
  }
}

// The memory keys a word by the fields and grammar bits the table reads: a
// change to one of them is another word, a change to any other is not, and
// neither ever changes what fires.
TEST(ConceptNotation, RememberedByWhatTheRulesRead) {
  const char* text =
      "# top\n"
      "- \"bit\": when e2.5=1\n"
      "- \"range\": when e3.1-2=2\n"
      "- \"sense\": when sensemark=1\n"
      "- \"ing\": ING: x\n";
  ConceptTable t;
  ASSERT_EQ(t.Load(text, std::strlen(text)), 0);
  Word w("x", 'V');
  const struct {
    int word, lo, hi;
    unsigned value;
    unsigned char sense, kind, number, person;
  } cases[] = {
      {2, 5, 5, 1, 0, 0, 0, 0}, {2, 5, 5, 0, 0, 0, 0, 0}, {4, 7, 7, 1, 0, 0, 0, 0},
      {3, 1, 2, 2, 0, 0, 0, 0}, {3, 1, 2, 3, 0, 1, 0, 0}, {3, 0, 3, 4, 1, 1, 0, 3},
      {3, 1, 2, 2, 1, 0, 1, 3}, {2, 4, 6, 7, 0, 1, 0, 3}, {4, 7, 7, 0, 1, 0, 1, 1},
      {4, 7, 7, 0, 1, 0, 0, 1}, {4, 7, 7, 0, 1, 0, 0, 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      GramSetField(w->egram, c.word, c.lo, c.hi, c.value);
      w->sensemark = c.sense;
      w->kindmark = c.kind;
      w->number = c.number;
      w->person = c.person;
      std::vector<int> f;
      t.Match(w.w, '.', &f);
      EXPECT_EQ(f, HoldingRules(t, w.w, '.')) << c.word << "." << c.lo << "-" << c.hi << "=" << c.value;
    }
  }
}

}  // namespace
