// The program's concept table: the loaded form the build made of
// rules/tables/concepts.txt (tools/tableimage.cpp), searched in place.
#include "rules/conceptimage.h"
#include "rules/concepts.h"
#include "lexicon/word.h"

extern const conceptimage::Table kConceptTableImage;

const ConceptTable& ConceptRules() {
  // Held until the process ends and never taken apart.
  static const ConceptTable& table = *new ConceptTable(kConceptTableImage);
  return table;
}

void AttributeConcepts(in_word* A, short endch) {
  // Punctuation is no word: a delimiter record whose tag is in the set of
  // the rule ('#' for a full stop, '?', '-', an apostrophe) gets no concept
  // and no "unknown word".
  if (A == nullptr || A->kind == 'D') return;
  ConceptRules().Attribute(A, endch);
}
