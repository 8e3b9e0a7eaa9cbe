// Phrasal verbs.
#include "rules/phrasal.h"

extern const unsigned char rules_tables_phrasal_txt[];
extern const std::size_t rules_tables_phrasal_txt_size;

namespace {

struct LoadedPhrasal {
  ActionLists lists;
  int status = 0;
  LoadedPhrasal() {
    status = lists.Load(reinterpret_cast<const char*>(rules_tables_phrasal_txt),
                        rules_tables_phrasal_txt_size);
  }
};

const LoadedPhrasal& Loaded() {
  static const LoadedPhrasal loaded;
  return loaded;
}

}  // namespace

const ActionLists& PhrasalTable() { return Loaded().lists; }
int PhrasalStatus() { return Loaded().status; }

SentenceActionEnd Pass1Phrasal6(SentenceMatch& m) { return PhrasalTable().Run(6, m); }
SentenceActionEnd Pass1Phrasal209(SentenceMatch& m) { return PhrasalTable().Run(209, m); }
SentenceActionEnd Pass1Phrasal215(SentenceMatch& m) { return PhrasalTable().Run(215, m); }
