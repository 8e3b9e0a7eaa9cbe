// Phrasal verbs.
#include "rules/phrasal.h"

#include "parser/pattern.h"

extern const unsigned char rules_tables_phrasal_txt[];
extern const std::size_t rules_tables_phrasal_txt_size;

namespace {

const EmbeddedTableOne<ActionLists>& Loaded() {
  static const EmbeddedTableOne<ActionLists> loaded(
      {rules_tables_phrasal_txt, rules_tables_phrasal_txt_size});
  return loaded;
}

}  // namespace

const ActionLists& PhrasalTable() { return Loaded().table; }
int PhrasalStatus() { return Loaded().status; }

SentenceActionEnd Pass1Phrasal6(SentenceMatch& m) { return PhrasalTable().Run(6, m); }
SentenceActionEnd Pass1Phrasal209(SentenceMatch& m) { return PhrasalTable().Run(209, m); }
SentenceActionEnd Pass1Phrasal215(SentenceMatch& m) { return PhrasalTable().Run(215, m); }
