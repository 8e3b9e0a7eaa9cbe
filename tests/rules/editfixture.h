// Sentences of hand-built word records for the tests of the built-in
// actions: the frame, the given words and the closing frame, with an open
// parser over them, and a way to run one rule of the real tables at one
// start position.  Also a fixture that runs each test in a temporary working
// directory, for the actions that write files there.
#ifndef CONCEPT_TESTS_RULES_EDITFIXTURE_H_
#define CONCEPT_TESTS_RULES_EDITFIXTURE_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/word.h"
#include "rules/actions.h"
#include "rules/driver.h"
#include "rules/ruletables.h"
#include "rules/themes.h"

namespace editfixture {

// The key read at the end of every sentence must never wait in a test.
class NoTerminal : public ::testing::Environment {
 public:
  void SetUp() override {
    const int fd = open("/dev/null", O_RDONLY);
    if (fd >= 0) {
      dup2(fd, 0);
      close(fd);
    }
  }
};
inline const auto* const kNoTerminal = ::testing::AddGlobalTestEnvironment(new NoTerminal);

// One word: its tag, its text and its dictionary information.
struct W {
  unsigned char tag;
  const char* text = "";
  const char* info = "";
};

inline in_word* NewWord(unsigned char tag, const char* text, const char* info) {
  auto* w = static_cast<in_word*>(std::calloc(1, sizeof(in_word)));
  w->kind = 'W';
  w->type = tag;
  w->tran = w->tranbuf;
  WordFieldCopy(w->text, text);
  WordFieldCopy(w->tranbuf, info);
  w->len = static_cast<short>(std::string(w->text).size());
  w->code_no = -1;
  return w;
}

class Sentence : public CEngineCore {
 public:
  CEnglishParser parser;
  short k = 0;
  SentenceMatch last{};

  explicit Sentence(const std::vector<W>& words, short end = '.') {
    initque(&queues[0]);
    in_word* open = NewWord('*', "*", "");
    open->dlm = '*';
    enque(&queues[0], open);
    for (const W& w : words) enque(&queues[0], NewWord(w.tag, w.text, w.info));
    in_word* close = NewWord('*', "*", "");
    close->dlm = '*';
    enque(&queues[0], close);
    EXPECT_EQ(parser.OpenParser(this), 1);
    parser.endch = end;
    parser.RebuildTags();
  }
  ~Sentence() override { clrque(&queues[0]); }
  Sentence(const Sentence&) = delete;
  Sentence& operator=(const Sentence&) = delete;

  // Entry j of the word array.
  in_word* operator[](int j) const { return parser.words[j]; }

  // The tags of the chain, in order.
  std::string Chain() const {
    std::string out;
    for (const QUE* e = queues[0].head; e != nullptr; e = e->next)
      out.push_back(static_cast<char>(static_cast<const in_word*>(e)->type));
    return out;
  }
  // The records of the chain, in order.
  std::vector<in_word*> Records() const {
    std::vector<in_word*> out;
    for (QUE* e = queues[0].head; e != nullptr; e = e->next) out.push_back(static_cast<in_word*>(e));
    return out;
  }

  // Runs rule n of the pass's real table at start position i: the match
  // must succeed there; its built-in action runs on it and is returned
  // with the match as the action left it (in `last`).  freshIn tells the
  // action that nothing changed the sentence since its last rebuild.
  SentenceActionEnd Run(int pass, int n, int i, bool freshIn = false) {
    const PatternRule& rule = SentenceRules(pass)[n - 1];
    const short r = parser.MatchPattern(parser.words, parser.tags, static_cast<short>(i), parser.nwords,
                                        rule.pattern);
    EXPECT_NE(r, 0) << "pass " << pass << " rule " << n << " does not match at " << i << " of "
                    << parser.tags;
    if (r == 0) return kActionResume;
    const SentenceAction action = FindSentenceAction(pass, rule.action);
    EXPECT_NE(action, nullptr);
    EXPECT_NE(action, &SentenceActionWithoutEffect) << "pass " << pass << " action " << int(rule.action);
    if (action == nullptr) return kActionResume;
    last = SentenceMatch{&parser, &rule, pass, parser.words[i], parser.words[r], parser.words[r - 1],
                         i, r, &k};
    last.freshIn = freshIn;
    return action(last);
  }

  // Runs the three passes with the given rules of the real tables (rule
  // numbers per pass; the other rules left out) and the built-in actions.
  short Passes(std::initializer_list<int> p1, std::initializer_list<int> p2,
               std::initializer_list<int> p3) {
    const std::initializer_list<int>* lists[3] = {&p1, &p2, &p3};
    for (int p = 0; p < 3; ++p) {
      tables_[p].clear();
      for (int n : *lists[p]) tables_[p].push_back(SentenceRules(p + 1)[n - 1]);
      tables_[p].push_back(PatternRule{nullptr, nullptr, 0});
    }
    const PatternRule* const t[3] = {tables_[0].data(), tables_[1].data(), tables_[2].data()};
    return RunSentencePasses(&parser, t, FindSentenceAction);
  }

 private:
  std::vector<PatternRule> tables_[3];
};

// The chain of a sentence after the passes: still framed, with no deleted
// word left in it, and the tag string agrees with it.
inline void ExpectFramedChain(const std::string& chain, const char* tags) {
  ASSERT_GE(chain.size(), 2u);
  EXPECT_EQ(chain.front(), '*');
  EXPECT_EQ(chain.back(), '*');
  EXPECT_EQ(chain.find(' '), std::string::npos);  // deleted words are gone
  EXPECT_EQ(std::string(tags), chain);
}

// ---------------------------------------------------------------------------
// Files in the working directory.

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sets and reads bits of a word's grammar block (word, bit).
inline void SetBits(in_word* w, std::initializer_list<std::pair<int, int>> bits) {
  for (const auto& b : bits) GramSet(w->egram, b.first, b.second);
}

inline bool HasBit(const in_word* w, int gw, int b) { return GramBit(w->egram, gw, b); }

inline bool Exists(const std::string& name) {
  struct stat st;
  return ::stat(name.c_str(), &st) == 0;
}

// Runs each test of a fixture in a fresh temporary working directory, where
// the concept and theme actions write their files; at the end the result
// file is closed and the directory removed with all it holds.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_ = cwd;
    char tmpl[] = "/tmp/rules_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    TakeResultFileFailures();  // each test is a run of its own
  }
  void TearDown() override {
    CloseResultFile();
    EXPECT_EQ(chdir(old_.c_str()), 0);
    const std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string old_, dir_;
};

// InTempDir over the loaded sentence-rule tables.
class RealTablesInTempDir : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(SentenceRuleStatus(), 0);
  }
};

}  // namespace editfixture

#endif  // CONCEPT_TESTS_RULES_EDITFIXTURE_H_
