// The program's word lists of pass 1: the loaded form the build made of
// rules/tables/wordlists.txt (tools/tableimage.cpp), searched in place.
#include "rules/actionimage.h"
#include "rules/wordlists.h"

extern const actionimage::Table kWordListImage;

const ActionLists& WordListTable() {
  // Held until the process ends and never taken apart.
  static const ActionLists& lists = *new ActionLists(kWordListImage);
  return lists;
}

SentenceActionEnd Pass1WordList76(SentenceMatch& m) { return WordListTable().Run(76, m); }
SentenceActionEnd Pass1WordList175(SentenceMatch& m) { return WordListTable().Run(175, m); }
SentenceActionEnd Pass1WordList193(SentenceMatch& m) { return WordListTable().Run(193, m); }
SentenceActionEnd Pass1WordList206(SentenceMatch& m) { return WordListTable().Run(206, m); }
SentenceActionEnd Pass1WordList207(SentenceMatch& m) { return WordListTable().Run(207, m); }
