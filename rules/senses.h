// Pass-1 sense choices, agreement and remarks: built-in actions of the
// first pass of the sentence rules that choose the sense of a verb or noun
// from its neighbour.  They replace the word's dictionary text with a
// paraphrase ("shadow" a person becomes "follow") or move it between
// semantic classes by setting and clearing grammar bits, for concept
// attribution to see; others settle number and person after forms of "be"
// (184 to 190), tag a few fixed phrases, and print a remark about ownership
// (212).
//
// Each is entered from the rule loop (rules/driver.h) with the match set.
// Several guard their whole work with one condition and otherwise apply the
// rule's result generically (their rules have none, so that changes
// nothing).
#ifndef CONCEPT_RULES_SENSES_H_
#define CONCEPT_RULES_SENSES_H_

#include "rules/actions.h"

// Pass-1 action <value>.
SentenceActionEnd Pass1Sense138(SentenceMatch& m);
SentenceActionEnd Pass1Sense139(SentenceMatch& m);
SentenceActionEnd Pass1Sense140(SentenceMatch& m);
SentenceActionEnd Pass1Sense141(SentenceMatch& m);
SentenceActionEnd Pass1Sense142(SentenceMatch& m);
SentenceActionEnd Pass1Sense143(SentenceMatch& m);
SentenceActionEnd Pass1Sense144(SentenceMatch& m);
SentenceActionEnd Pass1Sense145(SentenceMatch& m);
SentenceActionEnd Pass1Sense146(SentenceMatch& m);
SentenceActionEnd Pass1Sense147(SentenceMatch& m);
SentenceActionEnd Pass1Sense148(SentenceMatch& m);
SentenceActionEnd Pass1Sense149(SentenceMatch& m);
SentenceActionEnd Pass1Sense150(SentenceMatch& m);
SentenceActionEnd Pass1Sense151(SentenceMatch& m);
SentenceActionEnd Pass1Sense152(SentenceMatch& m);
SentenceActionEnd Pass1Sense153(SentenceMatch& m);
SentenceActionEnd Pass1Sense154(SentenceMatch& m);
SentenceActionEnd Pass1Sense155(SentenceMatch& m);
SentenceActionEnd Pass1Sense156(SentenceMatch& m);
SentenceActionEnd Pass1Sense157(SentenceMatch& m);
SentenceActionEnd Pass1Sense158(SentenceMatch& m);
SentenceActionEnd Pass1Sense159(SentenceMatch& m);
SentenceActionEnd Pass1Sense160(SentenceMatch& m);
SentenceActionEnd Pass1Sense161(SentenceMatch& m);
SentenceActionEnd Pass1Sense162(SentenceMatch& m);
SentenceActionEnd Pass1Sense163(SentenceMatch& m);
SentenceActionEnd Pass1Sense164(SentenceMatch& m);
SentenceActionEnd Pass1Sense165(SentenceMatch& m);
SentenceActionEnd Pass1Sense166(SentenceMatch& m);
SentenceActionEnd Pass1Sense167(SentenceMatch& m);
SentenceActionEnd Pass1Sense168(SentenceMatch& m);
SentenceActionEnd Pass1Sense169(SentenceMatch& m);
SentenceActionEnd Pass1Sense170(SentenceMatch& m);
SentenceActionEnd Pass1Sense171(SentenceMatch& m);
SentenceActionEnd Pass1Sense172(SentenceMatch& m);
SentenceActionEnd Pass1Sense173(SentenceMatch& m);
SentenceActionEnd Pass1Sense174(SentenceMatch& m);
SentenceActionEnd Pass1Sense176(SentenceMatch& m);
SentenceActionEnd Pass1Sense177(SentenceMatch& m);
SentenceActionEnd Pass1Sense178(SentenceMatch& m);
SentenceActionEnd Pass1Sense179(SentenceMatch& m);
SentenceActionEnd Pass1Sense180(SentenceMatch& m);
SentenceActionEnd Pass1Sense181(SentenceMatch& m);
SentenceActionEnd Pass1Sense183(SentenceMatch& m);
SentenceActionEnd Pass1Sense184(SentenceMatch& m);
SentenceActionEnd Pass1Sense185(SentenceMatch& m);
SentenceActionEnd Pass1Sense186(SentenceMatch& m);
SentenceActionEnd Pass1Sense187(SentenceMatch& m);
SentenceActionEnd Pass1Sense188(SentenceMatch& m);
SentenceActionEnd Pass1Sense189(SentenceMatch& m);
SentenceActionEnd Pass1Sense190(SentenceMatch& m);
SentenceActionEnd Pass1Sense191(SentenceMatch& m);
SentenceActionEnd Pass1Sense192(SentenceMatch& m);
SentenceActionEnd Pass1Sense194(SentenceMatch& m);
SentenceActionEnd Pass1Sense212(SentenceMatch& m);
SentenceActionEnd Pass1Sense214(SentenceMatch& m);
SentenceActionEnd Pass1Sense218(SentenceMatch& m);
SentenceActionEnd Pass1Sense220(SentenceMatch& m);
SentenceActionEnd Pass1Sense221(SentenceMatch& m);
SentenceActionEnd Pass1Sense222(SentenceMatch& m);
SentenceActionEnd Pass1Sense223(SentenceMatch& m);
SentenceActionEnd Pass1Sense224(SentenceMatch& m);

#endif  // CONCEPT_RULES_SENSES_H_
