// The sentence-rule tables, from the loaded form the build wrote of them.
#include "rules/ruletables.h"

#include <cstddef>

extern const PatternTableImage kSentence1RulesImage;
extern const PatternTableImage kSentence2RulesImage;
extern const PatternTableImage kSentence3RulesImage;

namespace {

// The tables of passes 1 to 3.
typedef EmbeddedTableSet<PatternTable, 3> SentenceTables;

const SentenceTables& Tables() {
  static const SentenceTables tables({&kSentence1RulesImage, &kSentence2RulesImage, &kSentence3RulesImage});
  return tables;
}

}  // namespace

const PatternTable& SentenceRuleTable(int pass) { return Tables().Numbered(pass); }

int SentenceRuleStatus() { return Tables().status; }
