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

struct SentenceTables {
  PatternTable pass[3];
  int status = 0;

  SentenceTables() {
    const unsigned char* data[3] = {rules_tables_sentence1_rules, rules_tables_sentence2_rules,
                                    rules_tables_sentence3_rules};
    const std::size_t size[3] = {rules_tables_sentence1_rules_size,
                                 rules_tables_sentence2_rules_size,
                                 rules_tables_sentence3_rules_size};
    for (int k = 0; k < 3; ++k) {
      if (pass[k].Load(reinterpret_cast<const char*>(data[k]), size[k]) != 0 && status == 0)
        status = k + 1;
    }
  }
};

const SentenceTables& Tables() {
  static const SentenceTables tables;
  return tables;
}

}  // namespace

const PatternTable& SentenceRuleTable(int pass) {
  static const PatternTable empty;
  if (pass < 1 || pass > 3) return empty;
  return Tables().pass[pass - 1];
}

int SentenceRuleStatus() { return Tables().status; }
