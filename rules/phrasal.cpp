// Phrasal verbs.
#include "rules/phrasal.h"

#include "rules/actionimage.h"

// The loaded form the build made of rules/tables/phrasal.txt
// (tools/tableimage.cpp).
extern const actionimage::Table kPhrasalImage;

const ActionLists& PhrasalTable() {
  // Held until the process ends and never taken apart.
  static const ActionLists& lists = *new ActionLists(kPhrasalImage);
  return lists;
}

SentenceActionEnd Pass1Phrasal6(SentenceMatch& m) { return PhrasalTable().Run(6, m); }
SentenceActionEnd Pass1Phrasal209(SentenceMatch& m) { return PhrasalTable().Run(209, m); }
SentenceActionEnd Pass1Phrasal215(SentenceMatch& m) { return PhrasalTable().Run(215, m); }
