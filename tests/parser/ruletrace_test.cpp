// The observer of the rules that fire: the matcher of table rules reports
// every match (the rule's own record, the words it took) and nothing else.
#include "parser/ruletrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "parser/parser.h"
#include "parser/pattern.h"
#include "sentence_fixture.h"

namespace {

struct Fired {
  const PatternRule* rule;
  std::string words;  // the texts of the matched entries
};

class Recorder : public RuleObserver {
 public:
  Recorder() { g_ruleObserver = this; }
  ~Recorder() override { g_ruleObserver = nullptr; }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void PatternRuleFired(const PatternRule& rule, in_word* const* a, short start, short end) override {
    std::string words;
    for (short i = start; i <= end; ++i) words += std::string(words.empty() ? "" : " ") + a[i]->text;
    fired.push_back({&rule, words});
  }
  void LexicalRuleFired(const in_word*, int) override {}
  void ConceptRuleFired(const in_word*, int) override {}

  std::vector<Fired> fired;
};

struct TraceEngine : CEngineCore {
  explicit TraceEngine(const std::string& tags) : sentence(tags) {}
  parser_testing::Sentence sentence;
};

TEST(RuleObserver, TheMatcherReportsEachMatchOfATableRule) {
  TraceEngine e("TNV");
  e.queues[0] = e.sentence.q;
  CParser p;
  ASSERT_EQ(p.OpenParser(&e), 1);
  p.RebuildTags();
  const PatternRule rules[] = {{"TN", "TN", 0}, {"NN", nullptr, 0}};

  // No observer: matching works as before.
  EXPECT_EQ(p.MatchRule(p.words, p.tags, 1, p.nwords, rules[0]), 2);
  {
    Recorder r;
    EXPECT_EQ(p.MatchRule(p.words, p.tags, 1, p.nwords, rules[0]), 2);
    EXPECT_EQ(p.MatchRule(p.words, p.tags, 1, p.nwords, rules[1]), 0);  // no match, no report
    EXPECT_EQ(p.MatchRule(p.words, p.tags, 2, p.nwords, rules[0]), 0);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].rule, &rules[0]);  // the table's own record, for its row
    EXPECT_EQ(r.fired[0].words, "w1 w2");
  }
  EXPECT_EQ(g_ruleObserver, nullptr);
  e.queues[0] = QueHead{};  // the sentence frees its records
  p.CloseParser();
}

}  // namespace
