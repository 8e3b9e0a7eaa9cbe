// Pass-1 tag and feature edits.
//
// Every action tests its conditions in the order given, each on the words
// as the steps before it left them, so a test is written out again where a
// step may have changed what it reads.  A is the first word of the match, B
// the last, P the one before B; Ap and App are the words after A in the
// chain, Bp the one after B; w1 is the array entry after A.
#include "rules/edits1.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "rules/editkit.h"

using namespace editkit;

namespace {

constexpr unsigned char kUnfound = 0x89;  // a word the dictionaries lack (a proper name)

// endch of the sentence.
short End(const SentenceMatch& m) { return m.parser->endch; }

// Action 8: the grammar bits of which none may be set for the rebuild.
struct BitRange {
  // Index of the grammar word in egram.w; lo and hi are bit numbers within that word, both
  // included.
  int word;
  int lo;
  int hi;
};
// Every range is inclusive: {1, 2, 5} stands for bits 2, 3, 4 and 5 of grammar word 1. The masks
// are filled at compile time, so a word index beyond the grammar block stops the build instead of
// writing past the array.
constexpr BitRange kAction8Bits[] = {
    {1, 2, 5},   {1, 10, 15}, {1, 18, 21}, {1, 24, 24}, {1, 27, 30}, {2, 3, 5},   {2, 7, 13},
    {2, 15, 16}, {2, 19, 26}, {2, 29, 31}, {3, 0, 9},   {3, 11, 22}, {3, 24, 31}, {4, 0, 6},
    {4, 8, 9},   {4, 11, 12}, {4, 14, 14}, {4, 17, 18}, {4, 21, 21}, {4, 23, 25}, {4, 28, 31},
    {5, 0, 22},  {5, 24, 25}, {5, 27, 29}, {5, 31, 31}, {6, 2, 3},   {6, 10, 10},
};

// The ranges as one mask per grammar word, so that a word is tested with
// one AND per grammar word.
struct GramMasks {
  // One mask per grammar word of GramBlock, all zero until filled; a word that no range names,
  // such as 0 or 7, keeps mask 0 and never matches.
  std::uint32_t of[std::size(GramBlock{}.w)] = {};
};
// Folds each range into its word's mask at compile time. {1, 2, 5} ORs 0x3C into of[1], {5, 0, 22}
// gives of[5] its low 23 bits, and {2, 29, 31} reaches bit 31, which is why the shift is done on a
// 32-bit unsigned value.
constexpr GramMasks kAction8Masks = [] {
  GramMasks m;
  for (const BitRange& b : kAction8Bits)
    for (int bit = b.lo; bit <= b.hi; ++bit) m.of[b.word] |= std::uint32_t{1} << bit;
  return m;
}();

// True as soon as one grammar word shares a bit with its mask, and false for a missing word.
// Action 8 uses the answer only to decide whether a rebuild runs.
bool AnyAction8Bit(const in_word* w) {
  if (w == nullptr) return false;
  for (std::size_t k = 0; k < std::size(kAction8Masks.of); ++k)
    if ((w->egram.w[k] & kAction8Masks.of[k]) != 0) return true;
  return false;
}

// X:V or X.tense = 1.
bool VerbOrTensed(const in_word* w) { return Is(w, 'V') || Tense(w) == 1; }

}  // namespace

// A becomes 'B' with its dictionary information emptied; B becomes 'V' with its tense and two
// feature fields cleared. retagsOnly stays unset, so the rebuild is always a full one.
SentenceActionEnd Pass1Edit1(SentenceMatch& m) {
  Retag(m.A, 'B');
  EmptyTran(m.A);
  Retag(m.B, 'V');
  m.B->feat_tf = 0;
  m.B->tense = 0;
  m.B->feat_v = 0;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit3(SentenceMatch& m) {
  // Declares that tags change here only through Retag. When the sentence came in as its last
  // rebuild left it, Rebuild then updates only the words in the retag log, and the driver may
  // update the start matrix for those words alone.
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  in_word* Bp = Next(B);
  JamClubAndTaste(A, B);
  // A verb "sour" followed by a 'P' word, with B tagged 'M' or 'O' or carrying 1.10, gets bits 3.4
  // and 2.10 and keeps its tag.
  if (Is(A, 'V') && Eq(A, "sour") && Is(Ap, 'P') && (IsIn(B, "MO") || Bit(B, 1, 10))) {
    SetBit(A, 3, 4);
    SetBit(A, 2, 10);
  }
  if (Is(A, 'R') && Ends(A, "'s") && Eq(B, "like")) Retag(B, 'J');
  // Bp is the chain word after B. Has reads its dictionary information, so a word that can be a
  // noun becomes 'N' when it follows an 'X' A and a B tagged 'O', 'M', 'R' or 'N' or ending in
  // "'s".
  if (Is(A, 'X') && Has(Bp, 'N') && (IsIn(B, "OMRN") || Ends(B, "'s"))) Retag(Bp, 'N');
  return RebuildAfter(m);
}

// Unlike most actions here, it resumes at i + 1 instead of after the match, so the rule may match
// again from A's next entry. RebuildLast leaves the sentence fresh for the next action.
SentenceActionEnd Pass1Edit4(SentenceMatch& m) {
  in_word* Ap = Next(m.A);
  in_word* App = Next(Ap);
  if (Has(Ap, 'N') && Is(App, 'P') && IsIn(m.A, "IH")) Retag(Ap, 'N');
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit5(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  in_word* Bp = Next(B);
  // The two tests split on bit 5.6 of A and on the text "school". Without the bit, any
  // noun-capable B after "to" other than "school" becomes 'V'; with the bit, only "school" becomes
  // 'N'.
  if (!Bit(A, 5, 6) && Eq(Ap, "to") && Has(B, 'N') && !Eq(B, "school")) Retag(B, 'V');
  if (Bit(A, 5, 6) && Eq(Ap, "to") && Has(B, 'N') && Eq(B, "school")) Retag(B, 'N');
  // For "to matter", an A without a verb reading and B both become 'N'.
  if (Eq(Ap, "to") && Has(B, 'N') && !Has(A, 'V') && Eq(B, "matter")) {
    Retag(A, 'N');
    Retag(B, 'N');
  }
  if (Eq(Ap, "to") && Has(B, 'V') && IsIn(A, "*C")) {
    Retag(Ap, 'B');
    Retag(B, 'V');
  }
  if (Has(B, 'A') && Is(Bp, 'D') && IsIn(A, "*C")) Retag(B, 'D');
  // "do" and "does" always become 'x' and make B 'V'; "did" does so only when B has a verb reading
  // in its information.
  if (EqAny(A, {"do", "does"}) || (Has(B, 'V') && EqAny(A, {"do", "does", "did"}))) {
    Retag(A, 'x');
    Retag(B, 'V');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit7(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  in_word* App = Next(Ap);
  in_word* Bp = Next(B);
  // Only in a sentence ended by '?'. After an A tagged 'U' or 'x', a noun-capable Ap followed by a
  // noun-capable App and a B tagged 'T', 'D' or 'd' becomes 'N'.
  if (End(m) == '?' && Has(Ap, 'N') && Has(App, 'N') && IsIn(B, "TDd") && IsIn(A, "Ux"))
    Retag(Ap, 'N');
  if (Has(Ap, 'N') && Is(App, 'P') && IsIn(A, "IH")) Retag(Ap, 'N');
  if (Has(Ap, 'N') && Is(App, 'D') && IsIn(B, "*,") && IsIn(A, ",*")) Retag(Ap, 'N');
  if (Is(App, 'P') && Has(Ap, 'A') && IsIn(A, ",*")) Retag(Ap, 'A');
  if (Has(Ap, 'N') && Has(App, 'N') && IsIn(B, "*,") && IsIn(A, ",*")) {
    Retag(Ap, 'V');
    Retag(App, 'N');
  }
  // Each test reads the dictionary information through Has, not the tag an earlier test wrote, so
  // when several hold for Ap, the last retag wins.
  if (Has(Ap, 'N') && Is(App, 'N') && IsIn(A, ";,*") && IsIn(B, "ST")) Retag(Ap, 'V');
  if (Has(Ap, 'V') && Is(App, 'P') && IsIn(A, ";,*") && IsIn(B, "NST")) Retag(Ap, 'V');
  if (Has(Ap, 'A') && Eq(App, "like") && IsIn(A, ";,*") && IsIn(B, "NST")) {
    Retag(Ap, 'A');
    Retag(App, 'J');
  }
  if (Has(Ap, 'N') && IsIn(A, ";,*") &&
      ((IsIn(B, "PQJ") && IsIn(App, "RN")) || (Is(B, 'D') && IsIn(App, "NR"))))
    Retag(Ap, 'V');
  if (Has(Ap, 'N') && Has(Bp, 'N') && IsIn(B, "&C") && IsIn(App, "dD") && IsIn(A, ";,*")) {
    Retag(Ap, 'V');
    Retag(Bp, 'V');
  }
  // Resumes at i + 1 after a rebuild that leaves the sentence fresh.
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit8(SentenceMatch& m) {
  m.retagsOnly = true;
  // When none of the listed bits is set, the action changes nothing, and it rebuilds only if the
  // sentence was not fresh on entry.
  if (!AnyAction8Bit(m.A)) return RebuildAfterUnchanged(m);
  // When a bit is set, no rebuild runs. The action reports that nothing changed and passes the
  // incoming freshness through unchanged.
  m.unchanged = true;
  m.freshOut = m.freshIn;
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit9(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* Ap = Next(A);
  short k = 0;
  // Scans the entries strictly between A and B and stops at a '*' entry. A plural noun sets k to 1
  // and ends the scan; each singular noun met before that turns a noun-capable Ap into 'V'.
  for (int j = m.i + 1; j < m.r; ++j) {
    in_word* w = At(m, j);
    if (w == nullptr || w->type == '*') break;
    if (Is(w, 'N') && w->number != 0) {
      k = 1;
      break;
    }
    if (Is(w, 'N') && w->number == 0 && Has(Ap, 'N')) Retag(Ap, 'V');
  }
  // k goes to the shared index of the actions, which the driver keeps across all three passes of
  // one sentence.
  if (m.k != nullptr) *m.k = k;
  // The pronoun "one" takes a verb ("one says"); a number other than one
  // counts the plural noun after it, which stays the noun ("three dogs in
  // the park").
  const bool countedPlural = !Eq(A, "one") && Ap != nullptr && Ap->number != 0 && IsIn(Ap, "NZ");
  // For "one says", A is "one", so countedPlural is false and "says" becomes 'V'. For an 'I' A
  // that is not "one", a plural 'N' or 'Z' Ap such as "dogs" is left alone.
  if ((Eq(A, "one") || Is(A, 'I')) && (Is(Ap, 'Z') || Has(Ap, 'N')) && !countedPlural) Retag(Ap, 'V');
  // An 'H' A becomes 'I' only when the scan found no plural noun.
  if (Is(A, 'H') && k == 0) Retag(A, 'I');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit11(SentenceMatch& m) {
  if (Has(m.P, 'N')) {
    Retag(m.P, 'N');
    // This is the array entry right after A, not the chain word. At gives null past the end, and
    // Retag then drops the change.
    Retag(At(m, m.i + 1), 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit15(SentenceMatch& m) {
  // B needs semantic bits 20 and 19 and grammar bit 8.10, all three.
  if (Sem(m.B, 20) && Sem(m.B, 19) && Bit(m.B, 8, 10)) {
    Retag(m.B, 'D');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit16(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // B gets its sense mark when it is a noun, or a verb-capable word ending in "'s", after a 'V' or
  // 'X' A or when B's tense is 1.
  if ((Is(B, 'N') || (Has(B, 'V') && Ends(B, "'s"))) && (IsIn(A, "VX") || B->tense == 1))
    B->sensemark = 1;
  if (Ends(A, "'s") && (Is(B, 'N') || Has(B, 'N'))) {
    Retag(A, 'A');
    A->sensemark = 1;
  }
  // Next(A) may be null; Bit then fails, and "added" keeps its bits.
  if (Eq(A, "added") && Bit(Next(A), 1, 10)) {
    ClearBit(A, 1, 12);
    ClearBit(A, 2, 11);
    SetBit(A, 1, 11);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit19(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // w1 must be singular, and P must be neither tagged 'w' nor have feat_tf set.
  if (w1 != nullptr && w1->number == 0 && IsNot(m.P, 'w') && m.P->feat_tf == 0) {
    Retag(w1, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit21(SentenceMatch& m) {
  m.retagsOnly = true;
  if (m.B->number == 0 && Sem(m.B, 23) && (Bit(m.A, 7, 16) || IsNot(m.A, 'V'))) {
    Retag(m.B, 'A');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit25(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Bit(m.P, 6, 6)) {
    Retag(m.P, 'N');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit26(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // The entry after B. It is null past the end of the array, where Number gives 0.
  in_word* after = At(m, m.r + 1);
  // Example: with A number 1, B number 1 and no entry after, the first test fails and the second
  // makes A 'O' and B 'N'. If the entry after is plural, only A becomes 'O', and B keeps its tag.
  if (A->number != 0 && Number(after) != 0) Retag(A, 'O');
  if (A->number == B->number && (Number(after) == 0 || A->number == 0)) {
    Retag(A, 'O');
    Retag(B, 'N');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit27(SentenceMatch& m) {
  // FirstTagged looks from A up to P. When no entry there has 'Z', it returns r, so B itself
  // becomes 'N'.
  Retag(At(m, FirstTagged(m, m.i, m.r, 'Z')), 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit29(SentenceMatch& m) {
  // The entry after A becomes '&' and P becomes 'A'; SkipOne then resumes at i + 2.
  Retag(At(m, m.i + 1), '&');
  Retag(m.P, 'A');
  RebuildLast(m);
  return SkipOne(m);
}

SentenceActionEnd Pass1Edit30(SentenceMatch& m) {
  if (Has(m.B, 'N')) {
    Retag(m.B, 'N');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit31(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // A 'G' B copies A's bits 9.27 and 9.28 one by one, so a clear bit on A clears it on B. B also
  // gets mark 'a', tag 'A' and bit 8.8.
  if (Is(B, 'G') && (Bit(A, 9, 27) || Bit(A, 9, 28))) {
    SetBits(B, 9, 27, 27, Bits(A, 9, 27, 27));
    SetBits(B, 9, 28, 28, Bits(A, 9, 28, 28));
    B->mark = 'a';
    Retag(B, 'A');
    SetBit(B, 8, 8);
    return RebuildAfter(m);
  }
  // Otherwise the outcomes exclude each other. A singular B with 8.8 gets 9.28 and becomes 'A'; a
  // plural B, or one with 8.27, turns A into 'i'.
  if (Bit(A, 9, 28) && B->number == 0 && Bit(B, 8, 8)) {
    SetBit(B, 9, 28);
    B->mark = 'a';
    Retag(B, 'A');
  } else if ((Bit(A, 9, 27) || Bit(A, 9, 28)) && (B->number != 0 || Bit(B, 8, 27))) {
    Retag(A, 'i');
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit32(SentenceMatch& m) {
  if (Bit(m.P, 8, 8) && m.P->number == 0) {
    Retag(m.P, 'A');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit34(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // A and B each need both 5.12 and 4.25; each then gets sense '1', and P becomes '&'. SkipOne
  // runs whether or not they matched.
  if (Bit(A, 5, 12) && Bit(A, 4, 25) && Bit(B, 5, 12) && Bit(B, 4, 25)) {
    A->sense = '1';
    B->sense = '1';
    Retag(m.P, '&');
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass1Edit35(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // This is like action 34, except that A needs only 5.12 and the entry after A, not P, is
  // retagged, to 'P'.
  if (Bit(A, 5, 12) && Bit(B, 5, 12) && Bit(B, 4, 25)) {
    A->sense = '1';
    B->sense = '1';
    Retag(At(m, m.i + 1), 'P');
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass1Edit36(SentenceMatch& m) {
  if (Bit(m.A, 3, 19) && Bit(m.P, 3, 19)) {
    Retag(m.P, 'A');
    Retag(m.A, 'A');
    Retag(At(m, m.i + 1), '&');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit37(SentenceMatch& m) {
  // Only in a match ending before position 7: P becomes 'N' when it has a noun reading, else 'A'.
  if (m.r < 7) Retag(m.P, Has(m.P, 'N') ? 'N' : 'A');
  // For a match starting at position 2 to 9, every 'Z' from position 1 up to P whose previous
  // entry is not 'B' becomes 'N' or 'A' the same way. The scan stops at a '*' entry.
  if (m.i > 1 && m.i < 10) {
    for (int j = 1; j < m.r; ++j) {
      in_word* w = At(m, j);
      if (w == nullptr || w->type == '*') break;
      if (Is(w, 'Z') && IsNot(At(m, j - 1), 'B')) Retag(w, Has(w, 'N') ? 'N' : 'A');
    }
    Rebuild(m);
  }
  // Once sets i to the word count, so this rule is not tried again in the sentence.
  return Once(m);
}

SentenceActionEnd Pass1Edit38(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // Not in a question: with 8.0, A becomes 'S'; the second test below needs 8.0 clear and semantic
  // bit 28 set to make A 'J'.
  if (End(m) != '?' && Bit(A, 8, 0)) {
    Retag(A, 'S');
    Rebuild(m);
  }
  if (End(m) != '?' && !Bit(A, 8, 0) && Sem(A, 28)) {
    Retag(A, 'J');
    Rebuild(m);
  }
  return SkipOne(m);
}

SentenceActionEnd Pass1Edit39(SentenceMatch& m) {
  // With no 'Q' between A and P, w is B. Outside a question, w becomes 'J' when it has semantic
  // bit 28, else 'L'.
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'Q'));
  Retag(w, End(m) != '?' && Sem(w, 28) ? 'J' : 'L');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit40(SentenceMatch& m) {
  if (Bit(m.B, 3, 28) || m.B->prevtag == 'I') Retag(m.A, 'A');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit41(SentenceMatch& m) {
  Retag(m.P, Bit(m.P, 8, 8) ? 'A' : 'N');
  Retag(m.B, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit43(SentenceMatch& m) {
  Retag(m.A, 'd');
  SetBit(m.A, 9, 12);
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit48(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // This test and the next are exact complements, so B's number always ends as 0 or 1. A word
  // ending in "s" without 1.6 or 8.27 becomes plural; one with either bit stays singular.
  if (Ends(B, "s") && !Bit(B, 1, 6) && !Bit(B, 8, 27)) B->number = 1;
  if (!Ends(B, "s") || Bit(B, 1, 6) || Bit(B, 8, 27)) B->number = 0;
  StreamOrPassAfter(A, B);
  // Ends with "traw" matches "straw". In "last straw", A becomes 'A', and B gets 2.5 and the
  // information text "limit".
  if (Eq(A, "last") && Ends(B, "traw")) {
    Retag(A, 'A');
    SetBit(B, 2, 5);
    SetTran(B, "limit");
  }
  // Computed once, since no step below changes A's text.
  const bool sour_or_bitter = Eq(A, "sour") || Ends(A, "itter");
  if (Bit(A, 3, 4) && (Bits(B, 1, 2, 3) == 1 || Bit(B, 4, 1) || Bits(B, 1, 4, 5) == 1) && sour_or_bitter)
    A->tastemark = 1;
  if (Bit(A, 3, 4) && (Eq(B, "face") || Bit(B, 3, 8) || Bit(B, 1, 11)) && sour_or_bitter) {
    SetBit(A, 3, 4);
    SetBit(A, 2, 10);
  }
  if (Eq(A, "sour") && Eq(B, "stomach")) SetBit(A, 5, 27);
  if (Ends(A, "itter") && Bit(A, 3, 4) && Ends(B, "xperience")) {
    SetBit(A, 3, 4);
    SetTran(A, "unpleasant");
  }
  if (Bit(B, 3, 8) && Eq(A, "blue") && Ends(B, "lood")) {
    ClearBit(A, 5, 3);
    SetBit(A, 4, 9);
    SetTran(A, "noble");
    ClearBit(B, 3, 8);
    SetBit(B, 1, 10);
  }
  // IsNot is true for a null word, so "mine" at the end of the chain also becomes 'O'.
  if (Is(A, 'G') && Eq(B, "mine") && IsNot(Next(B), 'N')) Retag(B, 'O');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit49(SentenceMatch& m) {
  if (Is(m.B, 'Z')) Retag(m.B, 'N');
  // Retag writes B's type at once, but the tag string follows only at a rebuild, which runs here
  // only when P is tagged 'C'.
  if (Is(m.P, 'C')) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit50(SentenceMatch& m) {
  if (Is(m.B, 'Z')) Retag(m.B, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit51(SentenceMatch& m) {
  // Reads bits 1.8-9 of B as one number. The three outcomes exclude each other: any nonzero value
  // gives 'F', and otherwise 5.27 chooses between 'Q' and 'A'.
  const bool no_person = Bits(m.B, 1, 8, 9) == 0;
  if (!no_person) Retag(m.A, 'F');
  if (no_person && Bit(m.B, 5, 27)) Retag(m.A, 'Q');
  if (no_person && !Bit(m.B, 5, 27)) Retag(m.A, 'A');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit52(SentenceMatch& m) {
  Retag(m.B, 'N');
  // Runs before prevtag is overwritten. If A's prevtag is not 'N' and B's information has no noun
  // reading, B becomes unfound instead of 'N'.
  if (m.A->prevtag != 'N' && !Has(m.B, 'N')) Retag(m.B, kUnfound);
  m.B->prevtag = 'N';
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit53(SentenceMatch& m) {
  in_word* A = m.A;
  // All three steps need a plural A. A prevtag of 'n' becomes 'N', and the mark is an apostrophe.
  if (A->number != 0) Retag(A, 0x94);
  if (A->number != 0 && A->prevtag == 'n') A->prevtag = 'N';
  if (A->number != 0) {
    A->mark = '\'';
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit55(SentenceMatch& m) {
  if (IsNot(m.B, 'N')) Retag(m.B, 'N');
  Retag(m.A, 'w');
  // No rebuild here: both retags reach the tag string only at a later rebuild.
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit56(SentenceMatch& m) {
  // Skips the generic result and resumes at i + 2 when B is marked '/', when A is a '#' not marked
  // 'w', or when the entry after B is 'H' or '#'.
  if (m.B->mark == '/' || (Is(m.A, '#') && m.A->mark != 'w') || IsIn(At(m, m.r + 1), "H#"))
    return SkipOne(m);
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit60(SentenceMatch& m) {
  if (m.A->mark == 'w') return AfterMatch(m);
  // "a-year", "a-piece": a hyphen inside the word (split off by the finder)
  // joins the article to its noun; "a" is no letter of a list there.  Inside
  // a word ("now-a-days") it is no article either.
  auto hyphen = [](const in_word* w) {
    return w != nullptr && w->kind == 'D' && w->mark == '/' && std::strcmp(w->text, "-") == 0;
  };
  // For "a-year", B is the hyphen and the entry before A is not, so the result is skipped. In
  // "now-a-days", the entry before "a" is a hyphen too, so the result applies. At i = 0, the entry
  // before is null and counts as no hyphen.
  if (hyphen(m.B) && !hyphen(At(m, m.i - 1))) return AfterMatch(m);
  // status is cleared only on the path that applies the result.
  m.A->status = 0;
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit61(SentenceMatch& m) {
  m.P->status = 0;
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit62(SentenceMatch& m) {
  // A preposition or particle after an article that the dictionary also
  // gives as an adjective or a noun is one ("a past event", "the opposite
  // corner", "the past"): an adjective before a noun, else a noun.  This
  // mends the rule's result, which marks such a word unknown ('#') and so
  // gives a word the dictionary holds the concept line "unknown word".
  in_word* B = m.B;
  if (IsIn(B, "PB") && (Has(B, 'A') || Has(B, 'N'))) {
    const in_word* next = Next(B);
    const bool beforeNoun = next != nullptr && IsIn(next, "NZAG");
    // For "a past event", B has an adjective reading and "event" is 'N', so B becomes 'A'. For
    // "the past", with nothing noun-like after and a noun reading, B gets 'N'. A word with only a
    // noun reading always gets 'N'.
    Retag(B, Has(B, 'A') && (beforeNoun || !Has(B, 'N')) ? 'A' : 'N');
    return RebuildAfter(m);
  }
  // Any other B takes the rule's result, with status 0 and mark '='.
  m.B->status = 0;
  m.B->mark = '=';
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit63(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  in_word* App = Next(Ap);
  in_word* Bp = Next(B);
  // As in action 84: the tag tests first, the texts after them.
  if (IsIn(B, "STJDdP,*;") && Ends(A, "'s") && Has(App, 'N') && (Is(Ap, 'N') || Has(Ap, 'V')))
    Retag(App, 'V');
  if (Has(Ap, 'A') && Has(App, 'V') && (IsIn(A, "TSoOM") || Ends(A, "'s"))) {
    Retag(Ap, 'N');
    Retag(App, 'V');
  }
  if (Is(A, 'N') && Eq(Ap, "of") && Has(App, 'A') && Has(B, 'N')) Retag(B, 'N');
  if (Is(B, 'N') && IsIn(App, "AIH") && IsIn(A, "dD") && Has(Ap, 'N')) Retag(Ap, 'V');
  // A noun-or-verb after an article and a preposition, before a word that
  // may be a verb: an adjective before its noun ("in the iron works").  A
  // word with no noun reading is no head ("before the storm arrived").
  if (Is(A, 'P') && Is(Ap, 'T') && Has(App, 'N') && Has(B, 'V') && Has(B, 'N')) {
    Retag(App, 'A');
    Retag(B, 'N');
  }
  // This test and the next both need A tagged 'R' or 'N' and Ap tagged 'x', 'U' or 'Y'. When both
  // hold, the later 'N' replaces this 'V'.
  if (Is(Bp, 'P') && IsIn(App, "dKD") && IsIn(Ap, "xUY") && IsIn(A, "RN") && Has(B, 'N'))
    Retag(B, 'V');
  if (VerbOrTensed(App) && IsIn(Ap, "xUY") && IsIn(A, "RN") && Has(B, 'N')) Retag(B, 'N');
  if (IsIn(B, "PQ") && IsIn(A, "dD") && Has(Ap, 'N')) Retag(Ap, 'V');
  if (IsIn(B, ",;") && IsIn(Ap, "NA") && IsIn(A, "PT") && Has(App, 'N')) Retag(App, 'N');
  // Before a 'D' Bp, App becomes 'N' and B 'V'. The test after it needs Bp not 'D', so it cannot
  // undo this.
  if (Is(Bp, 'D') && IsIn(A, "TS") && Has(App, 'V') && Has(B, 'N') && Has(Ap, 'N')) {
    Retag(App, 'N');
    Retag(B, 'V');
  }
  if (Is(Ap, 'N') && IsNot(Bp, 'D') && Is(B, 'N') && IsIn(A, "TS") && Has(App, 'N')) Retag(App, 'V');
  if (IsIn(App, "MO") && (IsIn(Ap, "VX") || Tense(Ap) == 1) && IsIn(A, "JQ") && Has(B, 'N'))
    Retag(B, 'N');
  if (IsIn(A, "RN") && Has(App, 'N') && Has(Ap, 'N') && Has(B, 'D')) {
    Retag(Ap, 'V');
    Retag(B, 'D');
  }
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit64(SentenceMatch& m) {
  // Only in a question does A become ';'; otherwise nothing changes and no rebuild runs.
  if (End(m) == '?') {
    Retag(m.A, ';');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit65(SentenceMatch& m) {
  // Runs from A to B inclusive and stops at a '*' entry. A capitalised word with neither grammar
  // bit 7.31 nor semantic bit 8 becomes unfound.
  for (int j = m.i; j <= m.r; ++j) {
    in_word* w = At(m, j);
    if (w == nullptr || w->type == '*') break;
    if (Capital(w, 0) && !Bit(w, 7, 31) && !Sem(w, 8)) Retag(w, kUnfound);
  }
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit66(SentenceMatch& m) {
  if (Has(m.B, 'N') && VerbOrTensed(m.A)) Retag(m.B, 'N');
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit67(SentenceMatch& m) {
  if (EqAny(m.B, {"do", "does"})) Retag(m.A, 'N');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit70(SentenceMatch& m) {
  // number is not changed between the tests, so exactly one of them runs: a plural P becomes 'N'
  // with A 'P', and a singular P becomes 'V'.
  if (m.P->number != 0) {
    Retag(m.P, 'N');
    Retag(m.A, 'P');
  }
  if (m.P->number == 0) Retag(m.P, 'V');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit71(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // The entry after A becomes unfound with status 0, and A and B become the braces. The null check
  // guards a match whose A is the last entry.
  Retag(w1, kUnfound);
  if (w1 != nullptr) w1->status = 0;
  Retag(m.A, '{');
  Retag(m.B, '}');
  m.A->feat_tf = 1;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit72(SentenceMatch& m) {
  if (Bit(m.A, 7, 31)) {
    Retag(m.A, kUnfound);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit74(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // A capitalised "No" after another word is a name or a title ("Room No
  // 5"); after the sentence start, an opening quote or bracket, or a dash it
  // is the word "no" beginning what is said.
  const in_word* before = m.i > 1 ? At(m, m.i - 1) : nullptr;
  // proper() reads no tag, only the kind of the word before and A's first two characters, so the
  // same answer holds in all three tests.
  auto proper = [&] { return before != nullptr && before->kind == 'W' && Capital(A, 0) && Small(A, 1); };
  if (proper()) {
    Retag(A, '#');
    A->status = 0;
  }
  if (proper() && Is(At(m, m.i - 1), 'Z')) Retag(At(m, m.i - 1), 'N');
  if (proper()) Rebuild(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit77(SentenceMatch& m) {
  // Only for a capitalised B in a match starting before position 5 does P become ';'.
  if (Capital(m.B, 0) && m.i < 5) {
    Retag(m.P, ';');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit79(SentenceMatch& m) {
  // B gets 'N' only when A is marked 'w' and has 6.22; every other case gives 'V'.
  Retag(m.B, m.A->mark == 'w' && Bit(m.A, 6, 22) ? 'N' : 'V');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit80(SentenceMatch& m) {
  // Field 9.15-22 is read as one 8-bit value and compared whole on A and on P; A also needs 7.21.
  if (Bit(m.A, 7, 21) && Bits(m.A, 9, 15, 22) == 0xA4 && Bits(m.P, 9, 15, 22) == 0xA4) {
    m.A->sense = 0xA1;
    Retag(m.P, 'b');
    Retag(m.B, 'V');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit83(SentenceMatch& m) {
  Retag(m.A, 'B');
  Retag(m.B, 'V');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit84(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  in_word* Bp = Next(B);
  const bool question = End(m) == '?';
  // Every test here only reads: each condition tests the tags first, the
  // cheap tests that mostly fail, and the texts after them.
  if (Is(B, 'P') && Has(A, 'N') && Eq(Ap, "right")) {
    Retag(A, 'V');
    Retag(Ap, 'N');
  }
  // Only in a question: after an A tagged 'U' or spelled do, does or did, a noun-capable Ap that
  // is not 'T' becomes 'N' when B can be a verb.
  if (question && IsNot(Ap, 'T') && (Is(A, 'U') || EqAny(A, {"does", "do", "did"})) && Has(Ap, 'N') &&
      Has(B, 'V'))
    Retag(Ap, 'N');
  if (question && Is(A, 'M') && Has(Ap, 'N') && Has(B, 'A')) Retag(Ap, 'N');
  if (question && Is(A, 'A') && Is(Ap, 'N') && !Bit(Ap, 6, 2) && !Has(Ap, 'A') && !Eq(B, "mine") &&
      B->number == 0 && Has(B, 'N'))
    Retag(B, 'V');
  if (Is(B, 'X') && Has(Ap, 'N') && !Eq(B, "be")) Retag(Ap, 'N');
  // This test and the next split on whether Bp is "like": an adjective reading becomes 'A', and
  // "like" becomes 'J'.
  if (Is(B, 'N') && VerbOrTensed(A) && Has(Bp, 'A') && !Eq(Bp, "like")) Retag(Bp, 'A');
  if (Is(B, 'N') && VerbOrTensed(A) && Has(Bp, 'A') && Eq(Bp, "like")) Retag(Bp, 'J');
  if (IsIn(Ap, "MO") && VerbOrTensed(A) && Has(B, 'V')) Retag(B, 'V');
  if (Is(A, 'U') && Has(Ap, 'N') && Has(B, 'N')) Retag(Ap, 'V');
  if (question && Is(A, 'N') && Is(Bp, '*') && Has(Ap, 'N') && Has(B, 'N')) {
    Retag(Ap, 'V');
    Retag(B, 'N');
  }
  if (IsIn(A, "uV") && Eq(Ap, "to") && Has(B, 'N')) {
    Retag(Ap, 'B');
    Retag(B, 'V');
  }
  if (question && Is(A, 'Q') && Is(Bp, 'V') && IsIn(B, "RN") && Has(Ap, 'N')) Retag(Ap, 'N');
  if (Is(A, 'N') && IsIn(Bp, "DPQJ*") && Has(Ap, 'N') && Has(B, 'N') && !Ends(A, "'s")) {
    Retag(Ap, 'V');
    Retag(B, 'N');
  }
  if (IsIn(A, "TSs") && Has(Ap, 'N') && Has(B, 'A')) {
    Retag(Ap, 'V');
    Retag(B, 'A');
  }
  if (IsIn(A, "sST") && Has(B, 'N') && Ends(Ap, "'s")) Retag(B, 'N');
  if (Is(B, 'D') && IsIn(A, "SN") && Ends(Ap, "'s") && Has(Ap, 'z')) Retag(Ap, 'V');
  if (Is(A, 'N') && Is(Ap, 'U') && Bit(B, 3, 29) && Has(Ap, 'N')) Retag(Ap, 'N');
  if (Is(A, 'C') && Is(B, 'N') && Has(Ap, 'N')) Retag(Ap, 'V');
  if (Is(A, 'N') && Is(B, 'P') && Has(Ap, 'N')) Retag(Ap, 'V');
  if (IsIn(A, "RN") && Eq(Ap, "still") && Has(B, 'N')) {
    Retag(Ap, 'D');
    Retag(B, 'V');
  }
  if (Is(A, 'K') && IsIn(B, "JLQ") && Has(Ap, 'N')) Retag(Ap, 'N');
  // This test and the next split on A's "'s": a possessive 'N' A makes Ap 'N', and any other 'N' A
  // makes it 'V'.
  if (Is(A, 'N') && IsIn(B, "ADd") && Has(Ap, 'N') && !Ends(A, "'s")) Retag(Ap, 'V');
  if (Is(A, 'N') && IsIn(B, "ADd") && Has(Ap, 'N') && Ends(A, "'s")) Retag(Ap, 'N');
  if (Is(A, 'C') && IsIn(B, "Dd") && Has(Ap, 'N')) Retag(Ap, 'V');
  if (Is(A, 'P') && IsIn(Ap, "ST") && Has(B, 'N')) Retag(B, 'N');
  if (Is(Bp, 'D') && (IsIn(A, "TSOoM") || Ends(A, "'s")) && Has(B, 'V') && Has(Ap, 'N')) {
    Retag(Ap, 'N');
    Retag(B, 'V');
  }
  if (VerbOrTensed(A) && (IsIn(Ap, "MN") || EqAny(Ap, {"this", "it"})) && Has(B, 'D')) Retag(B, 'D');
  if (IsIn(B, ",*;dPDTSQJ") && Eq(A, "one") && (Tense(Ap) == 1 || Has(Ap, 'N'))) {
    Retag(A, 'N');
    SetBit(A, 1, 10);
    Retag(Ap, 'V');
  }
  // The blank tag marks "of" and "thumb" for deletion at the rebuild, leaving A ("rule" or the
  // phrase "as a rule") in the sentence.
  if (Eq(Ap, "of") && Eq(B, "thumb") && EqAny(A, {"rule", "as a rule"})) {
    Retag(Ap, ' ');
    Retag(B, ' ');
  }
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit85(SentenceMatch& m) {
  in_word* before = At(m, m.i - 1);
  // Needs P spelled "s", a match past position 1, and a singular 'N' or 'Z' entry before A. That
  // entry becomes 'N' with feat_tf 1, and P becomes '=' with status 3; otherwise P becomes
  // unfound. Either way, A and B become the braces.
  if (Eq(m.P, "s") && m.i > 1 && Number(before) == 0 && IsIn(before, "NZ")) {
    Retag(before, 'N');
    Retag(m.P, '=');
    m.P->status = 3;
    before->feat_tf = 1;
  } else {
    Retag(m.P, kUnfound);
  }
  Retag(m.A, '{');
  Retag(m.B, '}');
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit86(SentenceMatch& m) {
  in_word* A = m.A;
  // Every A loses its status; only a capitalised A becomes unfound, with prevtag '?' and bit 8.24.
  A->status = 0;
  if (Capital(A, 0)) {
    Retag(A, kUnfound);
    A->prevtag = '?';
    SetBit(A, 8, 24);
    Rebuild(m);
  }
  return AtNext(m);
}

SentenceActionEnd Pass1Edit88(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  if (Bit(A, 4, 10) && Capital(A, 0) && Capital(B, 0)) {
    Retag(B, kUnfound);
    Retag(A, kUnfound);
    A->prevtag = kUnfound;
    B->status = 0;
    SetBit(A, 4, 10);
    Rebuild(m);
  }
  return AtNext(m);
}

SentenceActionEnd Pass1Edit89(SentenceMatch& m) {
  if (Capital(m.A, 0) && Capital(m.B, 0)) {
    Retag(m.B, kUnfound);
    Retag(m.A, kUnfound);
    m.B->status = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit90(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  // Three exclusive branches, tested in order. The last one clears semantic bit 14 whatever its
  // inner test finds.
  if (Capital(A, 0) && Bit(A, 8, 24) && Bit(A, 7, 18)) {
    A->sense = 0x88;
  } else if (Capital(A, 1) && Sem(A, 14) && A->number == 0) {
    Retag(A, kUnfound);
    A->status = 0;
    Rebuild(m);
  } else {
    A->sem &= ~(1u << 14);
    if (A->number == 0 && A->prevtag != 'd') {
      // An adjective reading: "A." in the information, or an information
      // that does not begin with a letter and whose last 'A' is not the
      // second letter of a "WA" pair.
      const char* info = A->tranbuf;
      // Reads tranbuf, not where tran points. strnlen keeps the search inside the buffer, so a
      // text with no terminator within kWordTranSize gives no adjective by "A.".
      bool adjective = strnlen(info, kWordTranSize) < kWordTranSize && std::strstr(info, "A.") != nullptr;
      // The fallback applies only to an information text whose first character is not a letter.
      if (!adjective && info[0] != '\0' && !isalpha_(static_cast<unsigned char>(info[0]))) {
        const char* last = nullptr;
        for (std::size_t n = 0; n < kWordTranSize && info[n] != '\0'; ++n)
          if (info[n] == 'A') last = info + n;
        // last[-1] stays inside the text: info[0] is not a letter, so an 'A' is never at index 0.
        // Example: "-NA" gives an adjective, "-WA" does not.
        adjective = last != nullptr && last[-1] != 'W';
      }
      if (adjective) SetBit(A, 8, 8);
    }
  }
  return AtNext(m);
}

SentenceActionEnd Pass1Edit91(SentenceMatch& m) {
  m.retagsOnly = true;
  // B becomes 'N' after an 'O' or 'M' A, or after an A with a noun reading.
  if (IsIn(m.A, "OM") || Has(m.A, 'N')) Retag(m.B, 'N');
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit92(SentenceMatch& m) {
  // Only the entry after A changes; matching then resumes at i + 2.
  Retag(At(m, m.i + 1), '&');
  RebuildLast(m);
  return SkipOne(m);
}

SentenceActionEnd Pass1Edit93(SentenceMatch& m) {
  in_word* w1 = At(m, m.i + 1);
  // w1 is the entry after A. Both it and P must be capitalised, and w1 must lack each of 4.10,
  // 3.28, 3.19 and 4.25.
  if (Capital(w1, 0) && Capital(m.P, 0) && !Bit(w1, 4, 10) && !Bit(w1, 3, 28) && !Bit(w1, 3, 19) &&
      !Bit(w1, 4, 25)) {
    Retag(m.P, kUnfound);
    Retag(w1, kUnfound);
    m.P->status = 0;
    w1->status = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit97(SentenceMatch& m) {
  if (Bit(m.A, 7, 21) || Bit(m.A, 8, 12)) {
    Retag(m.B, 'V');
    Retag(At(m, m.i + 1), 'b');
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit99(SentenceMatch& m) {
  // Finds the first 'V' from A up to P, or B when there is none; only a capitalised one becomes
  // unfound.
  in_word* w = At(m, FirstTagged(m, m.i, m.r, 'V'));
  if (Capital(w, 0)) {
    Retag(w, kUnfound);
    w->status = 0;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit100(SentenceMatch& m) {
  // Tests the second character, so a text whose second letter is a capital becomes unfound.
  if (Capital(m.A, 1)) {
    Retag(m.A, kUnfound);
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit101(SentenceMatch& m) {
  // Both words become plural before the generic result applies.
  m.B->number = 1;
  m.A->number = 1;
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit102(SentenceMatch& m) {
  in_word* B = m.B;
  // name() reads no tag, only A's feat_g and B's first two characters, so all three tests agree.
  auto name = [&] { return m.A->feat_g != 0 && Capital(B, 0) && Small(B, 1); };
  if (name()) Retag(B, kUnfound);
  // B keeps its status when it has 8.24.
  if (name() && !Bit(B, 8, 24)) B->status = 0;
  if (name()) Rebuild(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit103(SentenceMatch& m) {
  in_word* A = m.A;
  if (Capital(A, 0) && Bit(A, 4, 10) && m.i > 1) {
    Retag(A, kUnfound);
    SetBit(A, 8, 24);
    A->status = 0;
    Rebuild(m);
  }
  // This test is the exact negation of the first. The first branch changes none of A's capital,
  // 4.10 or i, so A becomes either unfound or 'E', never both.
  if (!Capital(A, 0) || !Bit(A, 4, 10) || !(m.i > 1)) Retag(A, 'E');
  RebuildLast(m);
  return AtNext(m);
}

SentenceActionEnd Pass1Edit104(SentenceMatch& m) {
  m.retagsOnly = true;
  if (Bit(m.B, 4, 25) || Bit(m.B, 5, 8) || Bit(m.B, 4, 10)) {
    Retag(m.A, 'P');
    Rebuild(m);
  }
  return AtNext(m);
}

SentenceActionEnd Pass1Edit105(SentenceMatch& m) {
  // Only the sense of the chain word after A changes, and no rebuild follows.
  if (in_word* Ap = Next(m.A)) Ap->sense = '"';
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit108(SentenceMatch& m) {
  m.B->tense = 0;
  m.B->mark = 'w';
  // The entry after A becomes 'A' without a rebuild; the tag string follows at a later one.
  Retag(At(m, m.i + 1), 'A');
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit109(SentenceMatch& m) {
  m.B->tense = 0;
  m.B->mark = 'w';
  Retag(m.P, 'A');
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit112(SentenceMatch& m) {
  // P must be "among", "amongst" or "of". B then becomes plural after "some" or an 'H' or 'I' A,
  // or when B ends with "ajority".
  if (EqAny(m.P, {"among", "amongst", "of"}) &&
      (Eq(m.A, "some") || IsIn(m.A, "HI") || Ends(m.B, "ajority")))
    m.B->number = 1;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit113(SentenceMatch& m) {
  // Only values 0 and 1 are copied; any other number on B leaves A's number as it was.
  if (m.B->number == 1) m.A->number = 1;
  if (m.B->number == 0) m.A->number = 0;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit115(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  // After an 'N' entry, with a non-'G' B and A carrying 8.15, A becomes 'U' and B a 'V' with
  // feat_tf, and the result is not applied. Otherwise B takes tense 2, A's person, and either
  // feat_tf or bit 3 of feat_m with 'F' as alttag.
  if (Is(At(m, m.i - 1), 'N') && IsNot(B, 'G') && Bit(A, 8, 15)) {
    Retag(A, 'U');
    Retag(B, 'V');
    B->feat_tf = 1;
    return RebuildAfter(m);
  }
  B->tense = 2;
  B->person = A->person;
  if (IsNot(B, 'G') && Bit(B, 6, 7)) {
    B->feat_tf = 1;
  } else {
    B->feat_m |= 1u << 3;
    B->alttag = 'F';
  }
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit116(SentenceMatch& m) {
  if (!Bit(m.A, 6, 13)) {
    Retag(m.B, 'V');
    m.B->feat_tf = 1;
    m.B->tense = 2;
    Rebuild(m);
  }
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit117(SentenceMatch& m) {
  // Sets bit 0 of feat_m, then copies number, tense and person from A before the generic result.
  m.B->feat_m |= 1u << 0;
  m.B->number = m.A->number;
  m.B->tense = m.A->tense;
  m.B->person = m.A->person;
  return ApplyRule(m);
}

SentenceActionEnd Pass1Edit120(SentenceMatch& m) {
  in_word* A = m.A;
  in_word* B = m.B;
  if (B->number == 0) {
    B->tense = A->tense;
    B->person = A->person;
  }
  // Tested before the retag below, which writes the type at once and would make Is(B, 'P') fail.
  if (B->number == 0 && Is(B, 'P')) B->feat_c = 8;
  if (B->number == 0) Retag(B, 'V');
  // person was just copied from A, so the 'p' mark follows A's person.
  if (B->number == 0 && B->person != 0) B->mark = 'p';
  if (B->number == 0) Rebuild(m);
  return AfterMatch(m);
}

SentenceActionEnd Pass1Edit128(SentenceMatch& m) {
  m.retagsOnly = true;
  // The concept table's conditions can read ruleform; a rule guarded by "ruleform≠1" then no
  // longer fires for B.
  m.B->ruleform = 1;
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit130(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  // Field 9.15-22 of B is compared as one value.
  if (Bits(B, 9, 15, 22) == 0xA8) Retag(B, 'D');
  if (Has(B, 'N') && Capital(A, 0)) Retag(B, 'N');
  // A lowercase A turns a noun-capable "no" into 'K'. The test above needs a capitalised A, so at
  // most one of the two applies.
  if (Has(B, 'N') && !Capital(A, 0) && Eq(B, "no")) Retag(B, 'K');
  if (Is(A, 'X') && Eq(B, "over")) {
    SetBit(B, 2, 5);
    char text[kWordTextSize];  // as the source wrote it
    // SourceText copies B's text as the source wrote it, and the printed line has the console form
    // of a concept line.
    SourceText(B, text);
    std::printf(" \\%s\\=> ended\n", text);
  }
  return RebuildAfter(m);
}

SentenceActionEnd Pass1Edit137(SentenceMatch& m) {
  m.retagsOnly = true;
  in_word* A = m.A;
  in_word* B = m.B;
  in_word* Ap = Next(A);
  // Each pronoun makes B plural with person 1, 2 or 3; the texts exclude each other.
  if (Eq(A, "we")) {
    B->number = 1;
    B->person = 1;
  }
  if (Eq(A, "you")) {
    B->number = 1;
    B->person = 2;
  }
  if (Eq(A, "they")) {
    B->number = 1;
    B->person = 3;
  }
  // Ap is A's chain neighbour. In "it rains" it is B itself, not "never", so the first question
  // prints; in "it never rains" the second one prints. The lines go straight to standard output.
  if (Eq(A, "it") && !Eq(Ap, "never") && Eq(B, "rains")) std::fputs("Do you have an umbrella?\n", stdout);
  if (Eq(A, "it") && Eq(Ap, "never") && Eq(B, "rains"))
    std::fputs("From where do you get water when it is so dry?\n", stdout);
  if (Eq(A, "it") && !Eq(Ap, "never") && Eq(B, "snows")) std::fputs("Are you going skiing?\n", stdout);
  if (Eq(A, "it") && Eq(Ap, "never") && Eq(B, "snows"))
    std::fputs("Are you living in the warm south?\n", stdout);
  return RebuildAfter(m);
}
