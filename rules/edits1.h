// Pass-1 tag and feature edits: the built-in actions of the first pass of
// the sentence rules that correct the tags, grammatical features and marks
// of the words of a match.  They tell words that can be nouns, verbs or
// adjectives apart by the letters of their dictionary information, settle
// number and person, take capitalised words that the dictionary lacks for
// proper names, and give a few particular words a fixed reading.
//
// Each is entered from the rule loop (rules/driver.h) with the match set
// and ends as its rule wants: most resume after the match (i := r), some
// at i + 1 or i + 2, a few apply the rule's result generically.  Action 9
// sets the shared index k to 0 or 1; action 130 prints a concept line and
// action 137 one of four questions on standard output.
#ifndef CONCEPT_RULES_EDITS1_H_
#define CONCEPT_RULES_EDITS1_H_

#include "rules/actions.h"

// Pass-1 action <value>.
SentenceActionEnd Pass1Edit1(SentenceMatch& m);
SentenceActionEnd Pass1Edit3(SentenceMatch& m);
SentenceActionEnd Pass1Edit4(SentenceMatch& m);
SentenceActionEnd Pass1Edit5(SentenceMatch& m);
SentenceActionEnd Pass1Edit7(SentenceMatch& m);
SentenceActionEnd Pass1Edit8(SentenceMatch& m);
SentenceActionEnd Pass1Edit9(SentenceMatch& m);
SentenceActionEnd Pass1Edit11(SentenceMatch& m);
SentenceActionEnd Pass1Edit15(SentenceMatch& m);
SentenceActionEnd Pass1Edit16(SentenceMatch& m);
SentenceActionEnd Pass1Edit19(SentenceMatch& m);
SentenceActionEnd Pass1Edit21(SentenceMatch& m);
SentenceActionEnd Pass1Edit25(SentenceMatch& m);
SentenceActionEnd Pass1Edit26(SentenceMatch& m);
SentenceActionEnd Pass1Edit27(SentenceMatch& m);
SentenceActionEnd Pass1Edit29(SentenceMatch& m);
SentenceActionEnd Pass1Edit30(SentenceMatch& m);
SentenceActionEnd Pass1Edit31(SentenceMatch& m);
SentenceActionEnd Pass1Edit32(SentenceMatch& m);
SentenceActionEnd Pass1Edit34(SentenceMatch& m);
SentenceActionEnd Pass1Edit35(SentenceMatch& m);
SentenceActionEnd Pass1Edit36(SentenceMatch& m);
SentenceActionEnd Pass1Edit37(SentenceMatch& m);
SentenceActionEnd Pass1Edit38(SentenceMatch& m);
SentenceActionEnd Pass1Edit39(SentenceMatch& m);
SentenceActionEnd Pass1Edit40(SentenceMatch& m);
SentenceActionEnd Pass1Edit41(SentenceMatch& m);
SentenceActionEnd Pass1Edit43(SentenceMatch& m);
SentenceActionEnd Pass1Edit48(SentenceMatch& m);
SentenceActionEnd Pass1Edit49(SentenceMatch& m);
SentenceActionEnd Pass1Edit50(SentenceMatch& m);
SentenceActionEnd Pass1Edit51(SentenceMatch& m);
SentenceActionEnd Pass1Edit52(SentenceMatch& m);
SentenceActionEnd Pass1Edit53(SentenceMatch& m);
SentenceActionEnd Pass1Edit55(SentenceMatch& m);
SentenceActionEnd Pass1Edit56(SentenceMatch& m);
SentenceActionEnd Pass1Edit60(SentenceMatch& m);
SentenceActionEnd Pass1Edit61(SentenceMatch& m);
SentenceActionEnd Pass1Edit62(SentenceMatch& m);
SentenceActionEnd Pass1Edit63(SentenceMatch& m);
SentenceActionEnd Pass1Edit64(SentenceMatch& m);
SentenceActionEnd Pass1Edit65(SentenceMatch& m);
SentenceActionEnd Pass1Edit66(SentenceMatch& m);
SentenceActionEnd Pass1Edit67(SentenceMatch& m);
SentenceActionEnd Pass1Edit70(SentenceMatch& m);
SentenceActionEnd Pass1Edit71(SentenceMatch& m);
SentenceActionEnd Pass1Edit72(SentenceMatch& m);
SentenceActionEnd Pass1Edit74(SentenceMatch& m);
SentenceActionEnd Pass1Edit77(SentenceMatch& m);
SentenceActionEnd Pass1Edit79(SentenceMatch& m);
SentenceActionEnd Pass1Edit80(SentenceMatch& m);
SentenceActionEnd Pass1Edit83(SentenceMatch& m);
SentenceActionEnd Pass1Edit84(SentenceMatch& m);
SentenceActionEnd Pass1Edit85(SentenceMatch& m);
SentenceActionEnd Pass1Edit86(SentenceMatch& m);
SentenceActionEnd Pass1Edit88(SentenceMatch& m);
SentenceActionEnd Pass1Edit89(SentenceMatch& m);
SentenceActionEnd Pass1Edit90(SentenceMatch& m);
SentenceActionEnd Pass1Edit91(SentenceMatch& m);
SentenceActionEnd Pass1Edit92(SentenceMatch& m);
SentenceActionEnd Pass1Edit93(SentenceMatch& m);
SentenceActionEnd Pass1Edit97(SentenceMatch& m);
SentenceActionEnd Pass1Edit99(SentenceMatch& m);
SentenceActionEnd Pass1Edit100(SentenceMatch& m);
SentenceActionEnd Pass1Edit101(SentenceMatch& m);
SentenceActionEnd Pass1Edit102(SentenceMatch& m);
SentenceActionEnd Pass1Edit103(SentenceMatch& m);
SentenceActionEnd Pass1Edit104(SentenceMatch& m);
SentenceActionEnd Pass1Edit105(SentenceMatch& m);
SentenceActionEnd Pass1Edit108(SentenceMatch& m);
SentenceActionEnd Pass1Edit109(SentenceMatch& m);
SentenceActionEnd Pass1Edit112(SentenceMatch& m);
SentenceActionEnd Pass1Edit113(SentenceMatch& m);
SentenceActionEnd Pass1Edit115(SentenceMatch& m);
SentenceActionEnd Pass1Edit116(SentenceMatch& m);
SentenceActionEnd Pass1Edit117(SentenceMatch& m);
SentenceActionEnd Pass1Edit120(SentenceMatch& m);
SentenceActionEnd Pass1Edit128(SentenceMatch& m);
SentenceActionEnd Pass1Edit130(SentenceMatch& m);
SentenceActionEnd Pass1Edit137(SentenceMatch& m);

#endif  // CONCEPT_RULES_EDITS1_H_
