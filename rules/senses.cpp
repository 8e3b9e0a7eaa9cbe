// Pass-1 sense choices, agreement and remarks.
//
// Every action tests its conditions in the order given, each on the words
// as the steps before it left them.  A is the first word of the match, B
// the last, P the one before B; Ap and App are the words after A in the
// chain, Bp the one after B.  A replaced dictionary text is written where
// `tran` points, or at the start of the word's translation buffer when it
// does not fit there.
#include "rules/senses.h"

#include <cstdio>
#include <cstring>

#include "rules/editkit.h"

using namespace editkit;

namespace {

// The end of an action that guards its work with one condition: rebuild and
// resume after the match when it holds, else apply the rule's result.
SentenceActionEnd EndGuarded(SentenceMatch& m, bool holds) {
  if (!holds) return ApplyRule(m);
  return RebuildAfter(m);
}

// The paraphrase most sense choices make: when `holds` (a test of B), A, if
// it is one of the forms, gets the text as its dictionary text; then the
// end of EndGuarded.
SentenceActionEnd Paraphrase(SentenceMatch& m, bool holds, std::initializer_list<const char*> forms,
                             const char* text) {
  // The flag is set before the test, so it holds on both paths, including the one where the
  // condition fails and the rule's own result is applied.
  m.retagsOnly = true;
  // The caller evaluates holds before the replacement, so the paraphrase cannot change the guard.
  // When holds is true but A is none of the forms, the match is still rebuilt. Example for action
  // 139: B with 1.10 and A "pan" gives the text "criticize", then a rebuild; A "pot" keeps its
  // text but is rebuilt too.
  if (holds && EqAny(m.A, forms)) ReplaceTran(m.A, text);
  return EndGuarded(m, holds);
}

// The sense "dismiss" of a verb: the bit word.bit of its old sense cleared,
// 5.20 and 2.11 set, and the text.
void Dismiss(in_word* w, int word, int bit) {
  // The old-sense bit is cleared before the new bits are set. If it were 5.20 or 2.11 it would
  // therefore end up set. The callers pass 4.28 and 3.31, which touch neither.
  ClearBit(w, word, bit);
  SetBit(w, 5, 20);
  SetBit(w, 2, 11);
  ReplaceTran(w, "dismiss");
}

// The sense "inflamation" of "founder": the text, 5.21 cleared, 5.27 set.
void Inflamation(in_word* w) {
  ReplaceTran(w, "inflamation");
  ClearBit(w, 5, 21);
  SetBit(w, 5, 27);
}

// X 1.lo-hi = v and its negation, for the number-like fields of word 1.
bool Field1(const in_word* w, int lo, int hi, unsigned v) {
  // A null word makes this false, so a negated Field1 is true for a missing neighbour. The callers
  // that write !Field1 treat an absent word as one whose field is nonzero.
  return w != nullptr && Bits(w, 1, lo, hi) == v;
}

// B 1.10 or B 3.5 or B 5.7 or B 3.3: a person or an animal.
bool Living(const in_word* w) { return Bit(w, 1, 10) || Bit(w, 3, 5) || Bit(w, 5, 7) || Bit(w, 3, 3); }

// A word's text on standard output, as the source wrote it.
void PutText(const in_word* w) {
  // strnlen caps the write at the buffer size. Text that fills all kWordTextSize bytes without a
  // terminator is written up to the end of the buffer and no further.
  char text[kWordTextSize];
  SourceText(w, text);
  std::fwrite(text, 1, strnlen(text, kWordTextSize), stdout);
}

// The person and number that a form of "be" (the word after A) gives a
// word in -ing; false when its number and person settle nothing.
bool IngAgreement(const in_word* be, in_word* B) {
  // The cases are tried in order. Number 0 with a person other than 1 or 2 gives third singular.
  // Number 0 with person 1 gives first singular. Number 1 or person 2 gives first plural. Example:
  // number 0 and person 2 fails the first two tests and gives person 1, number 1. Any number other
  // than 0 or 1 with a person other than 2 returns false, and B is left untouched.
  const unsigned number = Number(be);
  const unsigned person = Person(be);
  if (number == 0 && person != 1 && person != 2) {
    B->person = 3;
    B->number = 0;
  } else if (number == 0 && person == 1) {
    B->person = 1;
    B->number = 0;
  } else if (number == 1 || person == 2) {
    B->person = 1;
    B->number = 1;
  } else {
    return false;
  }
  return true;
}

}  // namespace

SentenceActionEnd Pass1Sense138(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Bit(B, 1, 10) && EqAny(A, {"shadow", "shadowed", "shadows"})) ReplaceTran(A, "follow");
  // This test is independent of the paraphrase above. "do" and "does" need only B 1.10, while
  // "did" also needs B tagged N.
  if (Bit(B, 1, 10) && (EqAny(A, {"do", "does"}) || (Eq(A, "did") && Is(B, 'N')))) {
    SetBit(A, 2, 30);
    A->kindmark = 1;
  }
  // The guard is tested again after the edits. They changed only A, so its value matches the tests
  // above.
  return EndGuarded(m, Bit(B, 1, 10));
}

SentenceActionEnd Pass1Sense139(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 1, 10), {"pan", "panned", "pans"}, "criticize");
}

SentenceActionEnd Pass1Sense140(SentenceMatch& m) {
  // Exactly one of the two retags runs: F when B's 1.8-9 field is nonzero or B is null, and A when
  // it is zero. Unlike most actions here, this one does not set retagsOnly.
  if (!Field1(m.B, 8, 9, 0)) Retag(m.A, 'F');
  if (Field1(m.B, 8, 9, 0)) Retag(m.A, 'A');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense141(SentenceMatch& m) {
  in_word* A = m.A;
  // A null B counts as a nonzero field here, so A is retagged M.
  if (!Field1(m.B, 8, 9, 0)) Retag(A, 'M');
  // These are the same three bit changes that actions 159 and 174 make for a word ending in
  // "onvention".
  if (Eq(m.B, "of") && Ends(A, "onvention")) {
    ClearBit(A, 2, 25);
    SetBit(A, 5, 10);
    SetBit(A, 2, 7);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense142(SentenceMatch& m) {
  if (Bit(m.B, 5, 30) || Bit(m.B, 5, 5)) Retag(m.A, 'F');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense143(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 1, 10), {"mug", "mugged", "mugs"}, "pilfer");
}

SentenceActionEnd Pass1Sense144(SentenceMatch& m) {
  if (Bit(m.B, 1, 10)) Retag(m.A, 'M');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense145(SentenceMatch& m) {
  // This action and 146 differ only in the bit of B they test, 5.11 here and 5.12 there.
  return Paraphrase(m, Bit(m.B, 5, 11), {"mug", "mugged", "mugs"}, "study");
}

SentenceActionEnd Pass1Sense146(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 5, 12), {"mug", "mugged", "mugs"}, "study");
}

SentenceActionEnd Pass1Sense147(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (!Field1(A, 2, 3, 0) && Eq(B, "bloated")) Retag(B, 'C');
  // Each verb form passes Dismiss its own old-sense bit to clear: 4.28 for "fired", 3.31 for
  // "sacked".
  if (Bit(A, 1, 10) && Eq(B, "fired")) Dismiss(B, 4, 28);
  if (Bit(A, 1, 10) && Eq(B, "sacked")) Dismiss(B, 3, 31);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense148(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Living(B) && EqAny(A, {"raises", "raised", "raise"})) {
    ClearBit(A, 3, 0);
    SetBit(A, 2, 29);
  }
  if (Bit(A, 5, 17) && EqAny(B, {"date", "dates"})) {
    ClearBit(A, 3, 28);
    SetBit(B, 4, 1);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense149(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // Both tests use the same B field. "boils" alone gets a bit change rather than a new text.
  if (!Field1(m.B, 2, 3, 0) && EqAny(A, {"broil", "broiled", "broils"})) ReplaceTran(A, "cook");
  if (!Field1(m.B, 2, 3, 0) && Eq(A, "boils")) {
    ClearBit(A, 5, 27);
    SetBit(A, 2, 17);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense150(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Eq(B, "career") && (Is(A, 'R') || Bit(A, 1, 10))) ReplaceTran(B, "job");
  if (Eq(B, "act") && (Bit(A, 5, 0) || Bit(A, 5, 10))) SetBit(B, 2, 16);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense151(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // Bp is read once, before the steps below. The tag tests on A and B that follow see any retag an
  // earlier step made.
  const in_word* Bp = Next(B);
  if (Eq(A, "caustic") && Bit(B, 1, 11)) ReplaceTran(A, "sarcastic");
  if (Eq(A, "wild") && Eq(B, "game")) ClearBit(B, 3, 26);
  if (Eq(A, "lip") && Eq(B, "service")) {
    ClearBit(A, 3, 8);
    ClearBit(A, 2, 21);
    SetBit(A, 3, 17);
    ReplaceTran(A, "hypocritical");
  }
  if (Bit(A, 3, 10) && Eq(B, "arms")) {
    ClearBit(B, 3, 8);
    SetBit(B, 4, 28);
  }
  if (Eq(B, "room") && EqAny(A, {"much", "sufficient", "elbow", "enough"})) B->sensemark = 1;
  if (Bit(A, 6, 2) && Eq(B, "mine")) {
    Retag(A, 'A');
    Retag(B, 'N');
    ClearBit(B, 4, 28);
    SetBit(B, 4, 21);
  }
  if (Is(A, 'K') && Has(B, 'V') && Is(Bp, '*')) Retag(B, 'V');
  if (Has(B, 'V') && Is(Bp, '*') && Eq(A, "very")) Retag(B, 'D');
  if (Is(A, 'B') && Has(B, 'N')) Retag(B, 'V');
  if (Has(B, 'A') && IsIn(A, "dD")) Retag(B, 'A');
  // After the "mine" step has retagged A to A, this test of A's tag N sees the new tag and fails.
  // The same happens to the earlier test of A against "dD".
  if (Is(A, 'N') && Ends(B, "ies") && IsIn(Bp, ",;*")) {
    Retag(A, 'A');
    Retag(B, 'N');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense152(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Eq(A, "chase") && Living(B)) ReplaceTran(A, "hunt");
  // A can qualify by 5.17, by 2.7 or by a 1.4-5 field of exactly 1.
  if (Bit(B, 3, 28) && (Bit(A, 5, 17) || Bit(A, 2, 7) || Field1(A, 4, 5, 1))) {
    ClearBit(B, 3, 28);
    ClearBit(B, 3, 9);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense153(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 5, 24), {"check", "checked", "checks"}, "control");
}

SentenceActionEnd Pass1Sense154(SentenceMatch& m) {
  m.retagsOnly = true;
  // Only "purl" is retagged, but when A has 5.14 any B leads to the rebuild.
  if (Bit(m.A, 5, 14) && Eq(m.B, "purl")) Retag(m.B, 'M');
  return EndGuarded(m, Bit(m.A, 5, 14));
}

SentenceActionEnd Pass1Sense155(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  const in_word* B = m.B;
  // The guard comes first. Without 1.10 or 3.21 on B, the rule's result is applied and A keeps its
  // text. After the guard, "confine" is paraphrased under either bit, while "confined" needs both.
  if (!(Bit(B, 1, 10) || Bit(B, 3, 21))) return ApplyRule(m);
  if (Eq(A, "confine") || (Eq(A, "confined") && Bit(B, 1, 10) && Bit(B, 3, 21))) ReplaceTran(A, "imprison");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense156(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // The tense chooses the text: a tense other than 1 gives "eat" and tense 1 gives "ate". "gobble"
  // is in both lists, so its tense alone decides which text it gets.
  if (Tense(A) != 1 && !Field1(m.B, 2, 3, 0) && EqAny(A, {"gobble", "crunches", "crunch"}))
    ReplaceTran(A, "eat");
  if (Tense(A) == 1 && !Field1(m.B, 2, 3, 0) && EqAny(A, {"gobbled", "gobble"})) ReplaceTran(A, "ate");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense157(SentenceMatch& m) {
  m.retagsOnly = true;
  if (!Field1(m.B, 2, 3, 0) && EqAny(m.A, {"bloat", "bloated", "bloats"})) ReplaceTran(m.A, "preserve");
  // Bit 2.17 is set on A in every case, whatever A's text or B's field.
  SetBit(m.A, 2, 17);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense158(SentenceMatch& m) {
  m.retagsOnly = true;
  const in_word* B = m.B;
  if ((Bit(B, 3, 5) || Bit(B, 3, 15) || Bit(B, 5, 7)) && EqAny(m.A, {"ferrets", "ferreted", "ferret"}))
    ReplaceTran(m.A, "hunt");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense159(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Eq(A, "flat") && Bit(B, 5, 29)) ReplaceTran(A, "apartment");
  // Here the "of" is the word after A, reached through Next, not B as in action 141.
  if (Ends(A, "onvention") && Eq(Next(A), "of")) {
    ClearBit(A, 2, 25);
    SetBit(A, 5, 10);
    SetBit(A, 2, 7);
  }
  if (Eq(A, "founder") && Bit(B, 3, 5)) Inflamation(A);
  // "founder" can be either word. As A it needs B 3.5; as B it needs A 3.5 or A 3.8. When both
  // words are "founder" and the bits hold, both are changed.
  if (Eq(B, "founder") && Bit(A, 3, 5)) Inflamation(B);
  if (Eq(B, "founder") && Bit(A, 3, 8)) Inflamation(B);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense160(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Bit(m.B, 6, 3) && EqAny(m.A, {"dust", "dusted", "dusts"})) ReplaceTran(m.A, "clean");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense161(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Living(m.B) && EqAny(m.A, {"grows", "grow"})) {
    ClearBit(m.A, 3, 0);
    // This sets A's 1.4-5 field to 1, the value that Field1(..., 4, 5, 1) tests for in actions
    // 152, 165 and 171.
    SetBits(m.A, 1, 4, 5, 1);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense162(SentenceMatch& m) {
  m.retagsOnly = true;
  // Action 162 differs from 161 in its guard: B's 1.4-5 field must be nonzero, or B missing. It
  // also adds the text "plant".
  if (!Field1(m.B, 4, 5, 0) && EqAny(m.A, {"grow", "grows"})) {
    ClearBit(m.A, 3, 0);
    SetBits(m.A, 1, 4, 5, 1);
    ReplaceTran(m.A, "plant");
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense163(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  const in_word* B = m.B;
  if (Bit(B, 1, 10) && EqAny(A, {"hails", "hailed", "hail"})) ReplaceTran(A, "greet");
  // "fire" and "sack" both go through Dismiss, each clearing a different old-sense bit, while
  // "hail" only gets a new text.
  if (Bit(B, 1, 10) && EqAny(A, {"fire", "fired", "fires"})) Dismiss(A, 4, 28);
  if (Bit(B, 1, 10) && EqAny(A, {"sack", "sacked", "sacks"})) Dismiss(A, 3, 31);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense164(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 1, 10), {"hang", "hanged"}, "kill");
}

SentenceActionEnd Pass1Sense165(SentenceMatch& m) {
  return Paraphrase(m, Field1(m.B, 4, 5, 1), {"jug", "jugged", "jugs"}, "boil");
}

SentenceActionEnd Pass1Sense166(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 5, 14), {"lap", "lapped", "laps"}, "drink");
}

SentenceActionEnd Pass1Sense167(SentenceMatch& m) {
  m.retagsOnly = true;
  if (!Bit(m.B, 5, 12)) return ApplyRule(m);
  // "master" and "mastered" need only 5.12, which the guard has already checked. "masters" also
  // needs B 1.10.
  if (EqAny(m.A, {"master", "mastered"}) || (Eq(m.A, "masters") && Bit(m.B, 1, 10))) ReplaceTran(m.A, "learn");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense168(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Bit(m.A, 1, 10) && Eq(m.B, "pansy")) Retag(m.B, 'M');
  return EndGuarded(m, Bit(m.A, 1, 10));
}

SentenceActionEnd Pass1Sense169(SentenceMatch& m) {
  return Paraphrase(m, Field1(m.B, 2, 3, 1), {"scald", "scalded", "scalds"}, "cook");
}

SentenceActionEnd Pass1Sense170(SentenceMatch& m) {
  return Paraphrase(m, Bit(m.B, 5, 29), {"seize", "seized"}, "capture");
}

SentenceActionEnd Pass1Sense171(SentenceMatch& m) {
  return Paraphrase(m, Field1(m.B, 4, 5, 1), {"stew", "stewed", "stews"}, "cook");
}

SentenceActionEnd Pass1Sense172(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Bit(m.A, 1, 10) && Eq(m.B, "tope")) Retag(m.B, 'C');
  return EndGuarded(m, Bit(m.A, 1, 10));
}

SentenceActionEnd Pass1Sense173(SentenceMatch& m) {
  // The word changed is P, the one before B, not A. This action leaves retagsOnly unset.
  if (Bit(m.B, 1, 10)) ReplaceTran(m.P, "to");
  return EndGuarded(m, Bit(m.B, 1, 10));
}

SentenceActionEnd Pass1Sense174(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  const in_word* Bp = Next(B);
  // B 2.26, 4.4 and 5.20 together: a word of the kind "basis".
  auto basis = [&] { return Bit(B, 2, 26) && Bit(B, 4, 4) && Bit(B, 5, 20); };
  // basis() is re-tested at each block, but these steps change only A and Ap, so its answer stays
  // the same. Later blocks override earlier ones. Example: "on the ... of", with B of the basis
  // kind: the first block leaves A with 2.26 only, then the "of" block clears 2.26 and sets 5.20,
  // so 5.20 is the only one of the three left.
  if (Eq(A, "on") && Eq(Ap, "the") && basis()) {
    SetBit(A, 2, 26);
    ClearBit(A, 4, 4);
    ClearBit(A, 5, 20);
  }
  if (basis() && Bit(Bp, 3, 28)) {
    ClearBit(A, 2, 26);
    SetBit(A, 4, 4);
    ClearBit(A, 5, 20);
  }
  if (Eq(A, "on") && basis() && Eq(Bp, "that")) {
    SetBit(A, 2, 26);
    ClearBit(A, 4, 4);
    ClearBit(A, 5, 20);
  }
  if (basis() && Eq(Bp, "of")) {
    ClearBit(A, 2, 26);
    ClearBit(A, 4, 4);
    SetBit(A, 5, 20);
  }
  // The bit is cleared on Ap, the word after A, not on B.
  if (Eq(A, "by") && Eq(Ap, "air")) ClearBit(Ap, 3, 27);
  if (Eq(B, "charge") && EqAny(A, {"in", "of", "without"})) ClearBit(B, 3, 13);
  if (Eq(A, "at") && Ends(B, "onvention")) {
    ClearBit(B, 2, 25);
    SetBit(B, 5, 10);
    SetBit(B, 2, 7);
  }
  // B "can" becomes N with 3.31 whatever A is. Action 184 does the reverse for A "can", retagging
  // it U and clearing 3.31.
  if (Eq(B, "can")) {
    Retag(B, 'N');
    SetBit(B, 3, 31);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense176(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* Ap = Next(m.A);
  if (Has(Ap, 'A')) Retag(Ap, 'A');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense177(SentenceMatch& m) {
  const in_word* A = m.A;
  const in_word* B = m.B;
  if (!Bit(B, 1, 10)) return ApplyRule(m);
  // This runs only past the 1.10 guard on B. P becomes "whose" if B is tagged N and either A has
  // 1.10, or A's 1.8-9 field is 1 and P reads "which".
  if (Is(B, 'N') && (Bit(A, 1, 10) || (Field1(A, 8, 9, 1) && Eq(m.P, "which")))) ReplaceTran(m.P, "whose");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense178(SentenceMatch& m) {
  // Actions 178 and 179 both need B tagged one of V, X, x, U, Y. Here any P becomes "who" after an
  // A with 1.10. Action 179 turns only "which" into "that", and only after an N-tagged A without
  // 1.10 whose 1.8-9 field is not 1.
  if (Bit(m.A, 1, 10) && IsIn(m.B, "VXxUY")) ReplaceTran(m.P, "who");
  return EndGuarded(m, Bit(m.A, 1, 10));
}

SentenceActionEnd Pass1Sense179(SentenceMatch& m) {
  const in_word* A = m.A;
  if (!Bit(A, 1, 10) && !Field1(A, 8, 9, 1) && Is(A, 'N') && Eq(m.P, "which") && IsIn(m.B, "VXxUY"))
    ReplaceTran(m.P, "that");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense180(SentenceMatch& m) {
  // Action 180 matches the single word "since". Action 181 matches an A whose text is a whole
  // phrase; both give "for the past".
  if (Eq(m.B, "years") && Eq(m.A, "since") && IsIn(m.P, "HI")) ReplaceTran(m.A, "for the past");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense181(SentenceMatch& m) {
  if (Eq(m.B, "years") && IsIn(m.P, "HI") && EqAny(m.A, {"since the past", "since the last"}))
    ReplaceTran(m.A, "for the past");
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense183(SentenceMatch& m) {
  m.retagsOnly = true;
  const in_word* A = m.A;
  in_word* B = m.B;
  if (Eq(A, "the") && Eq(B, "ditch")) ReplaceTran(B, "english-channel");
  if (Eq(B, "extend") && EqAny(A, {"an", "the"})) ReplaceTran(B, "extent");
  // B "us" is retagged N with 4.25 whatever A is.
  if (Eq(B, "us")) {
    Retag(B, 'N');
    SetBit(B, 4, 25);
  }
  if (Eq(A, "under") && Eq(B, "stress")) ClearBit(B, 1, 11);
  // Only a B with 3.8 ending in "ars" moves from 3.8 to 1.19.
  if (Eq(A, "all") && Bit(B, 3, 8) && Ends(B, "ars")) {
    ClearBit(B, 3, 8);
    SetBit(B, 1, 19);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense184(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // This applies only to a B of tense 1 that has F among its tags and has 1.16 or 1.17. It is then
  // fixed to F and marked with ruleform.
  if (Tense(B) == 1 && Has(B, 'F') && (Bit(B, 1, 16) || Bit(B, 1, 17))) {
    Retag(B, 'F');
    B->ruleform = 1;
  }
  if (Eq(A, "can")) {
    Retag(A, 'U');
    ClearBit(A, 3, 31);
  }
  // Actions 184 to 192 and 212 end with AfterMatch rather than RebuildAfter.
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense185(SentenceMatch& m) {
  in_word* B = m.B;
  // A plural noun after a number that is neither a name nor an -ism.
  auto plural = [B] {
    return !Bit(B, 1, 6) && !Bit(B, 8, 31) && !Bit(B, 9, 0) && !Bit(B, 8, 27) && !Bit(B, 8, 24) &&
           Number(B) == 1 && !Bit(B, 1, 7) && !Ends(B, "ism");
  };
  // The guard below calls plural() again after the edit rather than keeping this result. A word
  // that passes plural() but does not end in "s" gets no edit, yet still takes the rebuild path.
  if (plural() && (Ends(B, "es") || Ends(B, "s"))) {
    B->number = 1;
    Retag(B, 'n');
  }
  return EndGuarded(m, plural());
}

SentenceActionEnd Pass1Sense186(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  if (Bit(A, 3, 15) && Bit(A, 1, 25) && Bit(A, 3, 5) && (Bit(m.B, 4, 31) || Bit(m.B, 3, 25))) {
    SetBit(A, 1, 25);
    ClearBit(A, 3, 5);
    ClearBit(A, 3, 15);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense187(SentenceMatch& m) {
  m.retagsOnly = true;
  // No word is changed; the match is only flagged and control resumes after it.
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense188(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // The Ends test includes "am", so every A ending in m becomes first person singular. For "is"
  // and "was", A's number is left as it was and only B's is set.
  if (Eq(A, "am") || Ends(A, "m")) {
    A->person = 1;
    A->number = 0;
    B->number = 0;
  }
  if (EqAny(A, {"is", "was"})) {
    A->person = 3;
    B->number = 0;
  }
  if (EqAny(A, {"are", "were"})) {
    A->person = 1;
    B->number = 1;
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense189(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* Ap = Next(m.A);
  if (!Ends(m.B, "ing")) return ApplyRule(m);
  // Both marks are set only when IngAgreement settled the person and number. Ap is checked for
  // null before it is marked.
  if (IngAgreement(Ap, m.B)) {
    m.B->ingmark = 1;
    if (Ap != nullptr) Ap->ingmark = 1;
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense190(SentenceMatch& m) {
  m.retagsOnly = true;
  if (!Ends(m.B, "ing")) return ApplyRule(m);
  // Action 190 is 189 without the marks: B's person and number may still change, but the result of
  // IngAgreement is ignored.
  IngAgreement(Next(m.A), m.B);
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense191(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Eq(A, "dispatch") && (Bit(B, 3, 5) || Bit(B, 1, 10))) A->dispatchmark = 1;
  // These two tests differ only in B 3.8, so a verb "bat" gets exactly one of 5.6 and 2.21.
  if (Is(A, 'V') && Bit(B, 3, 8) && EqAny(A, {"bat", "batted", "bats"})) SetBit(A, 5, 6);
  if (Is(A, 'V') && !Bit(B, 3, 8) && EqAny(A, {"bat", "batted", "bats"})) SetBit(A, 2, 21);
  if (Eq(B, "way") && EqAny(A, {"pave", "paved", "paving", "paves"})) {
    ClearBit(B, 5, 16);
    SetBit(B, 6, 12);
  }
  if (Eq(B, "ground") && EqAny(A, {"prepare", "prepared", "preparing", "prepares"})) {
    ClearBit(B, 3, 19);
    SetBit(B, 6, 12);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense192(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* Ap = Next(m.A);
  in_word* B = m.B;
  StreamOrPassAfter(Ap, B);
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense194(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* App = Next(Next(A));
  // App is the second word after A. It is tested and retagged before A's own test, and either
  // block fixes B to N.
  if (Has(App, 'V') && (Has(B, 'N') || Has(B, 'Z'))) {
    Retag(App, 'V');
    Retag(B, 'N');
  }
  if (Has(A, 'A') && (Has(B, 'Z') || Has(B, 'N'))) {
    Retag(A, 'A');
    Retag(B, 'N');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense212(SentenceMatch& m) {
  const in_word* A = m.A;
  const in_word* B = m.B;
  // owner is computed once and holds when A's previous tag was R or A has 1.10. Each remark is a
  // newline and then "<A> is (are) <B> owner." in the words' source texts, written directly to
  // standard output. No word is changed.
  const bool owner = A->prevtag == 'R' || Bit(A, 1, 10);
  // One remark for each bit of B that holds, so both lines when B has both.
  for (const bool holds : {Bit(B, 3, 5), Bit(B, 4, 11)}) {
    if (!holds || !owner) continue;
    std::fputs("\n", stdout);
    PutText(A);
    std::fputs(" is (are) ", stdout);
    PutText(B);
    std::fputs(" owner.\n", stdout);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Sense214(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* B = m.B;
  if (Eq(B, "book") && EqAny(m.A, {"bring", "brings", "brought"})) {
    SetBit(B, 4, 11);
    SetBit(B, 2, 16);
    B->placemark = 1;
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense218(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  const in_word* B = m.B;
  const in_word* Ap = Next(A);
  // A must end in "ettlement", have 5.29 and be followed by "between", and B must have one of
  // 1.10, 2.20 or 4.25.
  if (Bit(A, 5, 29) && Ends(A, "ettlement") && Eq(Ap, "between") &&
      (Bit(B, 1, 10) || Bit(B, 2, 20) || Bit(B, 4, 25))) {
    ClearBit(A, 5, 29);
    SetBit(A, 2, 25);
  }
  // A ending in "eart" with 3.8, such as "heart", becomes "center" before a B with one of the four
  // bits.
  if (Bit(A, 3, 8) && Ends(A, "eart") && (Bit(B, 5, 29) || Bit(B, 3, 19) || Bit(B, 5, 8) || Bit(B, 4, 25))) {
    ClearBit(A, 3, 8);
    ReplaceTran(A, "center");
  }
  if (Eq(A, "term") && Eq(Ap, "of") && (Bit(B, 3, 29) || Bit(B, 4, 11))) {
    ClearBit(A, 3, 30);
    SetBit(A, 3, 28);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense220(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  JamClubAndTaste(A, B);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense221(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* B = m.B;
  // The "puscle" exclusions keep "corpuscle" and "corpuscles" out while "muscle" and "muscles"
  // pass. A qualifies by one of the listed verb forms or by 1.18.
  if (!Ends(B, "puscle") && !Ends(B, "puscles") && (Ends(B, "uscle") || Ends(B, "uscles")) &&
      (EqAny(m.A, {"pumps", "pumped", "pump", "using", "uses", "used", "use"}) || Bit(m.A, 1, 18))) {
    SetBit(B, 1, 15);
    SetBit(B, 2, 11);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense222(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  const in_word* B = m.B;
  // B qualifies by its text or by any of four bits. A must be "club" or "clubs", and only A's bits
  // change.
  if ((EqAny(B, {"win", "winning", "won"}) || Bit(B, 4, 12) || Bit(B, 3, 26) || Bit(B, 1, 23) ||
       Bit(B, 3, 2)) &&
      EqAny(A, {"clubs", "club"})) {
    ClearBit(A, 2, 21);
    ClearBit(A, 3, 22);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense223(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  const in_word* B = m.B;
  const in_word* Bp = Next(B);
  if (EqAny(A, {"run", "ran"}) && Eq(Next(A), "out") && Eq(B, "of") && Eq(Bp, "the")) {
    ClearBit(A, 5, 6);
    SetBit(A, 2, 23);
  }
  // The second block also clears 2.23. If Bp passed both tests, the 2.23 that the first block set
  // would be undone, with 2.5 set instead.
  if (EqAny(A, {"run", "ran"}) && Eq(Next(A), "out") && Eq(B, "of") && Is(Bp, 'N')) {
    ClearBit(A, 5, 6);
    ClearBit(A, 2, 23);
    SetBit(A, 2, 5);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Sense224(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // "fast" tagged A becomes "speedy" unless B has 3.28. "last" tagged A loses 3.29 and 2.3
  // whatever B is.
  if (Is(A, 'A') && Eq(A, "fast") && !Bit(m.B, 3, 28)) {
    ClearBit(A, 5, 17);
    SetBit(A, 5, 2);
    ReplaceTran(A, "speedy");
  }
  if (Is(A, 'A') && Eq(A, "last")) {
    ClearBit(A, 3, 29);
    ClearBit(A, 2, 3);
  }
  return RebuildAfter(m);
}
