// Pass-2 and pass-3 edits: the built-in actions of the second and third
// passes of the sentence rules that correct tags and features once pass 1
// has run: verb forms after auxiliaries, person and number of verbs,
// adjectives and nouns told apart by the letters of their dictionary
// information, proper names, years, and the frame of very short sentences.
//
// Pass 3 runs on the phrase groups: its word array holds the group heads,
// and the word after a head in the chain is the next head.  Pass-2 action
// 57 sets the shared index k to the length of a number's text.  Two actions
// end the sentence rules at once, without the key read: pass-2 action 79
// (a sentence of a verb and a noun that ended at a line end or a blank)
// after its rebuild, and pass-3 action 71 on its first branch after its
// rebuild and the ungrouping.
#ifndef CONCEPT_RULES_EDITS23_H_
#define CONCEPT_RULES_EDITS23_H_

#include "rules/actions.h"

// Pass-2 action <value>.
SentenceActionEnd Pass2Edit1(SentenceMatch& m);
SentenceActionEnd Pass2Edit2(SentenceMatch& m);
SentenceActionEnd Pass2Edit3(SentenceMatch& m);
SentenceActionEnd Pass2Edit4(SentenceMatch& m);
SentenceActionEnd Pass2Edit6(SentenceMatch& m);
SentenceActionEnd Pass2Edit7(SentenceMatch& m);
SentenceActionEnd Pass2Edit8(SentenceMatch& m);
SentenceActionEnd Pass2Edit9(SentenceMatch& m);
SentenceActionEnd Pass2Edit10(SentenceMatch& m);
SentenceActionEnd Pass2Edit11(SentenceMatch& m);
SentenceActionEnd Pass2Edit12(SentenceMatch& m);
SentenceActionEnd Pass2Edit13(SentenceMatch& m);
SentenceActionEnd Pass2Edit15(SentenceMatch& m);
SentenceActionEnd Pass2Edit18(SentenceMatch& m);
SentenceActionEnd Pass2Edit20(SentenceMatch& m);
SentenceActionEnd Pass2Edit21(SentenceMatch& m);
SentenceActionEnd Pass2Edit22(SentenceMatch& m);
SentenceActionEnd Pass2Edit23(SentenceMatch& m);
SentenceActionEnd Pass2Edit24(SentenceMatch& m);
SentenceActionEnd Pass2Edit25(SentenceMatch& m);
SentenceActionEnd Pass2Edit26(SentenceMatch& m);
SentenceActionEnd Pass2Edit27(SentenceMatch& m);
SentenceActionEnd Pass2Edit28(SentenceMatch& m);
SentenceActionEnd Pass2Edit29(SentenceMatch& m);
SentenceActionEnd Pass2Edit30(SentenceMatch& m);
SentenceActionEnd Pass2Edit31(SentenceMatch& m);
SentenceActionEnd Pass2Edit32(SentenceMatch& m);
SentenceActionEnd Pass2Edit33(SentenceMatch& m);
SentenceActionEnd Pass2Edit34(SentenceMatch& m);
SentenceActionEnd Pass2Edit35(SentenceMatch& m);
SentenceActionEnd Pass2Edit37(SentenceMatch& m);
SentenceActionEnd Pass2Edit38(SentenceMatch& m);
SentenceActionEnd Pass2Edit39(SentenceMatch& m);
SentenceActionEnd Pass2Edit40(SentenceMatch& m);
SentenceActionEnd Pass2Edit41(SentenceMatch& m);
SentenceActionEnd Pass2Edit43(SentenceMatch& m);
SentenceActionEnd Pass2Edit44(SentenceMatch& m);
SentenceActionEnd Pass2Edit45(SentenceMatch& m);
SentenceActionEnd Pass2Edit46(SentenceMatch& m);
SentenceActionEnd Pass2Edit47(SentenceMatch& m);
SentenceActionEnd Pass2Edit48(SentenceMatch& m);
SentenceActionEnd Pass2Edit49(SentenceMatch& m);
SentenceActionEnd Pass2Edit50(SentenceMatch& m);
SentenceActionEnd Pass2Edit51(SentenceMatch& m);
SentenceActionEnd Pass2Edit52(SentenceMatch& m);
SentenceActionEnd Pass2Edit55(SentenceMatch& m);
SentenceActionEnd Pass2Edit57(SentenceMatch& m);
SentenceActionEnd Pass2Edit61(SentenceMatch& m);
SentenceActionEnd Pass2Edit66(SentenceMatch& m);
SentenceActionEnd Pass2Edit68(SentenceMatch& m);
SentenceActionEnd Pass2Edit71(SentenceMatch& m);
SentenceActionEnd Pass2Edit72(SentenceMatch& m);
SentenceActionEnd Pass2Edit73(SentenceMatch& m);
SentenceActionEnd Pass2Edit76(SentenceMatch& m);
SentenceActionEnd Pass2Edit77(SentenceMatch& m);
SentenceActionEnd Pass2Edit78(SentenceMatch& m);
SentenceActionEnd Pass2Edit79(SentenceMatch& m);
SentenceActionEnd Pass2Edit80(SentenceMatch& m);
SentenceActionEnd Pass2Edit82(SentenceMatch& m);
SentenceActionEnd Pass2Edit84(SentenceMatch& m);
SentenceActionEnd Pass2Edit85(SentenceMatch& m);
SentenceActionEnd Pass2Edit86(SentenceMatch& m);
SentenceActionEnd Pass2Edit87(SentenceMatch& m);
SentenceActionEnd Pass2Edit90(SentenceMatch& m);
SentenceActionEnd Pass2Edit91(SentenceMatch& m);
SentenceActionEnd Pass2Edit95(SentenceMatch& m);
SentenceActionEnd Pass2Edit96(SentenceMatch& m);
SentenceActionEnd Pass2Edit97(SentenceMatch& m);
SentenceActionEnd Pass2Edit98(SentenceMatch& m);
SentenceActionEnd Pass2Edit99(SentenceMatch& m);
SentenceActionEnd Pass2Edit108(SentenceMatch& m);
SentenceActionEnd Pass2Edit109(SentenceMatch& m);
SentenceActionEnd Pass2Edit110(SentenceMatch& m);
SentenceActionEnd Pass2Edit111(SentenceMatch& m);
SentenceActionEnd Pass2Edit114(SentenceMatch& m);
SentenceActionEnd Pass2Edit120(SentenceMatch& m);
SentenceActionEnd Pass2Edit121(SentenceMatch& m);
SentenceActionEnd Pass2Edit122(SentenceMatch& m);

// Pass-3 action <value>.
SentenceActionEnd Pass3Edit7(SentenceMatch& m);
SentenceActionEnd Pass3Edit8(SentenceMatch& m);
SentenceActionEnd Pass3Edit9(SentenceMatch& m);
SentenceActionEnd Pass3Edit10(SentenceMatch& m);
SentenceActionEnd Pass3Edit11(SentenceMatch& m);
SentenceActionEnd Pass3Edit13(SentenceMatch& m);
SentenceActionEnd Pass3Edit14(SentenceMatch& m);
SentenceActionEnd Pass3Edit16(SentenceMatch& m);
SentenceActionEnd Pass3Edit19(SentenceMatch& m);
SentenceActionEnd Pass3Edit22(SentenceMatch& m);
SentenceActionEnd Pass3Edit23(SentenceMatch& m);
SentenceActionEnd Pass3Edit24(SentenceMatch& m);
SentenceActionEnd Pass3Edit26(SentenceMatch& m);
SentenceActionEnd Pass3Edit28(SentenceMatch& m);
SentenceActionEnd Pass3Edit29(SentenceMatch& m);
SentenceActionEnd Pass3Edit30(SentenceMatch& m);
SentenceActionEnd Pass3Edit31(SentenceMatch& m);
SentenceActionEnd Pass3Edit34(SentenceMatch& m);
SentenceActionEnd Pass3Edit35(SentenceMatch& m);
SentenceActionEnd Pass3Edit36(SentenceMatch& m);
SentenceActionEnd Pass3Edit40(SentenceMatch& m);
SentenceActionEnd Pass3Edit50(SentenceMatch& m);
SentenceActionEnd Pass3Edit51(SentenceMatch& m);
SentenceActionEnd Pass3Edit54(SentenceMatch& m);
SentenceActionEnd Pass3Edit55(SentenceMatch& m);
SentenceActionEnd Pass3Edit56(SentenceMatch& m);
SentenceActionEnd Pass3Edit59(SentenceMatch& m);
SentenceActionEnd Pass3Edit71(SentenceMatch& m);
SentenceActionEnd Pass3Edit73(SentenceMatch& m);
SentenceActionEnd Pass3Edit75(SentenceMatch& m);
SentenceActionEnd Pass3Edit76(SentenceMatch& m);
SentenceActionEnd Pass3Edit77(SentenceMatch& m);

#endif  // CONCEPT_RULES_EDITS23_H_
