// Loads the sentence-rule tables from the data embedded at build time.
#include "rules/ruletables.h"

#include <cstddef>

extern const unsigned char rules_tables_sentence1_rules[];
extern const std::size_t rules_tables_sentence1_rules_size;
extern const unsigned char rules_tables_sentence2_rules[];
extern const std::size_t rules_tables_sentence2_rules_size;
extern const unsigned char rules_tables_sentence3_rules[];
extern const std::size_t rules_tables_sentence3_rules_size;

namespace {

// The tables of passes 1 to 3.
typedef EmbeddedTableSet<PatternTable, 3> SentenceTables;

const SentenceTables& Tables() {
  static const SentenceTables tables(
      {{rules_tables_sentence1_rules, rules_tables_sentence1_rules_size},
       {rules_tables_sentence2_rules, rules_tables_sentence2_rules_size},
       {rules_tables_sentence3_rules, rules_tables_sentence3_rules_size}});
  return tables;
}

}  // namespace

const PatternTable& SentenceRuleTable(int pass) { return Tables().Numbered(pass); }

int SentenceRuleStatus() { return Tables().status; }
