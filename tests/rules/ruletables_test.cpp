#include "rules/ruletables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "loaded_form.h"
#include "lexicon/word.h"
#include "parser/featrules.h"
#include "parser/tagrules.h"
#include "table_anchor.h"

extern const unsigned char rules_tables_sentence1_rules[];
extern const std::size_t rules_tables_sentence1_rules_size;
extern const unsigned char rules_tables_sentence2_rules[];
extern const std::size_t rules_tables_sentence2_rules_size;
extern const unsigned char rules_tables_sentence3_rules[];
extern const std::size_t rules_tables_sentence3_rules_size;

namespace {

std::string Embedded(int pass) {
  switch (pass) {
    case 1:
      return std::string(reinterpret_cast<const char*>(rules_tables_sentence1_rules),
                         rules_tables_sentence1_rules_size);
    case 2:
      return std::string(reinterpret_cast<const char*>(rules_tables_sentence2_rules),
                         rules_tables_sentence2_rules_size);
    default:
      return std::string(reinterpret_cast<const char*>(rules_tables_sentence3_rules),
                         rules_tables_sentence3_rules_size);
  }
}

std::string SourceFile(int pass) {
  const std::string path =
      std::string(CONCEPT_SOURCE_DIR) + "/rules/tables/sentence" + std::to_string(pass) + ".rules";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SentenceRuleTables, LoadAndPrintBackByteForByte) {
  ASSERT_EQ(0, SentenceRuleStatus());
  for (int pass = 1; pass <= 3; ++pass) {
    const std::string file = SourceFile(pass);
    ASSERT_FALSE(file.empty()) << pass;
    EXPECT_EQ(file, Embedded(pass)) << "embedded table " << pass << " differs from its file";
    // Print the decoded rules back in the table notation.
    std::string printed;
    const PatternRule* r = SentenceRules(pass);
    for (int k = 0; r[k].pattern != nullptr; ++k) {
      printed += "| " + std::to_string(k + 1) + " | " + EncodeTableText(r[k].pattern) + " | " +
                 (r[k].result != nullptr ? EncodeTableText(r[k].result) : std::string("NULL")) +
                 " | " + std::to_string(r[k].action) + " |\n";
    }
    EXPECT_EQ(file, printed) << "table " << pass;
    // The rows as read print back the same way.
    std::string rows;
    for (const TableRow& row : SentenceRuleTable(pass).Rows()) rows += WriteTableRow(row) + "\n";
    EXPECT_EQ(file, rows) << "table " << pass;
    ExpectSameLoadedForm(SentenceRuleTable(pass), file, "sentence table");
  }
}

TEST(SentenceRuleTables, CountsOfRulesAndActions) {
  const struct {
    std::size_t rules, generic, withAction, distinctActions;
  } want[3] = {{626, 427, 199, 175}, {249, 134, 115, 95}, {103, 47, 56, 40}};
  for (int pass = 1; pass <= 3; ++pass) {
    const PatternTable& table = SentenceRuleTable(pass);
    EXPECT_EQ(want[pass - 1].rules, table.Count()) << pass;
    std::size_t generic = 0;
    std::set<int> actions;
    for (const PatternRule* r = table.Rules(); r->pattern != nullptr; ++r) {
      if (r->action == 0)
        ++generic;
      else
        actions.insert(r->action);
    }
    EXPECT_EQ(want[pass - 1].generic, generic) << pass;
    EXPECT_EQ(want[pass - 1].withAction, table.Count() - generic) << pass;
    EXPECT_EQ(want[pass - 1].distinctActions, actions.size()) << pass;
    EXPECT_EQ(nullptr, table.Rules()[table.Count()].pattern);
  }
  EXPECT_EQ(nullptr, SentenceRules(0)[0].pattern);
  EXPECT_EQ(nullptr, SentenceRules(4)[0].pattern);
}

// Every rule as loaded, against the count and digest of the documented
// tables (table_anchor.h).
TEST(SentenceRuleTables, RowsAsDocumented) {
  const struct {
    std::size_t rules;
    const char* sha256;
  } anchors[3] = {
      {626, "4d07c38a708f429a946108a67207273b71f8f7b1a6d881c554e2a10f46257fdd"},
      {249, "dfd8c9fe03083ac7d1bf5932772647d89f620cbc9ec6a2d6f8c94b604f9c9ef6"},
      {103, "29dfba55a81645909d4d03b63fb84f2abaf369987f42277679eed3c3125bd7eb"},
  };
  for (int pass = 1; pass <= 3; ++pass) {
    const table_anchor::Rows rows = table_anchor::PatternRows(SentenceRules(pass));
    EXPECT_EQ(rows.count(), anchors[pass - 1].rules) << pass;
    EXPECT_EQ(rows.sha256(), anchors[pass - 1].sha256) << pass;
  }
}

TEST(SentenceRuleTables, AnchorRules) {
  const PatternRule* p1 = SentenceRules(1);
  EXPECT_STREQ("`o`~[-*]", p1[0].pattern);
  EXPECT_STREQ(";", p1[0].result);
  EXPECT_STREQ("@ X", p1[2].result);  // blanks in results are kept

  // Rule 624: one set of 54 tag bytes (53 distinct), concept attribution.
  const PatternRule& r624 = p1[623];
  EXPECT_EQ(243, r624.action);
  EXPECT_EQ(nullptr, r624.result);
  const std::string pat = r624.pattern;
  ASSERT_EQ(56u, pat.size());
  EXPECT_EQ('[', pat.front());
  EXPECT_EQ(']', pat.back());
  const std::string bytes = pat.substr(1, 54);
  EXPECT_EQ(53u, std::set<char>(bytes.begin(), bytes.end()).size());
  EXPECT_EQ(std::string("XPQT-#&BGgKk?JDdMNnwRSsOoMZVvAaEFhu\x81"
                        "eCcxYUIH\xE8\xE9\xE7\xDC\xE0\xFC\x84\xA3\xA2'"),
            bytes);
  EXPECT_EQ(0, p1[624].action);
  EXPECT_EQ(0, p1[625].action);

  // Rules whose action value has no built-in action carry no result.
  const struct {
    int pass, rule, action;
  } noops[] = {{1, 490, 107}, {2, 106, 54}, {2, 209, 81}, {2, 229, 112}, {3, 76, 4}, {3, 43, 37}};
  for (const auto& n : noops) {
    const PatternRule& r = SentenceRules(n.pass)[n.rule - 1];
    EXPECT_EQ(n.action, r.action) << n.pass << "/" << n.rule;
    EXPECT_EQ(nullptr, r.result) << n.pass << "/" << n.rule;
  }
  EXPECT_STREQ(",EPN[;*]", SentenceRules(2)[248].pattern);
  EXPECT_STREQ("CR", SentenceRules(3)[102].pattern);
}

// ---------------------------------------------------------------------------
// Every rule of the tables against generated sentences.

class ArrayHooks : public PatternHooks {
 public:
  explicit ArrayHooks(in_word** words) : words_(words) {}
  in_word* HookWord(short i) override { return words_[i]; }

 private:
  in_word** words_;
};

struct TableSentence {
  std::vector<std::unique_ptr<in_word>> recs;
  std::vector<in_word*> words;
  std::string tags;

  void Add(char tag, const std::string& text) {
    auto w = std::make_unique<in_word>();
    w->type = static_cast<unsigned char>(tag);
    w->tran = w->tranbuf;
    WordFieldCopy(w->text, text.c_str());
    tags.push_back(tag);
    recs.push_back(std::move(w));
  }
  void Finish() {
    words.clear();
    for (auto& w : recs) words.push_back(w.get());
    words.push_back(nullptr);
  }
  std::string types() const {
    std::string out;
    for (const auto& w : recs) out.push_back(static_cast<char>(w->type));
    return out;
  }
};

// The tag bytes and the word texts that the patterns of the tables use (by
// default the sentence rule tables).
void CollectAlphabet(std::string* tags, std::vector<std::string>* texts,
                     std::vector<const PatternRule*> tables = {}) {
  std::set<char> tagSet;
  std::set<std::string> textSet;
  if (tables.empty()) tables = {SentenceRules(1), SentenceRules(2), SentenceRules(3)};
  for (const PatternRule* table : tables) {
    for (const PatternRule* r = table; r->pattern != nullptr; ++r) {
      const char* p = r->pattern;
      for (std::size_t k = 0; p[k] != '\0'; ++k) {
        if (p[k] == '`') {
          const char* close = std::strchr(p + k + 1, '`');
          if (close == nullptr) break;
          textSet.insert(std::string(p + k + 1, close));
          k = static_cast<std::size_t>(close - p);
        } else if (std::strchr("~[]<>!@$", p[k]) == nullptr) {
          tagSet.insert(p[k]);
        }
      }
    }
  }
  tags->assign(tagSet.begin(), tagSet.end());
  texts->assign(textSet.begin(), textSet.end());
}

TEST(SentenceRuleTables, EveryRuleMatchesAndAppliesWithinBounds) {
  std::string alphabet;
  std::vector<std::string> texts;
  CollectAlphabet(&alphabet, &texts);
  ASSERT_FALSE(alphabet.empty());
  ASSERT_FALSE(texts.empty());
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  std::size_t matches = 0;
  for (int round = 0; round < 60; ++round) {
    TableSentence s;
    s.Add('*', "*");
    const int words = 1 + static_cast<int>(next(30));
    for (int k = 0; k < words; ++k) {
      const char tag = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
      s.Add(tag, next(3) == 0 ? texts[next(static_cast<std::uint32_t>(texts.size()))] : "w");
    }
    s.Add('*', "*");
    s.Finish();
    ArrayHooks hooks(s.words.data());
    const short n = static_cast<short>(s.recs.size());
    for (int pass = 1; pass <= 3; ++pass) {
      for (const PatternRule* r = SentenceRules(pass); r->pattern != nullptr; ++r) {
        ASSERT_NE(nullptr, r->program) << r->pattern;
        for (short j = 0; j < n; ++j) {
          const short e = MatchPattern(hooks, s.words.data(), s.tags.c_str(), j, n, r->pattern);
          // The compiled pattern gives the same result.
          ASSERT_EQ(e, MatchRule(hooks, s.words.data(), s.tags.c_str(), j, n, *r)) << r->pattern;
          if (e == 0) continue;
          ++matches;
          ASSERT_GE(e, j) << r->pattern;
          ASSERT_LT(e, n) << r->pattern;
          if (r->result == nullptr) continue;
          ApplyResult(hooks, s.words.data(), &s.tags[0], j, e, r->pattern, r->result);
          // The tag string follows every record's tag.
          ASSERT_EQ(s.types(), s.tags) << r->pattern << " / " << r->result;
        }
      }
    }
  }
  EXPECT_GT(matches, 0u);
}

// The start matrix never passes over a match, never leaves out a rule that
// has a start, the tags ahead never turn away a try that matches (read
// over the tag string, it gives every start whose try they let through), and a
// match from its starts may skip the proven steps, for
// every rule of
// the sentence, tag and feature tables, on arrays short and long
// (more than 64 entries), with lemmas and segment main words.
TEST(SentenceRuleTables, StartPositionsNeverPassOverAMatch) {
  const std::vector<const PatternRule*> tables = {
      SentenceRules(1),        SentenceRules(2),        SentenceRules(3),
      TagRuleTable(1).Rules(), TagRuleTable(2).Rules(), TagRuleTable(3).Rules(),
      FeatureRuleTable(1).Rules(), FeatureRuleTable(2).Rules()};
  std::string alphabet;
  std::vector<std::string> texts;
  CollectAlphabet(&alphabet, &texts, tables);
  std::uint32_t seed = 777;
  auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % bound;
  };
  std::vector<std::string> lemmas;
  for (const std::string& t : texts) lemmas.push_back(t);
  std::size_t matches = 0;
  std::size_t turned = 0;  // starts the tag string turned away
  for (int round = 0; round < 40; ++round) {
    TableSentence s;
    s.Add('*', "*");
    const int words = round % 4 == 3 ? 60 + static_cast<int>(next(140)) : 1 + static_cast<int>(next(30));
    for (int k = 0; k < words; ++k) {
      const char tag = alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
      const std::string& text = texts[next(static_cast<std::uint32_t>(texts.size()))];
      s.Add(tag, next(2) == 0 ? text : next(2) == 0 ? "W" : "w");
      in_word* w = s.recs.back().get();
      if (next(5) == 0) w->lemma = &lemmas[next(static_cast<std::uint32_t>(lemmas.size()))][0];
      if (next(6) == 0 && s.recs.size() > 2) w->mainword = s.recs[next(static_cast<std::uint32_t>(s.recs.size() - 1))].get();
    }
    s.Add('*', "*");
    s.Finish();
    ArrayHooks hooks(s.words.data());
    const short n = static_cast<short>(s.recs.size());
    for (const PatternRule* table : tables) {
      ASSERT_NE(nullptr, StartsOf(table));
      StartMatrix matrix(table, s.words.data(), &n);
      // Over the tag string too: it turns away only starts whose tries
      // the tags ahead turn away.
      StartMatrix read(table, s.words.data(), &n, s.tags.c_str());
      TagsRead tags;
      for (const PatternRule* r = table; r->pattern != nullptr; ++r) {
        ASSERT_NE(nullptr, r->program) << r->pattern;
        const bool any = matrix.NextStart(r, 0) >= 0;
        // A rule with a start is never passed over.
        if (any) {
          ASSERT_EQ(r, matrix.NextRule(r)) << r->pattern;
        }
        for (short j = 0; j < n; ++j) {
          const short e = MatchRule(hooks, s.words.data(), s.tags.c_str(), j, n, *r);
          const bool start = matrix.NextStart(r, j) == j;
          const bool given = read.NextStart(r, j) == j;
          if (given) {
            ASSERT_TRUE(start) << r->pattern << " at " << j;
          }
          if (start && tags.MayMatch(matrix.TargetOf(r), s.tags.c_str(), j, n)) {
            ASSERT_TRUE(given) << r->pattern << " at " << j;
          }
          turned += start && !given;
          // From a start the matrix gives, the match that skips the proven
          // steps is the whole match.
          if (start) {
            ASSERT_EQ(e, MatchProgram(hooks, s.words.data(), s.tags.c_str(), j, n, *r->program, nullptr, true))
                << r->pattern << " at " << j << " of " << n;
          }
          if (e == 0) continue;
          ++matches;
          ASSERT_TRUE(start) << r->pattern << " at " << j << " of " << n;
          // Nor do the tags ahead turn the try away.
          ASSERT_TRUE(tags.MayMatch(matrix.TargetOf(r), s.tags.c_str(), j, n)) << r->pattern << " at " << j;
        }
      }
      // Read again after the words change as the passes change them (tags,
      // texts, words deleted or put in, a null entry), the matrix gives
      // what a matrix reading the array for the first time gives, for the
      // rules the pass is at (it goes through them in order).
      std::vector<in_word*> words(s.words);
      words.reserve(static_cast<std::size_t>(n) * 2 + 8);  // the array stays where it is
      short m = n;
      int rules = 0;
      while (table[rules].pattern != nullptr) ++rules;
      StartMatrix again(table, words.data(), &m);
      again.NextStart(table, 0);
      for (int change = 0; change < 6; ++change) {
        const int at = static_cast<int>(next(static_cast<std::uint32_t>(m)));
        switch (next(6)) {
          case 0:
          case 1:
            words[at]->type = static_cast<unsigned char>(alphabet[next(static_cast<std::uint32_t>(alphabet.size()))]);
            break;
          case 2:
            WordFieldCopy(words[at]->text, texts[next(static_cast<std::uint32_t>(texts.size()))].c_str());
            break;
          case 3:
            if (m > 2) {
              words.erase(words.begin() + at);
              --m;
            }
            break;
          case 4:
            words.insert(words.begin() + at, s.recs[next(static_cast<std::uint32_t>(s.recs.size()))].get());
            ++m;
            break;
          default:
            if (next(4) == 0) words[at] = nullptr;
            break;
        }
        again.Changed();
        StartMatrix first(table, words.data(), &m);
        for (const PatternRule* r = table + rules * change / 6; r < table + rules * (change + 1) / 6; ++r) {
          ASSERT_EQ(first.NextRule(r) == r, again.NextRule(r) == r) << r->pattern;
          for (int j = 0; j < m; ++j) ASSERT_EQ(first.NextStart(r, j), again.NextStart(r, j)) << r->pattern;
        }
        for (int k = 0; k < m; ++k) {
          if (words[k] == nullptr) words[k] = s.recs[0].get();
        }
      }
    }
  }
  EXPECT_GT(matches, 0u);
  EXPECT_GT(turned, 0u);
}

TEST(SentenceRuleTables, UnclosedWordElementsNeverMatch) {
  // Pass-1 rules 63 and 64 leave their word element open.
  TableSentence s;
  s.Add('*', "*");
  for (const char* text : {"back'[Gg]P", "back", "close'P", "close"}) {
    for (char tag : {'E', 'V', 'S', 'N', 'G', 'P'}) s.Add(tag, text);
  }
  s.Add('*', "*");
  s.Finish();
  ArrayHooks hooks(s.words.data());
  const short n = static_cast<short>(s.recs.size());
  for (int rule : {63, 64}) {
    const char* p = SentenceRules(1)[rule - 1].pattern;
    for (short j = 0; j < n; ++j) {
      EXPECT_EQ(0, MatchPattern(hooks, s.words.data(), s.tags.c_str(), j, n, p)) << rule;
    }
  }
}

}  // namespace
