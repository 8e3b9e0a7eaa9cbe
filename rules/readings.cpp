// The reading of a word that its neighbours settle when its concepts are
// chosen.  The tag tables settle noun-or-verb words only after the concepts
// are printed, so that a verb left noun-or-verb got the lines of its noun
// ("can always support two" => delivery) and a noun read as a verb those of
// its verb ("a shop assistant" => get).
#include "rules/readings.h"

#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "lexicon/dicsys.h"
#include "lexicon/gramcode.h"
#include "lexicon/word.h"
#include "parser/parser.h"
#include "rules/editkit.h"

using namespace editkit;

namespace {

// An adverb or "not" between a verb and what it governs ("can always",
// "must not").
bool IsAdverb(const in_word* w) { return IsIn(w, "DdK"); }

// A byte in small letters as std::tolower gives it in the "C" locale the
// program runs in: only A to Z change.
char LowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// The word's text in small letters, as the dictionary's keys and the
// information write it, after the bytes given.
std::string LowerText(const in_word* w, std::string s = std::string()) {
  const std::size_t n = strnlen(w->text, sizeof w->text);
  const std::size_t at = s.size();
  s.resize(at + n);
  for (std::size_t i = 0; i < n; ++i) s[at + i] = LowerByte(w->text[i]);
  return s;
}

// The codes an entry gives in the brackets at `at` ("[...]"), read as those
// of the type letter kind.
void ReadEntryCodes(const char* at, unsigned char kind, GramBlock* codes, std::uint32_t* sem) {
  unsigned char type = 0;
  char selector[2] = {0, 0};
  get_rgramc(at, &type, codes, sem, kind, selector);
}

// The entry has a noun: a reading in its information, or the entry is the
// noun itself with the verb as its other reading ("drizzle*N[]...Vdrizzle").
bool HasNounEntryOrReading(const in_word* w) {
  return w != nullptr && (Has(w, 'N') || w->etype == 'N' || w->etype == 'n');
}

// A base -s form in small letters that may be a plural noun ("packages",
// not "boss"): a noun by its entry or a reading, or a noun-or-verb entry.
bool MayBePluralNoun(const in_word* w) {
  return IsIn(w, "VZ") && Tense(w) == 0 && Small(w, 0) && Ends(w, "s") && !Ends(w, "ss") &&
         (HasNounEntryOrReading(w) || w->etype == 'z');
}

// The information holds a reading of the letter written as the word itself
// ("shotVshootFshot": F shot for "shot").
bool HasOwnReading(const in_word* w, char letter) {
  if (w == nullptr || w->tran == nullptr || w->text[0] == '\0') return false;
  // The letter and the text in small letters, put together in place: most
  // words of a sentence ask this once or more.
  char key[kWordTextSize + 1];
  key[0] = letter;
  const std::size_t n = strnlen(w->text, sizeof w->text);
  for (std::size_t i = 0; i < n; ++i) key[1 + i] = LowerByte(w->text[i]);
  key[1 + n] = '\0';
  for (const char* at = std::strstr(w->tran, key); at != nullptr; at = std::strstr(at + 1, key)) {
    const unsigned char next = static_cast<unsigned char>(at[1 + n]);
    if (!(next >= 'a' && next <= 'z')) return true;
  }
  return false;
}

// A hyphen of the finder's split between two parts of one word: a
// delimiter "-" (a rule may have dropped it from the analysis and written it
// after the word before).  The position of the part after the hyphen that
// follows the part at j, or -1.
int NextHyphenPart(const SentenceMatch& m, int j) {
  const in_word* w = At(m, j);
  const in_word* d = At(m, j + 1);
  if (w == nullptr || d == nullptr) return -1;
  int k = j + 1;
  if (d->text[0] == '-' && d->text[1] == '\0' && d->kind == 'D') {
    ++k;
  } else {
    if (w->punctafter[0] == '\0') return -1;
    const std::size_t n = std::strlen(w->punctafter);
    if (w->punctafter[n - 1] != '-') return -1;
  }
  if (w->kind != 'W' || w->wordno == 0) return -1;
  const in_word* part = At(m, k);
  return part != nullptr && part->kind == 'W' && part->wordno == w->wordno ? k : -1;
}

// The position of the last part of the hyphenated word whose part at j is
// not its last ("copy-boys", "four-and-twenty"), or -1: the finder splits a
// hyphenated word the dictionary lacks into its parts, each looked up alone
// and counted as the one word.
int HyphenHead(const SentenceMatch& m, int j) {
  int k = NextHyphenPart(m, j);
  if (k < 0) return -1;
  for (int n = NextHyphenPart(m, k); n >= 0; n = NextHyphenPart(m, k)) k = n;
  return k;
}

// A particle that ends a compound of a verb or a noun with it ("break-up",
// "lookers-on", "goings-on", "cut-off").
bool IsParticle(const in_word* w) {
  return EqAny(w, {"up", "off", "out", "in", "on", "down", "away", "by", "over", "back", "about", "through"});
}

// The part before the hyphen that comes before the part at j, or -1.
int PrevHyphenPart(const SentenceMatch& m, int j) {
  for (int k = j - 1; k >= j - 2 && k >= 0; --k)
    if (NextHyphenPart(m, k) == j) return k;
  return -1;
}

// The parts of a split hyphenated word from `first` to `last` in small
// letters, a space between each two.
std::string SpacedParts(const SentenceMatch& m, int first, int last) {
  std::string spaced;
  for (int k = first; k >= 0 && k <= last; k = k == last ? last + 1 : NextHyphenPart(m, k)) {
    if (!spaced.empty()) spaced += ' ';
    for (const char* c = At(m, k)->text; *c != '\0'; ++c)
      spaced += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  }
  return spaced;
}

// The entry of a hyphenated word that the finder split, written as one
// word ("bed-room": bedroom, "re-established": reestablished) or, a noun
// with a class, with spaces ("card-table": card table), from its first
// part at `first` to its last at `last`: the star of the entry line, or
// null.
const char* JoinedEntry(const SentenceMatch& m, int first, int last) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr) return nullptr;
  std::string joined;
  bool small = false;  // a part begins with a small letter
  for (int k = first; k >= 0 && k <= last; k = k == last ? last + 1 : NextHyphenPart(m, k)) {
    const in_word* part = At(m, k);
    small = small || !Capital(part, 0);
    for (const char* c = part->text; *c != '\0'; ++c) {
      if (!std::isalpha(static_cast<unsigned char>(*c))) return nullptr;
      joined += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
  }
  if (joined.size() < 4) return nullptr;
  const char* star = dic_entry_star(dic_find_aside(dicsys, joined.c_str()), joined.c_str(), joined.size());
  if (star == nullptr) {
    // A compound noun the dictionary writes with spaces ("card table",
    // "fruit tree"): the same noun written with hyphens, where it has a
    // class.  One without ("first aid", "phone call") leaves its parts
    // to say what they say.
    const std::string spaced = SpacedParts(m, first, last);
    star = dic_entry_star(dic_find_aside(dicsys, spaced.c_str()), spaced.c_str(), spaced.size());
    if (star != nullptr && ((star[1] != 'N' && star[1] != 'n') || star[2] != '[' || star[3] == ']')) return nullptr;
  }
  if (star == nullptr || star[1] == '=' || star[2] != '[') return nullptr;
  // A word in small letters is no name: a name spelled as the parts run
  // together ("Midrange", "Easterday") is not the word "mid-range" or
  // "Easter-day"; a name so joined is written with a capital on each part.
  if (small) {
    GramBlock codes{};
    std::uint32_t sem = 0;
    ReadEntryCodes(star + 3, static_cast<unsigned char>(star[1]), &codes, &sem);
    if (GramBit(codes, 4, 10)) return nullptr;
  }
  return star;
}

// The letter of the entry the word's text is the key of ("rose*h": h, a
// simple past that is no participle), or 0.
char EntryLetter(const SentenceMatch& m, const in_word* w) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr) return 0;
  const std::string key = LowerText(w);
  const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
  return star != nullptr ? star[1] : 0;
}

// A word that joins two adverbs: "and", "or", "but", a comma.
bool JoinsAdverbs(const in_word* w) { return Is(w, ',') || EqAny(w, {"and", "or", "but"}); }

// An asterisk that sets a word off for emphasis (typed as a quotation mark).
bool IsEmphasisMark(const in_word* w) { return Is(w, '"') && w->kind == 'D' && w->text[0] == '*'; }

// The word is the base form of its verb reading: the information names the
// verb by the word's own text ("Vring" for "ring", not "Vbuild" for
// "building").
bool IsVerbBaseForm(const in_word* w) { return HasOwnReading(w, 'V'); }

// A word read as a noun or noun-or-verb that may be retagged the verb: it
// has a verb reading, is no past, and is the verb's base or -s form (an
// -ing noun such as "understanding" would be written as the base form,
// unlike a base form in -ing such as "ring"; a capital may begin a name
// whose text holds the letter of the reading, where the word is no
// noun-or-verb).
bool MayBeVerb(const in_word* w) {
  return Has(w, 'V') && Tense(w) == 0 && (Is(w, 'Z') || Small(w, 0)) && (!Ends(w, "ing") || IsVerbBaseForm(w));
}

// A modal, or an auxiliary that a base form follows ("will", "shall",
// "don't").
bool IsModal(const in_word* w) { return IsIn(w, "Ux"); }

// A form of do.
bool IsFormOfDo(const in_word* w) { return EqAny(w, {"do", "does", "did"}); }

// A relative or interrogative determiner, which begins a clause, no object.
bool IsWhDeterminer(const in_word* w) { return EqAny(w, {"that", "which", "what", "whose"}); }

// The subject pronouns, with the number of a present verb that agrees with
// them: 1 the -s form (he, she, it), 0 the base form (I, we, they, you).
// "You" and "it" may also be objects (AfterSubjectPronoun).
int SubjectNumber(const in_word* w) {
  if (!Is(w, 'R')) return -1;
  if (EqAny(w, {"he", "she", "it"})) return 1;
  if (EqAny(w, {"I", "we", "they", "you"})) return 0;
  return -1;
}

// A word that begins a noun phrase after a verb: an article or a
// determiner, which cannot follow a noun within one phrase.
bool BeginsObject(const in_word* w) { return IsIn(w, "TO"); }

// A pronoun that may be an object (a subject pronoun after a word may
// begin a clause of its own: "navy beans we can").
bool IsObjectPronoun(const in_word* w) {
  return IsIn(w, "RMO") && EqAny(w, {"me", "you", "him", "her", "it", "us", "them", "something", "anything",
                                 "nothing", "everything", "someone", "anyone", "everyone", "somebody",
                                 "anybody", "everybody", "nobody"});
}

// The word at i after a subject pronoun at j (adverbs between or not) in
// the form that agrees with it: "we often walk", "it counts", "if you
// need".  "You" counts as the subject where a clause begins before it, an
// adverb comes between or an object follows ("you drink it"); it may be
// the object otherwise ("give you support").  "It" counts only before an
// -s form, which no object noun takes.
bool AfterSubjectPronoun(const SentenceMatch& m, int j) {
  const in_word* left = At(m, j);
  const in_word* w = m.A;
  const int subject = SubjectNumber(left);
  if (subject < 0 || subject != w->number) return false;
  if (Eq(left, "you")) {
    const in_word* after = At(m, m.i + 1);
    return j < m.i - 1 || IsIn(At(m, j - 1), "*CQ,;") || BeginsObject(after) || IsObjectPronoun(after);
  }
  return !Eq(left, "it") || subject == 1;
}

// The word before "and" or "or" right before position i, when it is in
// the number of the word at i and no past or possessive: the conjunct that
// the word at i is coordinated with.
const in_word* Conjunct(const SentenceMatch& m) {
  const in_word* w = m.A;
  const in_word* c = At(m, m.i - 2);
  if (!EqAny(At(m, m.i - 1), {"and", "or"}) || c == nullptr) return nullptr;
  if (c->number != w->number || Tense(c) != 0 || Ends(c, "'s")) return nullptr;
  return c;
}

// The word's entry has one of the code letters of `set` (its tag as looked
// up, before the rules retagged it).
bool LookedUpAs(const in_word* w, const char* set) {
  return w != nullptr && w->prevtag != 0 && std::strchr(set, w->prevtag) != nullptr;
}

// A determiner that no verb follows: an article, a possessive determiner,
// "every" and "each" ("her" may be the object before a verb: "let her go").
bool IsNounDeterminer(const in_word* w) {
  return Is(w, 'T') || (Is(w, 'O') && EqAny(w, {"my", "your", "his", "its", "our", "their", "every", "each"}));
}

// "Her" at position k as the possessive determiner: where an object
// pronoun cannot stand, the sentence's first word ("Her cook makes") or
// after a preposition ("with her help"; "for her to go" puts "to" after
// it).
bool IsPossessiveHer(const SentenceMatch& m, int k) {
  if (!Eq(At(m, k), "her")) return false;
  const in_word* lead = At(m, k - 1);
  return lead == nullptr || Is(lead, '*') || Is(lead, 'P');
}

// A determiner of a singular noun.
bool IsSingularDeterminer(const in_word* w) {
  return EqAny(w, {"a", "an", "every", "each", "this", "another"});
}

// Verbs that take an object and then a base form ("let the child stop",
// "made the engine work").
bool TakesObjectAndBaseForm(const in_word* w) {
  return EqAny(w, {"let", "lets", "make", "makes", "made", "help", "helps", "helped", "have", "has", "had",
                   "see", "sees", "saw", "watch", "watches", "watched", "hear", "hears", "heard"});
}

// The empty word that follows a noun with "'s", kept for the "is" the
// ending may stand for ("the firm's chief accountant"; a name loses the
// ending and keeps its form, 2: "Mary's"): where the ending is the
// possessive, the noun phrase goes on over it.
bool IsPossessiveSlot(const SentenceMatch& m, int k) {
  const in_word* s = At(m, k);
  if (s == nullptr || s->text[0] != '\0' || s->tran == nullptr || std::strcmp(s->tran, "'s") != 0) return false;
  const in_word* owner = At(m, k - 1);
  return owner != nullptr && (owner->tense == 2 || Ends(owner, "'s"));
}

// A noun in the singular.  A noun written with "-ss" is one whatever
// number the rules gave it: a rule of noun pairs takes a last noun ending
// in "s" for a plural ("the pottery class", "the wine glass"), and no
// plural ends so.
bool IsSingularNoun(const in_word* w) { return w->number == 0 || Ends(w, "ss"); }

// The words before position i are a noun phrase of a singular noun with its
// determiner: the noun right before it, and before that nouns, adjectives
// and hyphens back to the determiner ("the post-war", "every small").  A
// present verb after such a subject would take its -s form, so that a base
// form there ends the noun phrase as its last noun ("the price rise").
bool AfterSingularNounPhrase(const SentenceMatch& m) {
  const in_word* noun = At(m, m.i - 1);
  if (!Is(noun, 'N') || !IsSingularNoun(noun) || Ends(noun, "'s")) return false;
  int k = m.i - 2;
  while (IsIn(At(m, k), "NA-") || IsPossessiveSlot(m, k)) --k;
  const in_word* det = At(m, k);
  if (!IsNounDeterminer(det) && !EqAny(det, {"this", "another"})) return false;
  // Nor after a modal or "do" before the subject, as in a question ("does
  // this program run") or a wish ("may your tongue stick").
  const in_word* lead = At(m, k - 1);
  return !TakesObjectAndBaseForm(lead) && !IsModal(lead) && !IsFormOfDo(lead);
}

// What may follow a noun phrase that is a subject or the object of a
// preposition: a preposition, an auxiliary, a verb, a conjunction, the
// end of a clause.  An object (an article, a pronoun, a number) would make
// a word before it the verb ("the trip cost him"); "by" makes a
// participle written like the base form passive ("a country run by").  A
// past form is the verb of such a subject also where a rule has read it as
// a noun, the object of a verb before it ("the tennis champion lost").
bool FollowsNounPhrase(const in_word* w) {
  return w == nullptr || (IsIn(w, "PXYUxVEC*,;#") && !Eq(w, "by")) || (Tense(w) != 0 && Has(w, 'V'));
}

// The words from position k on that may form a noun phrase: a determiner,
// numbers, adjectives, nouns and hyphens; the position after them.
int PastNounPhrase(const SentenceMatch& m, int k) {
  while (IsIn(At(m, k), "TO#AN-Z") && !IsWhDeterminer(At(m, k))) ++k;
  return k;
}

// A word that makes the noun phrase before it a subject: a verb that is
// not the base form after "to", an auxiliary or a modal ("Rain this
// morning was heavy", "Rain this morning ruined the picnic").
bool IsFiniteVerb(const in_word* w) {
  return IsIn(w, "XYUxEeh") || (Is(w, 'V') && (Tense(w) != 0 || w->number != 0));
}

// A word that may lead an imperative at the start of a clause: "so cover
// your plants", "then add the eggs", "and call me", "just keep it", "please
// close the door".
bool LeadsImperative(const in_word* w) {
  return (IsIn(w, "CDdK") || Eq(w, "please")) &&
         EqAny(w, {"so", "then", "and", "but", "or", "just", "please", "now", "first", "also", "simply", "always",
                   "never", "again", "instead", "otherwise", "next", "finally"});
}

// The comma at position k closes a clause or a phrase that opens the
// sentence (or the part after a colon or a semicolon) with a subordinating
// word: "If reproducibility may be a problem, conduct the test", "When it
// rains, cover the plants".  No other comma comes before it there; marks
// and numerals that number the sentence ("(1) If ...": the words of a
// bracket as the rules tag them, 'w') may precede the subordinating word.
bool ClosesOpeningClause(const SentenceMatch& m, int k) {
  int j = k - 1;
  for (; At(m, j) != nullptr && !IsIn(At(m, j), "*:;"); --j)
    if (IsIn(At(m, j), ",&")) return false;
  ++j;
  while (j < k && (At(m, j)->kind == 'D' || IsIn(At(m, j), "IHw"))) ++j;
  return j < k - 1 && EqAny(At(m, j), {"if", "when", "whenever", "once", "unless", "while", "although",
                                        "though", "because", "since", "after", "before", "until"});
}

// The word at m.i begins a sentence or a clause: the sentence's start, a
// colon or a semicolon right before it ("Save energy: Drive a smaller
// car"), or one or two of the words that lead an imperative after the
// start, a comma, a semicolon or a colon ("Heavy frost is likely tonight,
// so cover").  Right after a comma a clause does not begin (a list or an
// apposition goes on there), except after a clause that opens the sentence
// ("If it rains, cover the plants").
bool AtClauseStart(const SentenceMatch& m) {
  int k = m.i - 1;
  while (k >= m.i - 2 && LeadsImperative(At(m, k))) --k;
  const in_word* start = At(m, k);
  if (k == m.i - 1) return IsIn(start, "*:;") || (Is(start, ',') && ClosesOpeningClause(m, k));
  // "and" or "or" after the comma of a list of nouns joins the list
  // ("books, music, and dance the most"; the rules may have typed the
  // list's earlier commas '&').
  if (Is(start, ',') && EqAny(At(m, k + 1), {"and", "or"}) && Is(At(m, k - 1), 'N') && IsIn(At(m, k - 2), ",&"))
    return false;
  return IsIn(start, "*,;:");
}

// "That" at position k as a demonstrative: before a singular noun, with
// adjectives between ("that box", "that small manual").  Before anything
// else it may begin a clause after a noun ("Support that comes late",
// "Proof that the earth is round").
bool IsDemonstrativeThat(const SentenceMatch& m, int k) {
  if (!Eq(At(m, k), "that")) return false;
  int n = k + 1;
  while (Is(At(m, n), 'A')) ++n;
  const in_word* noun = At(m, n);
  return IsIn(noun, "NZ") && noun->number == 0 && !Ends(noun, "'s") && Small(noun, 0);
}

// A relative that begins a clause with no noun before it ("what you do
// matters", "whoever comes").
bool IsFreeRelative(const in_word* w) { return EqAny(w, {"what", "whatever", "who", "whoever", "whichever"}); }

// A mark that opens a bracket: "(" or "[".
bool OpensBracket(const in_word* w) {
  return w != nullptr && w->kind == 'D' && (w->text[0] == '(' || w->text[0] == '[') && w->text[1] == '\0';
}

// The first word of a sentence or a clause that may be noun or verb is the imperative
// when it is the base form and an object follows: a determiner that no
// verb follows, an object or reflexive pronoun ("Store the milk", "Call
// me", "Help yourself"), and
// the noun phrase so begun is not the subject of a verb after it.  A noun
// heading a sentence takes no determiner right after it ("Staff meeting at
// noon", "Water bottles are cheap").  A noun-or-verb that a rule has read
// as a noun is taken as well ("Please cover the pot": the object of
// "please" read as a verb).
bool IsImperative(const SentenceMatch& m) {
  const in_word* w = m.A;
  const bool nounOrVerb = Is(w, 'Z') || (Is(w, 'N') && w->prevtag == 'Z');
  if (!nounOrVerb || w->number != 0 || Tense(w) != 0 || !AtClauseStart(m) || !IsVerbBaseForm(w)) return false;
  const in_word* after = At(m, m.i + 1);
  if ((IsObjectPronoun(after) || EqAny(after, {"myself", "yourself", "himself", "herself", "itself", "ourselves",
                                                "yourselves", "themselves"})) &&
      !IsIn(after, "TO"))
    return !IsFiniteVerb(At(m, m.i + 2));
  if (IsDemonstrativeThat(m, m.i + 1)) return !IsFiniteVerb(At(m, PastNounPhrase(m, m.i + 2)));
  if (IsIn(after, "TO") && !IsWhDeterminer(after)) return !IsFiniteVerb(At(m, PastNounPhrase(m, m.i + 1)));
  // The rules read the sentence's first word as the imperative before a
  // noun without a determiner and what may follow that noun ("Report
  // property and services at"); a bracket right after the noun hides what
  // follows from them ("Report property (goods) and services").  There
  // the word is the imperative where no verb follows in the sentence, the
  // bracket's words included: a noun phrase that heads a sentence is the
  // subject of a verb after it ("Water bottles (plastic) are cheap").
  if (!Is(At(m, m.i - 1), '*') || !Is(after, 'N') || !Small(after, 0) || Ends(after, "'s") ||
      !OpensBracket(At(m, m.i + 2)))
    return false;
  for (int q = m.i + 3; At(m, q) != nullptr && !Is(At(m, q), '*'); ++q)
    if (IsFiniteVerb(At(m, q)) || IsIn(At(m, q), "VZ")) return false;
  return true;
}

// A relative pronoun before a word that may be noun or verb: "the effort
// that counts", "what matters most", "those who care".  "That" and "which"
// are relative after a noun or a pronoun ("the message that counts", "all
// that counts", "the car, which runs"); after a verb or a conjunction they
// may begin a clause or a noun phrase ("is that fools", "and which
// judges").  The -s form is the verb after "who", "what" (which takes a
// noun the clause goes on after) and a relative "that" or "which"; the base
// form only after "who", which is no determiner, and after a relative
// "that" or "which" that follows a plural noun ("the things that matter").
bool AfterRelativePronoun(const SentenceMatch& m, int j) {
  const in_word* left = At(m, j);
  const in_word* w = m.A;
  const in_word* head = At(m, j - 1);
  if (Eq(left, "who")) return true;
  if (w->number == 1 && Eq(left, "what")) return true;
  if (!EqAny(left, {"that", "which"})) return false;
  const bool relative = IsIn(head, "NZMRO") || Eq(head, "all") || (Eq(left, "which") && Is(head, ','));
  if (!relative || Ends(head, "'s")) return false;
  return w->number == 1 || (Is(head, 'N') && head->number == 1);
}

// The position of the determiner of the noun phrase that the noun before
// position i ends: back over nouns, adjectives and hyphens ("the old tea").
int DeterminerOfNounBefore(const SentenceMatch& m) {
  int k = m.i - 2;
  while (IsIn(At(m, k), "NA-") || IsPossessiveSlot(m, k)) --k;
  return k;
}

// The end of a clause, a conjunction or a preposition (no auxiliary or
// adverb).
bool EndsNounPhraseHere(const in_word* w) { return w == nullptr || IsIn(w, "*,;CP"); }

// Where a relative clause of one word ends: the end of the sentence, a
// comma or a semicolon, a conjunction, a verb or an auxiliary of the main
// clause, or an adverb ("that counts is", "what matters most").
bool EndsShortClause(const in_word* w) { return w == nullptr || IsIn(w, "*,;CXYUxDdK"); }

// What the verb of a relative clause takes after it at position k: the end
// of the clause, or an object, a determiner or an object pronoun ("the men
// who paint the house", "birds that follow them"); after "who", which is no
// determiner, a noun as well ("those who fly kites": after "that" the two
// may be a compound, "reports that fly ash kills").
bool FollowsRelativeVerb(const SentenceMatch& m, int j, int k) {
  const in_word* w = At(m, k);
  if (EndsShortClause(w) || IsObjectPronoun(w) || (BeginsObject(w) && !IsWhDeterminer(w))) return true;
  return Eq(At(m, j), "who") && IsIn(w, "NZ") && Small(w, 0);
}

// From position k to the end of the clause (the sentence's end, a comma,
// a semicolon, a colon or a conjunction) no verb follows, nor a word that
// may be one: a present verb before k is the clause's only verb.
bool NoVerbToClauseEnd(const SentenceMatch& m, int k) {
  for (int q = k; At(m, q) != nullptr && !IsIn(At(m, q), "*,;:C"); ++q)
    if (IsFiniteVerb(At(m, q)) || Is(At(m, q), 'Z')) return false;
  return true;
}

bool IsTimeNoun(const in_word* w);

bool BeginsTimeAdverbial(const SentenceMatch& m, int k);

// A noun phrase without its determiner at position k that ends in a plural
// noun where a noun phrase ends (adjectives and nouns before it) or a
// phrase of time begins: "guide dogs for", "used cars.", "onions every
// October".  A noun-or-verb among them may have been read as a verb by the
// rules ("sheep dogs for").  The position after it, or -1.
int PastBarePluralObject(const SentenceMatch& m, int k) {
  int n = k;
  while ((IsIn(At(m, n), "A") && At(m, n)->prevtag == 'A') ||
         ((Is(At(m, n), 'N') || (IsIn(At(m, n), "ZV") && LookedUpAs(At(m, n), "Zz") && Has(At(m, n), 'N'))) &&
          Small(At(m, n), 0) && !Ends(At(m, n), "'s")))
    ++n;
  const in_word* last = At(m, n - 1);
  if (n == k || !IsIn(last, "NZV") || last->number != 1 || IsTimeNoun(last) ||
      !(EndsNounPhraseHere(At(m, n)) || BeginsTimeAdverbial(m, n) || IsAdverb(At(m, n))))
    return -1;
  return n;
}

// An -s form after a relative pronoun (AfterRelativePronoun) that follows
// a noun or a comma, before a preposition, where no verb follows to the
// end of the clause, is the relative clause's verb: "a ferry that runs across the
// bay", "the road which runs along the river" (a noun there is the subject
// of a verb after it: "the fact that prices in the shop were high").
bool RelativeVerbBeforePreposition(const SentenceMatch& m, int j) {
  return m.A->number == 1 && Is(At(m, m.i + 1), 'P') && IsIn(At(m, j - 1), "NZ,") && AfterRelativePronoun(m, j) &&
         NoVerbToClauseEnd(m, m.i + 2);
}

// The form of "be" that a contraction stands for: the auxiliary split off
// a pronoun ("we're", "he's": a word of no text whose information is "are",
// "is"), or a negated form ("isn't", "weren't": the information "are" once
// "not" is split off).  "'s" for "has" has "has" as its information.
bool IsContractedBe(const in_word* w) {
  if (!Is(w, 'X') || w->tran == nullptr) return false;
  if (w->text[0] != '\0' && std::strchr(w->text, '\'') == nullptr) return false;
  for (const char* form : {"am", "is", "are", "was", "were"})
    if (plat::StrICmp(w->tran, form) == 0) return true;
  return false;
}

// The first half of a predicate joined by the "and" or "or" before
// position i has a present verb in the -s form: back from the conjunction,
// within the clause, the first verb met is one ("opens at ten and", "sells
// bread and").
bool FollowsCoordinatedVerb(const SentenceMatch& m) {
  for (int k = m.i - 2; k > 0 && k >= m.i - 8; --k) {
    const in_word* v = At(m, k);
    if (IsIn(v, "*,;:CXYUx") || IsWhDeterminer(v)) return false;
    if (!IsIn(v, "VEe")) continue;
    return Is(v, 'V') && Tense(v) == 0 && v->person == 3 && v->number == 0 && Ends(v, "s") && Small(v, 0);
  }
  return false;
}

// A form of "be", which an -ing form or a past participle may follow as
// the verb ("is building", "were shot", "we're building", "aren't
// building").
bool IsFormOfBe(const in_word* w) {
  if (w == nullptr) return false;
  if (IsContractedBe(w)) return true;
  // Most words begin with none of the forms' first letters.
  const char c = static_cast<char>(w->text[0] >= 'A' && w->text[0] <= 'Z' ? w->text[0] + ('a' - 'A') : w->text[0]);
  if (c != 'a' && c != 'i' && c != 'w' && c != 'b') return false;
  return EqAny(w, {"am", "is", "are", "was", "were", "be", "been", "being"});
}

// The lemma of the verb reading that a word's information names after a
// 'V' ("spendingVspend": spend), or empty.
std::string VerbLemma(const in_word* w) {
  if (w->tran == nullptr) return std::string();
  for (const char* v = std::strchr(w->tran, 'V'); v != nullptr; v = std::strchr(v + 1, 'V')) {
    std::string lemma;
    for (const char* c = v + 1; *c >= 'a' && *c <= 'z'; ++c) lemma += *c;
    if (!lemma.empty()) return lemma;
  }
  return std::string();
}

// The verb whose -ing form a noun entry in -ing is, where the entry names
// no verb reading ("jamming*N[]jamming"): the text without "ing", with its
// last letter undoubled ("jamm") or an "e" added ("bak"), that the
// dictionaries hold as a verb; empty when they hold none.
std::string VerbOfIngNoun(SentenceMatch& m, const in_word* w) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr || w->len < 6 || !Ends(w, "ing")) return std::string();
  const std::string stem = LowerText(w).substr(0, static_cast<std::size_t>(w->len) - 3);
  std::string tries[3] = {stem, stem + "e", std::string()};
  const std::size_t n = stem.size();
  if (n >= 3 && stem[n - 1] == stem[n - 2] && std::strchr("aeiouy", stem[n - 1]) == nullptr) tries[2] = stem.substr(0, n - 1);
  for (const std::string& key : tries) {
    if (key.size() < 2) continue;
    const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
    if (star != nullptr && (star[1] == 'V' || star[1] == 'Z' || star[1] == 'e') && star[2] == '[') return key;
  }
  return std::string();
}

// The verbs of an aspect, which an -ing form follows as their object
// ("keeps jamming", "stopped smoking", "began rowing").
bool TakesIngForm(const in_word* w) {
  return IsIn(w, "VEZg") && EqAny(w, {"keep", "keeps", "kept", "keeping", "stop", "stops", "stopped", "start",
                                     "starts", "started", "begin", "begins", "began", "begun", "continue",
                                     "continues", "continued", "finish", "finishes", "finished", "quit", "quits"});
}

// The "to" of an infinitive at position k: the passes have read it so, or
// it follows "in order" or a verb, a past among them, that is no verb of
// motion ("plans to", "agreed to"; a verb of motion takes "to" before a
// place: "went to").
bool IsInfinitiveTo(const SentenceMatch& m, int k) {
  const in_word* to = At(m, k);
  if (!Eq(to, "to")) return false;
  if (Is(to, 'B')) return true;
  const in_word* lead = At(m, k - 1);
  if (Eq(lead, "order") && Eq(At(m, k - 2), "in")) return true;
  return IsIn(lead, "VE") && !Bit(lead, 5, 6);
}

// Gives the word the lemma and the codes of another of its readings; false
// when there is no memory for the lemma.
bool SetReading(in_word* w, const std::string& lemma, const GramBlock& codes, std::uint32_t sem) {
  char* text = NewWordText(lemma.c_str(), lemma.size());
  if (text == nullptr) return false;
  ReleaseWordText(w->lemma);
  w->lemma = text;
  w->egram = codes;
  w->sem = sem;
  return true;
}

// A word whose entry is a noun read as a form of its verb: the tag, the
// verb's lemma, and the grammar and semantic codes of the verb's own entry
// in place of the noun's, so that the concept rules read the verb.  Nothing
// changes when the dictionaries hold no verb entry for the lemma.  The
// dictionaries' memory of their last hit is left as it was.
bool TakeVerbReading(SentenceMatch& m, in_word* w, unsigned char tag, const std::string& lemma,
                     bool nounOrVerbCodes = true) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr || lemma.empty()) return false;
  const char* line = dic_find_aside(dicsys, lemma.c_str());
  const char* star = line != nullptr ? std::strchr(line, '*') : nullptr;
  // A verb's entry: a verb, a noun-or-verb, or a verb written as an
  // adjective as well ("open*e").
  if (star == nullptr || (star[1] != 'V' && star[1] != 'Z' && star[1] != 'e') || star[2] != '[') return false;
  GramBlock codes{};
  std::uint32_t sem = 0;
  if (nounOrVerbCodes || star[1] != 'Z') ReadEntryCodes(star + 3, static_cast<unsigned char>(star[1]), &codes, &sem);
  if (!SetReading(w, lemma, codes, sem)) return false;
  w->etype = 'V';
  Retag(w, tag);
  return true;
}

// An -ing word read as the verb: the verb its information names, else,
// where its entry is a noun with no codes of its own ("jamming*N[]jamming":
// the noun stands for nothing but the doing), the verb its text is the -ing
// form of.  Such a verb's entry may be a noun as well ("jam*Z"), whose
// codes are the noun's too ("jam" the food): it gives none.
bool TakeIngVerbReading(SentenceMatch& m, in_word* w) {
  const std::string named = VerbLemma(w);
  if (!named.empty()) return TakeVerbReading(m, w, 'g', named);
  const GramBlock none{};
  if (Has(w, 'V') || w->sem != 0 || std::memcmp(&w->egram, &none, sizeof none) != 0) return false;
  return TakeVerbReading(m, w, 'g', VerbOfIngNoun(m, w), /*nounOrVerbCodes=*/false);
}

// What may follow the -ing form of a progressive that takes no object: the
// end of the clause, an adverb, a preposition, the "to" of an infinitive or
// a conjunction ("is opening!", "were meeting in the hall", "was feeling
// lately", "are planning to").  A noun after it would make it the first
// noun of a compound ("are advertising offices").
bool EndsProgressive(const in_word* w) {
  if (w == nullptr || Is(w, '*')) return true;
  if (w->kind == 'D') return w->text[0] != '\0' && std::strchr(".,;:!?", w->text[0]) != nullptr;
  return IsIn(w, "DdKPBCQ");
}

bool BeginsTimeAdverbial(const SentenceMatch& m, int k);

// An -ing form or a past participle whose entry is a noun.  The -ing form
// after a form of "be" (adverbs between), before an object ("is building a
// house") or where no noun phrase goes on after it ("the door is
// opening.", "they were meeting in the hall"; the rules may have read it
// as an adjective, which the entry is not), or right after a preposition
// before an object ("after spending the night") or at the start of a
// sentence before one ("Opening your heart"); the past participle
// written as the word after a form of "be" where no noun phrase goes on
// after it ("were shot at", "was not confined to").  "There" before "be"
// begins no progressive ("there was rising in the").
bool SettleParticiple(SentenceMatch& m, int j) {
  in_word* w = m.A;
  if (!IsIn(w, "NA") || w->number != 0 || !Small(w, 0)) return false;
  const in_word* be = At(m, j);
  const in_word* after = At(m, m.i + 1);
  // Read only where the tests below need it: most words are neither
  // -ing forms nor after "be".
  const auto afterBe = [&]() { return IsFormOfBe(be) && !EqAny(At(m, j - 1), {"there", "there's", "there're"}); };
  // An -ing word whose entry is an adjective that names its verb is the
  // verb's gerund right after a preposition before an object: "without
  // damaging the nerve", "for amusing the children" (no adjective goes
  // before a determiner or an object pronoun).
  const auto adjectiveGerund = [&]() {
    if (!Ends(w, "ing") || !EqAny(At(m, m.i - 1), {"by", "for", "before", "after", "without", "on", "in", "of",
                                                   "from", "about", "upon", "at"}))
      return false;
    const in_word* next = At(m, m.i + 1);
    return ((BeginsObject(next) && !IsWhDeterminer(next)) || IsObjectPronoun(next)) && !VerbLemma(w).empty();
  };
  if (Is(w, 'A') && !(w->prevtag == 'N' && Ends(w, "ing") && afterBe()) && !adjectiveGerund()) return false;
  if (Ends(w, "ing") && !IsVerbBaseForm(w)) {
    const bool object = (BeginsObject(after) && !IsWhDeterminer(after)) ||
                        IsObjectPronoun(after);
    // After a verb of an aspect the -ing form is its object, a gerund
    // ("keeps jamming", "stopped smoking"), where no noun phrase goes on
    // after it ("kept building houses" has its object).
    const bool aspect = TakesIngForm(At(m, m.i - 1)) && !IsIn(after, "NZn");
    // After a noun, with its object after it, the -ing form is the
    // participle that modifies the noun ("each team building another
    // component"); a time adverbial is no object ("Club meeting this
    // Friday").
    const in_word* prev = At(m, m.i - 1);
    const bool participle = Is(prev, 'N') && !Ends(prev, "'s") && object && !BeginsTimeAdverbial(m, m.i + 1);
    // At the start of a sentence or after a colon or a semicolon, with its
    // object after it, it is a gerund that heads the subject or a
    // participle that begins a clause ("Opening your heart takes courage",
    // "Reading the paper, he"), no noun.
    const bool first = (prev == nullptr || IsIn(prev, "*:;")) && object;
    // After "by", "for", "before", "after", "without" or "on" the -ing form
    // of a verb is the gerund also before a particle, a noun or where the
    // clause ends ("by signing up for", "before taking leave", "for
    // dancing."), not the noun its entry is ("signing" the sign language).
    const auto clauseEnd = [after]() {
      return after == nullptr || Is(after, '*') ||
             (after->kind == 'D' && after->text[0] != '\0' && std::strchr(".,;:!?", after->text[0]) != nullptr);
    };
    const auto nounAfter = [after]() { return IsIn(after, "NZnz") && Small(after, 0) && !Ends(after, "'s"); };
    const bool afterPreposition =
        EqAny(prev, {"by", "for", "before", "after", "without", "on"}) && !VerbLemma(w).empty() &&
        (object || IsParticle(after) || nounAfter() || clauseEnd());
    const bool gerund = (Is(prev, 'P') && object) || afterPreposition || (Is(w, 'A') && adjectiveGerund()) ||
                        aspect || participle || first;
    if (!(gerund || ((object || EndsProgressive(after)) && afterBe())) ||
        !TakeIngVerbReading(m, w))
      return false;
    if (gerund) {
      w->person = 0;
      return true;
    }
    // The person and number of "be", as the rule passes give an -ing form
    // after it, and the mark of a progressive that the -ing word lists read.
    if (be->number == 0 && be->person != 1 && be->person != 2) {
      w->person = 3;
      w->number = 0;
    } else if (be->number == 0 && be->person == 1) {
      w->person = 1;
      w->number = 0;
    } else if (be->number == 1 || be->person == 2) {
      w->person = 1;
      w->number = 1;
    } else {
      return true;
    }
    w->ingmark = 1;
    return true;
  }
  if (!IsIn(after, "NZATOMRSs#H?") && IsFormOfBe(be) && HasOwnReading(w, 'F')) {
    if (!TakeVerbReading(m, w, 'E', VerbLemma(w))) return false;
    w->tense = 1;
    w->sense = 'n';
    return true;
  }
  return false;
}

// A noun of time ("morning", "holiday", "moment"): the semantic code of
// time.
bool IsTimeNoun(const in_word* w) { return IsIn(w, "NZ") && Bit(w, 3, 28); }

// A quantity that begins a noun phrase at position k: a number other than
// one ("two pounds") or a plural of a number before "of" ("hundreds of
// litres").  "one" may be the pronoun.
bool QuantityBegins(const SentenceMatch& m, int k) {
  const in_word* q = At(m, k);
  if (IsIn(q, "IH") && !EqAny(q, {"one", "1"})) return true;
  return EqAny(q, {"dozens", "hundreds", "thousands", "millions", "billions"}) && Eq(At(m, k + 1), "of");
}

// A noun phrase of time at position k, which is an adverbial and no
// object: "every morning", "each week", "last year", "this evening".
bool BeginsTimeAdverbial(const SentenceMatch& m, int k) {
  return EqAny(At(m, k), {"every", "each", "this", "that", "last", "next"}) && IsTimeNoun(At(m, k + 1));
}

// A verb joined with "in", "on" or "at" as one combination where those
// words begin a phrase of their own, and the verb is meant by itself:
// before a noun of time, with or without its determiner and adjectives
// ("went on holiday", "come in the morning", "gone in a moment", "broke in
// the coldest week"); as a verb of motion before a
// noun without a determiner ("went on strike"); or as a passive participle
// before a noun phrase, which the passive of a combination cannot take as
// its object ("was broken in an accident", "been written on the morning
// after").  The verb takes the codes of its own entry, so that the
// combination's concepts ("go on" => continue) are not printed.
bool SettleLiteralParticle(SentenceMatch& m, const in_word* left) {
  in_word* w = m.A;
  if (!IsIn(w, "VEe") || w->lemma == nullptr) return false;
  const char* space = std::strrchr(w->text, ' ');
  if (space == nullptr || std::strchr(w->text, ' ') != space) return false;
  const char* particle = space + 1;
  if (plat::StrICmp(particle, "in") != 0 && plat::StrICmp(particle, "on") != 0 && plat::StrICmp(particle, "at") != 0)
    return false;
  const in_word* after = At(m, m.i + 1);
  int head = m.i + 1;
  // A cardinal numeral above one stands where a determiner does ("gone in
  // two years", "come in 20 minutes"); before "times" it counts occasions,
  // and the verb may take its particle ("I come in three times").  "One"
  // and a noun of time are a phrase of time by themselves, after which the
  // combination stands ("would come in one afternoon").
  const bool numeral = IsIn(after, "IH") && !EqAny(after, {"one", "1"});
  const bool determiner = IsNounDeterminer(after) || EqAny(after, {"this", "these", "those"}) || numeral;
  if (determiner) ++head;
  while (Is(At(m, head), 'A')) ++head;
  const bool time = IsTimeNoun(At(m, head)) && !(numeral && EqAny(At(m, head), {"time", "times"}));
  // A verb of motion before a noun without a determiner goes somewhere or
  // in some way: "went on strike", "went on foot", "came in force" (a
  // combination such as "go on" or "come in" takes no such object).
  const bool bare = !determiner && IsIn(after, "NZ") && Small(after, 0) && Bit(w, 5, 6);
  const bool literal = time || bare ||
                       (!time && determiner && IsFormOfBe(left) && Tense(w) != 0 && !Ends(w, "ing"));
  return literal && TakeVerbReading(m, w, w->type, w->lemma);
}

// The keys a plural of a word of at least two letters may have: -s, -es,
// and -ies after a consonant and y (empty where it has none).
std::array<std::string, 3> PluralKeys(const std::string& word) {
  std::array<std::string, 3> plurals = {word + "s", word + "es", std::string()};
  if (word.back() == 'y' && std::strchr("aeiou", word[word.size() - 2]) == nullptr)
    plurals[2] = word.substr(0, word.size() - 1) + "ies";
  return plurals;
}

// The codes of the noun a word is also written as, where the entry of the
// word is an adjective or a verb form and holds the codes of that reading
// only: the entry of the noun's plural, which is no adjective and no verb,
// names the word as its source and carries the noun's codes ("flats*n[B]
// flats\flat\", "thoughts*n[...]thoughts\thought\").  False when no plural
// names the word or its entry has no codes.
bool NounCodesOfPlural(SentenceMatch& m, const in_word* w, GramBlock* codes, std::uint32_t* sem,
                       bool* named = nullptr) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr) return false;
  const std::string word = LowerText(w);
  if (word.size() < 2) return false;
  const std::string source = "\\" + word + "\\";
  for (const std::string& key : PluralKeys(word)) {
    if (key.empty()) continue;
    const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
    if (star == nullptr || star[1] != 'n' || star[2] != '[') continue;
    const char* close = std::strchr(star + 3, ']');
    if (close == nullptr || std::strstr(close, source.c_str()) == nullptr) continue;
    if (named != nullptr) *named = true;
    if (close == star + 3) return false;
    *codes = GramBlock{};
    *sem = 0;
    ReadEntryCodes(star + 3, 'N', codes, sem);
    return true;
  }
  return false;
}

// Reads the word as the noun written as it: the tag, the word itself as
// the lemma, no tense, and the codes of the noun where its plural's entry
// gives them (else the entry's own).
bool TakeOwnNounReading(SentenceMatch& m, in_word* w) {
  GramBlock codes = w->egram;
  std::uint32_t sem = w->sem;
  const bool nounCodes = NounCodesOfPlural(m, w, &codes, &sem);
  if (!SetReading(w, LowerText(w), codes, sem)) return false;
  if (nounCodes) w->etype = 'N';
  w->tense = 0;
  Retag(w, 'N');
  return true;
}

// The pronoun m.A after a determiner, with adjectives between ("the mine",
// "a deep mine", "a nobody"), read as the noun its plural's entry names it
// as: the tag, the word as the lemma, and the plural's codes.  A noun
// between may end a noun phrase before a clause that the pronoun begins
// ("the last time somebody said", "their fortune nobody knows").
bool PronounIsNoun(SentenceMatch& m) {
  in_word* w = m.A;
  int k = m.i - 1;
  while (IsIn(At(m, k), "Ad")) --k;
  const in_word* det = At(m, k);
  if (!IsNounDeterminer(det) && !EqAny(det, {"this", "these", "those", "another"})) return false;
  GramBlock codes = w->egram;
  std::uint32_t sem = w->sem;
  bool named = false;
  const bool nounCodes = NounCodesOfPlural(m, w, &codes, &sem, &named);
  if (!named || !SetReading(w, LowerText(w), codes, sem)) return false;
  if (nounCodes) w->etype = 'N';
  Retag(w, 'N');
  return true;
}

// The word at m.i ends a noun phrase begun by a determiner: back from it
// only adjectives, ordinals and adverbs to an article, a possessive
// determiner, a demonstrative or "another" ("his first flat", "a cheaper
// flat", "these flats"), and after it what follows a noun phrase (the end
// of the clause, a preposition, a verb).
bool EndsDeterminedNounPhrase(const SentenceMatch& m) {
  // Back to the determiner: adjectives and ordinals (which the rules may
  // have read as adverbs), and adverbs before an adjective ("a very cheap
  // flat"), but no adverb of its own ("a kind of cold hearted").
  auto adjective = [](const in_word* x) {
    return IsIn(x, "Ad") || (Is(x, 'D') && LookedUpAs(x, "Ad"));
  };
  int k = m.i - 1;
  while ((adjective(At(m, k)) || (k < m.i - 1 && Is(At(m, k), 'D') && adjective(At(m, k + 1)))) &&
         !EqAny(At(m, k), {"not", "that"}))
    --k;
  const in_word* det = At(m, k);
  if (!IsNounDeterminer(det) && !EqAny(det, {"this", "these", "those", "another"})) return false;
  // An adverb of degree right before makes it the adjective ("a more
  // cordial, more natural smile").
  if (k < m.i - 1 &&
      EqAny(At(m, m.i - 1), {"more", "most", "less", "least", "very", "so", "too", "as", "how", "rather", "quite"}))
    return false;
  const in_word* after = At(m, m.i + 1);
  if (after == nullptr || Is(after, '*')) return true;
  // The first part of a hyphenated word after it goes on with the noun
  // phrase ("a nice little colonial split-level").
  if (HyphenHead(m, m.i + 1) >= 0) return false;
  // A hyphen joins the word to the next ("a liberal-minded man"); before
  // "of" it may stand for a part of what follows ("the chief of the songs").
  if (after->text[0] == '-' || Eq(after, "of")) return false;
  // A comma or "and" before another adjective or an adverb joins adjectives
  // of one noun still to come ("a stout, well-grown girl", "the cold and
  // unfeeling behaviour").
  if ((Is(after, ',') || (after->kind == 'D' && after->text[0] == ',') || EqAny(after, {"and", "or", "but"})) &&
      IsIn(At(m, m.i + 2), "AdDE"))
    return false;
  // A preposition the rules have read as an adjective ("a flat near the
  // station") ends it too.
  if (Is(after, 'A') && HasOwnReading(after, 'P')) return true;
  return (after->kind == 'D' && std::strchr(".,;:!?", after->text[0]) != nullptr) || IsIn(after, "PBXYUxCQ,;") ||
         IsFiniteVerb(after) || (Tense(after) != 0 && Has(after, 'V'));
}

// An ordinal, which after a determiner stands for the thing it counts ("the
// second", "a third time"), not for its noun ("a second" of time).
bool IsOrdinal(const in_word* w) {
  return EqAny(w, {"second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"});
}

// The word's lemma is one of these.
bool LemmaIsAny(const in_word* w, std::initializer_list<const char*> lemmas) {
  if (w == nullptr || w->lemma == nullptr) return false;
  for (const char* v : lemmas)
    if (plat::StrICmp(w->lemma, v) == 0) return true;
  return false;
}

// A verb of knowing, saying or perceiving, which may take a clause without
// "that" whose subject is a bare noun ("knows luck counts", "says money
// talks").
bool TakesClause(const in_word* w) {
  return LemmaIsAny(w, {"know", "say", "think", "believe", "hear", "see", "feel", "find", "hope", "suppose",
                        "guess", "fear", "suspect", "doubt", "claim", "insist", "admit", "notice", "mean", "show",
                        "prove", "agree", "realize", "realise", "understand", "reckon", "bet", "wish", "expect",
                        "assume", "learn", "read", "argue", "note", "imagine", "remember", "forget", "discover",
                        "deny", "explain", "swear"});
}

// A verb of motion or of turning, after which "left" and "right" name a
// direction ("turn left", "go right", "turned left at").
bool IsVerbOfDirection(const in_word* w) {
  if (!IsIn(w, "VEZNeh") || !Has(w, 'V')) return false;
  if (Bit(w, 5, 6)) return true;
  const char* lemma = w->lemma != nullptr ? w->lemma : w->text;
  return plat::StrICmp(lemma, "turn") == 0 || plat::StrICmp(lemma, "veer") == 0 || plat::StrICmp(lemma, "swerve") == 0;
}

}  // namespace

// The noun reading that the entry of an -s form, a plural and a verb, or
// of a past or participle that is also a noun of its own, gives after its
// source: "\\watch\\[codes]watch\\", "\\leave\\[]leaf\\", "\\wind\\[codes]wound\\".
// The codes and the noun (the singular of a plural), or false when the
// entry has none.
bool NounReadingOf(const char* line, GramBlock* codes, std::uint32_t* sem, std::string* singular) {
  const char* star = std::strchr(line, '*');
  if (star == nullptr || std::strchr("zhEF", star[1]) == nullptr || star[1] == '\0') return false;
  const char* source = std::strchr(star, '\\');
  const char* end = source != nullptr ? std::strchr(source + 1, '\\') : nullptr;
  if (end == nullptr || end[1] != '[') return false;
  const char* close = std::strchr(end + 2, ']');
  const char* last = close != nullptr ? std::strchr(close + 1, '\\') : nullptr;
  if (last == nullptr || last == close + 1) return false;
  ReadEntryCodes(end + 2, 'N', codes, sem);
  singular->assign(close + 1, static_cast<std::size_t>(last - close - 1));
  return true;
}

// The noun reading that the entry of a word's -s form, a plural and a
// verb, names after the word as its source and singular ("bears*z[]...
// \\bear\\[codes]bear\\"): the codes of the noun, which the word's own entry
// leaves to the verb.  False where no -s form names one.
static bool NounReadingOfPlural(DictionarySystem* dicsys, const std::string& word, GramBlock* codes, std::uint32_t* sem) {
  if (word.size() < 2) return false;
  const std::string source = "\\" + word + "\\";
  for (const std::string& key : PluralKeys(word)) {
    if (key.empty()) continue;
    const char* line = dic_find_aside(dicsys, key.c_str());
    const char* star = dic_entry_star(line, key.c_str(), key.size());
    if (star == nullptr || star[1] != 'z' || std::strstr(star, source.c_str()) == nullptr) continue;
    std::string singular;
    return NounReadingOf(line, codes, sem, &singular) && singular == word;
  }
  return false;
}

// A plural read as a noun whose entry is also the verb with -s takes the
// noun's codes and singular, where the entry gives them apart from its
// source: "the leaves" are of leaf, not of the verb leave (departure);
// "watches" are timepieces, not the watching that the entry of watch, a
// verb first, carries.  So does a past or participle of another verb read
// as a singular noun after a determiner or an adjective: "the wound" is
// the injury, not a winding; "a red rose" the flower, not a rising.  So
// does a verb that is also a noun, whose -s form names the noun reading:
// "the bear" is the animal, "the tailor" a worker, while "bear it" keeps
// the verb's codes.
// The dictionaries' memory of their last hit is left as it was.
bool TakeNounReadingOf(SentenceMatch& m) {
  in_word* w = m.A;
  // A word the rules read as a modifier before a noun, after a determiner
  // or an adjective, is a noun modifying it where its entry is a verb that
  // is also a noun: "the bear cub", "a bear trap" (its -s form names the
  // noun reading, below).
  const bool modifier = IsIn(w, "MA") && w->number == 0 && Tense(w) == 0 && Small(w, 0) &&
                        IsIn(At(m, m.i + 1), "Nn") && Small(At(m, m.i + 1), 0) && !Ends(At(m, m.i + 1), "'s");
  if (w->type != 'N' && w->type != 'n' && !modifier) return false;
  const bool plural = !modifier && w->number == 1 && (w->prevtag == 'z' || w->prevtag == 'Z');
  if (!plural) {
    // A past read as a noun: its information names the noun written as
    // the word ("FroseVriseNrose"), which a plain noun's ("table") does not.
    if (w->number != 0 || w->tran == nullptr || std::strchr(w->tran, 'N') == nullptr || !HasOwnReading(w, 'N'))
      return false;
    // It is the noun only where a determiner or an adjective before it says
    // so ("a rose", "this rose", "his humble abode", "no wound"): the rules
    // also read the past after a subject as a noun ("Lady Middleton rose
    // to go").
    const in_word* before = At(m, m.i - 1);
    if (!IsNounDeterminer(before) && !IsSingularDeterminer(before) && !Eq(before, "no") && !Is(before, 'A') &&
        !IsPossessiveHer(m, m.i - 1))
      return false;
  } else {
    // An -s form without a determiner or an adjective before it that an
    // object follows is the verb after its subject, whatever the tag says
    // ("Mrs Smith suspects his regard", "Mr Elton treats her"); an
    // adjective written with a capital is a name ("Mr Brown bears it").
    const in_word* before = At(m, m.i - 1);
    const in_word* after = At(m, m.i + 1);
    if (!IsNounDeterminer(before) && !(Is(before, 'A') && Small(before, 0)) &&
        (IsObjectPronoun(after) || IsNounDeterminer(after) || BeginsObject(after)))
      return false;
  }
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr) return false;
  const std::string key = LowerText(w);
  const char* line = dic_find_aside(dicsys, key.c_str());
  const char* star = dic_entry_star(line, key.c_str(), key.size());
  if (star == nullptr) return false;
  GramBlock codes{};
  std::uint32_t sem = 0;
  std::string singular;
  if (modifier && star[1] != 'V' && star[1] != 'Z') return false;
  if (!plural && (star[1] == 'V' || star[1] == 'Z')) {
    // A verb that is also a noun, read as a singular noun: its -s form's
    // entry names the noun reading ("tailors*z[]...\tailor\[codes]tailor\")
    // where the base form's entry has the verb's codes only.  After "on
    // the" it names the act, which the entry's codes give ("always on the
    // watch", "on the move").
    if (Eq(At(m, m.i - 1), "the") && EqAny(At(m, m.i - 2), {"on", "upon"})) return false;
    if (!NounReadingOfPlural(dicsys, key, &codes, &sem)) return false;
    singular = key;
  } else {
    // an -s form read as a plural, a past or participle read as a singular
    if (plural != (star[1] == 'z')) return false;
    if (!NounReadingOf(line, &codes, &sem, &singular)) return false;
  }
  if (!SetReading(w, singular, codes, sem)) return false;
  if (!plural) {
    // The noun of its own, not the verb read as a noun: no tense of the
    // verb's past, and a noun's letter as the letter it came with.
    w->tense = 0;
    w->prevtag = 'N';
  }
  return true;
}

bool HyphenPartModifiesHead(const SentenceMatch& m) {
  const in_word* w = m.A;
  const int head = HyphenHead(m, m.i);
  if (head < 0) return false;
  const in_word* last = At(m, head);
  if (IsParticle(last) || Eq(last, "like")) return false;
  // A word written with a hyphen that the dictionary holds as one word
  // ("bed-room", "re-established") is read by its last part with the codes
  // of that entry (JoinedHyphenScope).
  if (JoinedEntry(m, m.i, head) != nullptr) return true;
  // An adjective keeps its own sense ("a sore-throat", "a green-house"), and
  // a word before a particle or "like" is the head ("a break-up", "lookers-on",
  // "gentleman-like").  Only a noun is the head of a compound whose earlier
  // parts are modifiers; before an adjective or a participle the first part
  // is what it says ("brain-damaged", "error-free", "five-year-old").
  if (IsIn(w, "AdD") && w->etype == 'A') return false;
  if (!IsIn(last, "NnZz") || IsParticle(last) || Eq(last, "like")) return false;
  // Two names joined ("Rolls-Royce", "Hewlett-Packard") are each a name.
  return !(Capital(w, 0) && Capital(last, 0));
}

namespace {

// After adverbs from position k on, the verb of a clause comes, finite: an
// auxiliary, a modal, a past or an -s form ("now sells", "never closed").
bool FiniteVerbAfterAdverbs(const SentenceMatch& m, int k) {
  while (IsAdverb(At(m, k))) ++k;
  const in_word* v = At(m, k);
  const bool sForm = IsIn(v, "VNZ") && Tense(v) == 0 && Ends(v, "s") && !Ends(v, "ss") && MayBeVerb(v) &&
                     Small(v, 0) && (Is(v, 'V') ? v->person == 3 : v->number == 1);
  return IsFiniteVerb(v) || sForm || (Tense(v) != 0 && Has(v, 'V'));
}

// The position of the verb that "rather" or "sooner" takes in the clause
// before the "than" at position t, where they follow a modal or "had"
// ("would rather die", "'d rather climb", "had sooner go"): the base form
// right after them, adverbs between; or -1.  Back from "than" no mark
// that ends a clause comes between.
int FirstVerbOfRather(const SentenceMatch& m, int t) {
  for (int k = t - 1; k > t - 16; --k) {
    const in_word* w = At(m, k);
    if (w == nullptr || IsIn(w, "*;:")) return -1;
    if (!EqAny(w, {"rather", "sooner"})) continue;
    const in_word* lead = At(m, k - 1);
    if (!IsModal(lead) && !Eq(lead, "had")) return -1;
    int v = k + 1;
    while (IsAdverb(At(m, v))) ++v;
    const in_word* verb = At(m, v);
    const bool base = Eq(verb, "be") || (IsIn(verb, "VZNY") && (Is(verb, 'V') || Is(verb, 'Y') || MayBeVerb(verb)));
    return base && Tense(verb) == 0 && v < t ? v : -1;
  }
  return -1;
}

// A noun-or-verb read as the verb after a possessive, adjectives between,
// where a verb, a preposition, a conjunction or the end of the clause
// follows, is the noun: "The plumber's invoice included", "her undivided
// care for", "his good wishes for" (a possessive takes a noun; no base
// form follows "'s" as "is" or "has", and no -s form a possessive).
// "Her" is the possessive after a preposition or at the start, or where an
// adjective follows it ("let her go" keeps the verb).
bool NounAfterPossessive(SentenceMatch& m) {
  in_word* w = m.A;
  if (!Is(w, 'V') || Tense(w) != 0 || !Small(w, 0) || !LookedUpAs(w, "NZnz") || !Has(w, 'N'))
    return false;
  const in_word* after = At(m, m.i + 1);
  if (!(after == nullptr || IsIn(after, "*,;:CP") || IsFiniteVerb(after) || EqAny(after, {"and", "or", "but"})))
    return false;
  int k = m.i - 1;
  while (At(m, k) != nullptr && At(m, k)->prevtag == 'A' && IsIn(At(m, k), "ANDd") && Small(At(m, k), 0)) --k;
  const in_word* owner = At(m, k);
  const bool possessive = EqAny(owner, {"my", "your", "his", "its", "our", "their"}) || IsPossessiveSlot(m, k) ||
                          (Eq(owner, "her") && (k < m.i - 1 || IsPossessiveHer(m, k)));
  if (!possessive) return false;
  Retag(w, 'N');
  return true;
}

bool SettleTag(SentenceMatch& m) {
  in_word* w = m.A;
  if (w == nullptr) return false;
  // A pronoun that is a noun too (the entry of its plural names it:
  // "mines*n[]mines\mine\", "nobodies") is the noun at the end of a noun
  // phrase begun by a determiner: "the mine", "a deep mine", "a nobody"
  // ("of mine", "is mine" keep the pronoun).
  if (w->type == 'R' && Small(w, 0) && PronounIsNoun(m)) return true;

  // Every reading below is of a noun, a noun-or-verb or a verb (a
  // participle among them), or of an -ing noun the rules read as an
  // adjective.
  const unsigned char tag = w->type;
  if (tag != 'N' && tag != 'Z' && tag != 'V' && tag != 'E' && tag != 'e' && tag != 'A' && tag != 'D') return false;
  const in_word* before = At(m, m.i - 1);
  const in_word* after = At(m, m.i + 1);

  // A word looked up as a noun (or noun-or-verb) and read as the verb right
  // after a possessive determiner is the noun where "and", "or" or the end
  // of the clause follows: "trimmed his beard and sprayed him" (a
  // possessive takes a noun, and no verb stands between it and "and").
  if (tag == 'V' && w->number == 0 && Tense(w) == 0 && Small(w, 0) && LookedUpAs(w, "NZ") &&
      (EqAny(before, {"my", "your", "his", "its", "our", "their"}) || IsPossessiveHer(m, m.i - 1)) &&
      (after == nullptr || IsIn(after, "*,;:") || EqAny(after, {"and", "or"}))) {
    Retag(w, 'N');
    return true;
  }
  if (NounAfterPossessive(m)) return true;

  // "Left" and "right" after a verb of motion or of turning name the
  // direction, as adverbs: "turn left at the church", "go right" (not the
  // past of leave).  The adverb takes no codes of the verb.
  // A noun-or-verb read as a noun is the verb only where it begins the
  // clause, a quotation or a bracket among them ("Turn left", "\"Turn left
  // at the church,\" she said": not "the turn left him").
  if ((w->text[0] == 'l' || w->text[0] == 'r') && IsIn(w, "VEAN") && EqAny(w, {"left", "right"}) &&
      IsVerbOfDirection(before) &&
      (!IsIn(before, "NZ") || At(m, m.i - 2) == nullptr || IsIn(At(m, m.i - 2), "*,;:\"("))) {
    const std::string text = Eq(w, "left") ? "left" : "right";
    if (!SetReading(w, text, GramBlock{}, 0)) return false;
    w->tense = 0;
    w->etype = 'D';
    Retag(w, 'D');
    return true;
  }

  // A word whose entry is an adjective and gives a noun written as it is
  // the noun where it ends a noun phrase after its determiner: "his first
  // flat.", "a cheaper flat in town" (before a noun it is the adjective: "a
  // flat roof").  The rules may have read it as an adverb at the end.
  // Where the rules have read it as the noun already ("their flat was"), it
  // takes the noun's codes in place of the adjective's.
  if (IsIn(w, "ADN") && w->prevtag == 'A' && w->etype == 'A' && w->number == 0 && Small(w, 0) &&
      EndsDeterminedNounPhrase(m) && HasOwnReading(w, 'N') && !IsOrdinal(w))
    return TakeOwnNounReading(m, w);
  // A word whose entry is an adjective with a verb written as it
  // ("last*A[ie]lastVlast") is that verb after a subject pronoun it agrees
  // with, right after it, where the clause ends or a preposition, a conjunction or an
  // adverb follows: "they last while they last", "we last for years" (a
  // verb after it makes it an adverb: "we last met"; at the end of the
  // clause the rules may have read it as one).  The entry's codes
  // are the adjective's (the end bit of "the last"); the verb has none of
  // its own, and its word list reads the text.
  const bool adjectiveVerb = IsIn(w, "AD") && w->etype == 'A' && w->number == 0 && Tense(w) == 0 && Small(w, 0) &&
                             (after == nullptr || IsIn(after, "*;CPDdKTOMR")) && HasOwnReading(w, 'V');
  const auto readAsVerb = [&]() {
    if (!SetReading(w, LowerText(w), GramBlock{}, 0)) return false;
    w->etype = 'V';
    Retag(w, 'V');
    return true;
  };
  if (adjectiveVerb && AfterSubjectPronoun(m, m.i - 1)) return readAsVerb();

  // So is it after a modal or an auxiliary, adverbs between ("will last",
  // "can't last", "will not long last"), or after the "to" of an
  // infinitive that follows a verb, its object pronoun or a noun ("made to
  // last", "wanted it to last", "money to spare"), where the same words
  // follow: "they will last for years" (not "will last night", "to the
  // last"; an ordinal or an adjective before "to" makes it a preposition:
  // "from first to last", "next to last").
  if (adjectiveVerb) {
    int k = m.i - 1;
    while (IsAdverb(At(m, k))) --k;
    const in_word* lead = At(m, k - 1);
    const bool infinitive = k == m.i - 1 && Eq(At(m, k), "to") &&
        (IsInfinitiveTo(m, k) || (IsIn(lead, "VEF") && !Bit(lead, 5, 6)) || IsObjectPronoun(lead) ||
         (IsIn(lead, "Nn") && Small(lead, 0) && !IsOrdinal(lead)));
    if (IsModal(At(m, k)) || infinitive) return readAsVerb();
  }

  // A word whose entry is an adverb alone, right after an article or a
  // possessive and where the noun phrase ends (a preposition, a
  // conjunction, the end of the clause), is a noun: "to build a well in
  // the village" (before an adjective or a participle it is the adverb:
  // "a well known man").  An adjective there is one used as a noun ("the
  // poor", "the last"), which the rules below read as they stand.
  if (tag == 'D' && w->prevtag == 'D' && w->etype == 'D' && Small(w, 0) && IsNounDeterminer(before) &&
      EndsNounPhraseHere(after)) {
    Retag(w, 'N');
    return true;
  }

  // No reading below is of an adverb.
  if (tag == 'D') return false;

  // A word whose entry is an adjective and a verb, with no noun written as
  // it, is the adjective between a determiner and a noun: "an open mind",
  // "the open window" (not the noun "an open", an entrance).  The noun is
  // one by its entry; the rules may have read it as a verb, but not in the
  // -s form, which may be the verb of the word as a noun ("the boss
  // walks").
  if (IsIn(w, "NZV") && Tense(w) == 0 && w->number == 0 && Small(w, 0) && IsNounDeterminer(before) &&
      IsIn(after, "NZV") && Tense(after) == 0 && !(IsIn(after, "VZ") && Ends(after, "s")) &&
      LookedUpAs(after, "NnZz") && Small(after, 0) &&
      !Ends(after, "'s") && HasOwnReading(w, 'A') && !HasOwnReading(w, 'N')) {
    Retag(w, 'A');
    // The noun after it, which the rules may have read as a verb, is the
    // head of the noun phrase ("their right place", "a faint blush").
    if (IsIn(after, "VZ")) Retag(At(m, m.i + 1), 'N');
    return true;
  }

  // A unit word that may be noun or verb between a cardinal number and a
  // noun is the noun, which measures the noun after it: "a twelve pound
  // bass", "a ten minute walk" (a unit after a number takes the singular
  // there).
  if (IsIn(w, "VZ") && w->prevtag == 'Z' && Tense(w) == 0 && w->number == 0 && Small(w, 0) &&
      IsIn(before, "IH") && IsIn(after, "NZ") && Small(after, 0)) {
    Retag(w, 'N');
    return true;
  }

  // A noun-or-verb after a cardinal numeral that follows a preposition or
  // a determiner is the noun the numeral counts: "in one place", "at two
  // points", "the three sites" ("one" takes the singular; "after one
  // reads" is a verb after the pronoun "one").  A word that is also an
  // adjective may describe the pronoun "one" ("into one close by her").
  // So is a verb whose entry has the noun written as it ("gulpVgulpNgulp":
  // "in one gulp", "at one glance"); the rules read "one" before a verb as
  // the pronoun, and the numeral is one again where the noun follows.
  const bool verbEntry = w->prevtag == 'V' && HasOwnReading(w, 'N');
  const bool numeralBefore =
      IsIn(before, "IH") || (verbEntry && Is(before, 'N') && before->prevtag == 'I' && Eq(before, "one"));
  if (IsIn(w, "VZ") && (LookedUpAs(w, "Zz") || verbEntry) &&
      Tense(w) == 0 && Small(w, 0) && numeralBefore &&
      (IsIn(At(m, m.i - 2), "P") || IsNounDeterminer(At(m, m.i - 2))) &&
      (w->number == 0 || !Eq(before, "one")) && Has(w, 'N') && !Has(w, 'A')) {
    if (!IsIn(before, "IH")) Retag(At(m, m.i - 1), 'I');
    Retag(w, 'N');
    return true;
  }

  // A sentence's first word that may be a noun is the noun before "of":
  // "Rule of law ...", "Lack of sleep ..." (a verb takes "of" right after
  // it only in a few intransitive verbs: "think of", "beware of", which
  // have no noun reading).
  if (Is(before, '*') && IsIn(w, "VZ") && Tense(w) == 0 && w->number == 0 && Has(w, 'N') && Eq(after, "of")) {
    Retag(w, 'N');
    return true;
  }

  // The word before, adverbs left out.
  int j = m.i - 1;
  // The asterisks of emphasis stand aside too ("you *can* screw").
  bool adverbBetween = false;
  // Adverbs joined by "and", "or", "but" or a comma count as one
  // ("can quickly and easily check", "slowly but surely").
  for (;; --j) {
    if (IsAdverb(At(m, j))) {
      adverbBetween = true;
    } else if (adverbBetween && JoinsAdverbs(At(m, j)) && IsAdverb(At(m, j - 1))) {
      continue;
    } else if (!IsEmphasisMark(At(m, j))) {
      break;
    }
  }
  const in_word* left = At(m, j);

  // A verb whose particle begins a phrase of its own: "went on holiday".
  if (SettleLiteralParticle(m, left)) return true;

  // Right after "to", a word that may only be a plural noun or the -s form
  // of a verb is the plural noun, and "to" its preposition: no -s form
  // follows the "to" of an infinitive ("fields left to weeds", "fed to
  // pigs").  A word whose base form is written with an "s" is left
  // ("to focus", "to bias").
  if (IsIn(w, "VZ") && j == m.i - 1 && Eq(before, "to") && MayBePluralNoun(w) && !HasOwnReading(w, 'V')) {
    Retag(At(m, j), 'P');
    w->number = 1;
    Retag(w, 'N');
    return true;
  }

  // After the "to" of an infinitive, a word whose entry has its base form
  // as a verb is that base form: "wants to cut the cake" (no past),
  // "plans to fish the lake" (no noun).  A noun read so must begin what a
  // verb takes, an object, where "to" was not read as the infinitive's
  // ("listened to water", "returned to work.").
  // (The search of the information comes last: it costs the most.)
  if (IsIn(w, "NZVE") && w->number == 0 && Small(w, 0) && !Ends(w, "ing") && IsInfinitiveTo(m, j) &&
      IsVerbBaseForm(w)) {
    const bool object = (BeginsObject(after) && !IsWhDeterminer(after)) || IsObjectPronoun(after);
    if (IsIn(w, "VE") && Tense(w) != 0) {
      w->tense = 0;
      Retag(w, 'V');
      return true;
    }
    if (IsIn(w, "NZ") && (Is(At(m, j), 'B') || object)) {
      Retag(w, 'V');
      return true;
    }
  }

  // An -ing form or a past participle after "be": "is building a house".
  if (SettleParticiple(m, j)) return true;

  // After a modal or an auxiliary of the future or the negation ("will",
  // "shall", "don't"), a word read as a noun that has a verb reading is the
  // verb: "might miss", "can finally pay".
  if (Is(w, 'N') && IsModal(left) && w->number == 0 && MayBeVerb(w)) {
    Retag(w, 'V');
    return true;
  }

  // The first word of a sentence before its object: "Store the milk"
  // (only a noun or a noun-or-verb may be one).
  if ((Is(w, 'Z') || Is(w, 'N')) && IsImperative(m)) {
    Retag(w, 'V');
    return true;
  }

  // An -s form after a singular noun with its determiner (nouns and
  // adjectives between) that a verb taking an object and a base form
  // governs is the plural noun that ends that object: "to make their
  // software packages more user-friendly", "let the car parks fill" (the
  // verb of such an object takes its base form: "made the engine work").
  // "See" and "hear" may take a clause whose verb it is ("I hear the
  // company plans to"), so those are left out, and so is a noun written as
  // such a verb ("with the help the company needs").
  const bool pluralNoun = MayBePluralNoun(w);
  if (pluralNoun && Is(before, 'N') && before->number == 0 && Small(before, 0) && !Ends(before, "'s")) {
    const int k = DeterminerOfNounBefore(m);
    const in_word* lead = At(m, k - 1);
    if (IsNounDeterminer(At(m, k)) && TakesObjectAndBaseForm(lead) && !IsIn(lead, "NZnz") &&
        !EqAny(lead, {"see", "sees", "saw", "hear", "hears", "heard"})) {
      w->number = 1;
      Retag(w, 'N');
      return true;
    }
  }

  // An -s form right after adjectives that follow a determiner is the
  // plural noun those adjectives modify: "let the small packages wait"
  // (the rules may have read the adjective as an adverb).  An adjective
  // that is a noun too may be the head a verb follows ("the red fades").
  if (pluralNoun && IsIn(before, "AD") && before->prevtag == 'A' && Small(before, 0)) {
    int k = m.i - 1;
    bool nounAdjective = false;
    while (IsIn(At(m, k), "AD") && At(m, k)->prevtag == 'A') {
      if (HasOwnReading(At(m, k), 'N')) nounAdjective = true;
      --k;
    }
    if (!nounAdjective && IsNounDeterminer(At(m, k))) {
      w->number = 1;
      Retag(w, 'N');
      return true;
    }
  }

  // An -s form that opens the sentence before "like" and a clause is the
  // verb of a subject left out: "Sounds like we took too much", "Looks like
  // it will rain" ("It sounds like").  A noun there would be a subject
  // whose verb the clause has not ("Sounds like thunder filled the room"
  // has its noun before a noun).
  if (IsIn(w, "NZ") && w->number == 1 && Tense(w) == 0 && (before == nullptr || Is(before, '*')) &&
      Ends(w, "s") && Eq(after, "like") && MayBeVerb(w)) {
    const in_word* subject = At(m, m.i + 2);
    if (IsIn(subject, "R") && EqAny(subject, {"i", "we", "you", "he", "she", "it", "they", "there", "i'm",
                                               "we're", "you're", "he's", "she's", "it's", "they're", "there's"})) {
      Retag(w, 'V');
      w->number = 0;
      w->person = 3;
      return true;
    }
  }

  // A noun-or-verb left undecided after "and" or "or", before a determiner,
  // where the first verb back in the clause is a base form, is that verb's
  // second verb before its object: "will kill the men and shoot the
  // wounded", "to wash the pan and dry the plates".  A past or an -s form
  // there takes a verb of its own form ("bought bread and milk the day
  // before": milk is no past); a phrase of time is no object.  So is it
  // after a particle that ends the clause before "and" ("after the battle
  // is over and shoot the wounded"): no noun phrase went on there.
  if (Is(w, 'Z') && w->number == 0 && Tense(w) == 0 && Small(w, 0) && EqAny(before, {"and", "or"}) &&
      IsNounDeterminer(after) && !BeginsTimeAdverbial(m, m.i + 1)) {
    if (IsParticle(At(m, m.i - 2))) {
      Retag(w, 'V');
      return true;
    }
    for (int k = m.i - 2; k > 0 && k >= m.i - 8; --k) {
      const in_word* v = At(m, k);
      if (IsIn(v, "*,;:CXYUx") || IsWhDeterminer(v)) break;
      if (!IsIn(v, "VEe")) continue;
      if (Is(v, 'V') && Tense(v) == 0 && Small(v, 0) && !Ends(v, "s") && !Ends(v, "ing")) {
        Retag(w, 'V');
        return true;
      }
      break;
    }
  }

  // An -s form right after a word whose entry is an adjective (a noun too,
  // whatever the rules read it as) that follows a determiner, where a verb
  // or a preposition governs that determiner, is the plural noun the
  // adjective modifies: "rounded up the stray lambs", "with the cold
  // winds".  A noun phrase there is an object, whose verb cannot follow
  // inside it.  A verb that may take a clause without "that" is left ("I
  // think the cold bites").
  // (The search of the information comes last: it costs the most.)
  if (IsIn(before, "NZAD") && IsNounDeterminer(At(m, m.i - 2)) && MayBePluralNoun(w) && Small(before, 0) &&
      HasOwnReading(before, 'A')) {
    int k = m.i - 3;
    while (IsAdverb(At(m, k))) --k;
    const in_word* lead = At(m, k);
    if ((IsIn(lead, "VEe") && !TakesClause(lead) && !TakesObjectAndBaseForm(lead)) || Is(lead, 'P')) {
      w->number = 1;
      Retag(w, 'N');
      return true;
    }
  }

  // An -s form after a singular noun phrase whose determiner begins the
  // clause (the sentence's start, a comma or a conjunction before it) is its
  // verb where adverbs or a comparative follow it to the end of the clause,
  // a preposition or a conjunction: "My laptop battery drains faster since
  // the update", "because the phone battery drains quickly,".  A plural
  // compound there would be a subject whose verb follows the adverbs ("the
  // tea leaves quickly turned").  Right before a preposition it is the verb
  // where no verb follows in the clause: "a white lorry trundles down the
  // hill", not "the village shops in town sell bread".
  if (IsIn(w, "NZ") && w->number == 1 && Small(w, 0) && MayBeVerb(w) && AfterSingularNounPhrase(m) &&
      LookedUpAs(before, "NnZz")) {
    const in_word* lead = At(m, DeterminerOfNounBefore(m) - 1);
    int n = m.i + 1;
    while (IsAdverb(At(m, n)) || (Is(At(m, n), 'A') && Ends(At(m, n), "er"))) ++n;
    // A noun-or-verb after the preposition may be that verb, too.
    bool noVerbAfter = Is(At(m, n), 'P');
    for (int q = n; noVerbAfter && At(m, q) != nullptr && !IsIn(At(m, q), "*,;:C"); ++q)
      if (IsFiniteVerb(At(m, q)) || Is(At(m, q), 'Z')) noVerbAfter = false;
    if ((n > m.i + 1 || noVerbAfter) && (lead == nullptr || IsIn(lead, "*,;:C")) && EndsNounPhraseHere(At(m, n))) {
      Retag(w, 'V');
      return true;
    }
  }

  // An -s form after a plural noun that ends a phrase of "of" after the
  // clause's subject, whose determiner begins the clause, is the verb where
  // a preposition follows (adverbs between) and no verb to the end of the
  // clause, or adverbs to its end: "The exhibition of Japanese prints
  // closes on Sunday" (two plurals of nouns do not follow each other in one
  // noun phrase but in a few compounds, "sports cars", whose verb then
  // follows: "the sale of sports cars rises").
  if (IsIn(w, "NZ") && w->number == 1 && Small(w, 0) && IsIn(before, "NZ") && before->number == 1 &&
      Small(before, 0) && !Ends(before, "'s") && LookedUpAs(before, "NnZz") && MayBeVerb(w)) {
    int k = m.i - 1;
    // Adjectives (the rules may have read one as an adverb) and nouns back
    // to "of".
    while ((IsIn(At(m, k), "NZA") || (At(m, k) != nullptr && At(m, k)->prevtag == 'A' && IsIn(At(m, k), "DdK"))) &&
           !Ends(At(m, k), "'s"))
      --k;
    if (Eq(At(m, k), "of") && Is(At(m, k - 1), 'N') && !Ends(At(m, k - 1), "'s")) {
      int d = k - 2;
      while (IsIn(At(m, d), "NA-")) --d;
      const in_word* lead = At(m, d - 1);
      int n = m.i + 1;
      while (IsAdverb(At(m, n))) ++n;
      const bool ends = Is(At(m, n), 'P') ? NoVerbToClauseEnd(m, n + 1) : n > m.i + 1 && EndsNounPhraseHere(At(m, n));
      if (IsNounDeterminer(At(m, d)) && (lead == nullptr || IsIn(lead, "*,;:C")) && ends) {
        Retag(w, 'V');
        return true;
      }
    }
  }

  // An -s form after a noun phrase that begins the clause, adverbs between,
  // is its verb where an article or a possessive follows, the object's
  // determiner, or a quantity ("wastes hundreds of litres", "costs two
  // pounds"): "Big business never pays a nickel", "the old man often
  // returns the book" (a plural noun does not go before another noun
  // phrase; a phrase of time may follow one: "dog biscuits every day").
  // So is it where a plural noun without its determiner follows and ends
  // the noun phrase, and no verb follows to the end of the clause: "My
  // cousin trains guide dogs for blind people" (a plural compound subject
  // has its verb after it: "the car sales figures for May are").
  int bare = -1;
  if (IsIn(w, "NZ") && LookedUpAs(w, "Zz") && w->number == 1 &&
      Small(w, 0) && !IsNounDeterminer(after)) {
    bare = PastBarePluralObject(m, m.i + 1);
    if (bare >= 0 && !NoVerbToClauseEnd(m, bare)) bare = -1;
  }
  if (IsIn(w, "NZ") && LookedUpAs(w, "Zz") && w->number == 1 &&
      Small(w, 0) && MayBeVerb(w) &&
      ((IsNounDeterminer(after) && !IsWhDeterminer(after)) || bare >= 0 || QuantityBegins(m, m.i + 1))) {
    int j = m.i - 1;
    while (IsAdverb(At(m, j))) --j;
    const in_word* noun = At(m, j);
    // The subject's noun may be left noun-or-verb ("A leaking tap wastes").
    int k = Is(noun, 'Z') ? j - 1 : j;
    while (IsIn(At(m, k), "NA-gG") || IsPossessiveSlot(m, k)) --k;
    if (IsNounDeterminer(At(m, k)) || EqAny(At(m, k), {"this", "that", "another"})) --k;
    const in_word* lead = At(m, k);
    int h = m.i + 2;
    while (IsIn(At(m, h), "AN-")) ++h;
    const in_word* head = At(m, h - 1);
    if (IsIn(noun, "NZ") && LookedUpAs(noun, "NnZz") &&
        !Ends(noun, "'s") && (lead == nullptr || IsIn(lead, "*,;:C")) && !IsTimeNoun(head) && k < j) {
      Retag(w, 'V');
      // The plural that ends the object is a noun, no verb: it gets back
      // its looked-up reading.
      if (bare >= 0 && Is(At(m, bare - 1), 'V')) Retag(At(m, bare - 1), 'Z');
      return true;
    }
  }

  // A noun-or-verb -s form after a singular noun with its determiner (nouns
  // and adjectives between), in a phrase that a preposition begins, is the
  // plural noun that ends that phrase where the clause ends or a
  // conjunction or a preposition follows: "over the tea leaves and
  // waited", "of their own minds."  A preposition that is also a
  // conjunction may begin a clause whose verb it is ("after the war ends,").
  if (Is(w, 'Z') && w->number == 1 && Small(w, 0) && Has(w, 'N') && Is(before, 'N') && before->number == 0 &&
      Small(before, 0) && !Ends(before, "'s") && EndsNounPhraseHere(after)) {
    const int k = DeterminerOfNounBefore(m);
    const in_word* lead = At(m, k - 1);
    if (IsNounDeterminer(At(m, k)) && Is(lead, 'P') &&
        !EqAny(lead, {"after", "before", "until", "till", "since", "as", "than", "once", "like", "for"})) {
      Retag(w, 'N');
      return true;
    }
  }

  // A noun-or-verb -s form right after a verb, "be" or "have" is a plural,
  // its object or predicate: "dip objects into", "brought tears to", "were
  // cares to" (a verb after a subject and a relative "what" or "who" may end
  // a clause whose verb the -s form is: "what you do matters").
  if (Is(w, 'Z') && w->number == 1 && Small(w, 0) && Has(w, 'N') && IsIn(before, "VEFXY") &&
      !Ends(before, "'s") && !IsFreeRelative(At(m, m.i - 3)) && !IsFreeRelative(At(m, m.i - 2))) {
    Retag(w, 'N');
    return true;
  }

  if (Is(w, 'Z')) {
    // After a modal: "can always support", "must not touch", "don't know".
    bool verb = IsModal(left) && w->number == 0;
    // After a subject pronoun, in the form that agrees with it: "we often
    // walk", "it counts".
    if (AfterSubjectPronoun(m, j)) verb = true;
    // After a relative pronoun, where the clause ends or an object follows:
    // "the effort that counts", "what matters most", "those who paint the
    // house".
    if (AfterRelativePronoun(m, j) && FollowsRelativeVerb(m, j, m.i + 1)) verb = true;
    if (RelativeVerbBeforePreposition(m, j)) verb = true;
    // After "do" and "not" or an adverb: "does not rain", "did not support"
    // ("do" right before a noun may take it as its object: "do damage").
    if (IsFormOfDo(left) && adverbBetween && w->number == 0) verb = true;
    // After a noun subject and an adverb, in the form that agrees with the
    // noun: "the ship also runs", "computers really love" (no adverb stands
    // between the nouns of a compound).
    if (adverbBetween && Is(left, 'N') && !Ends(left, "'s") && left->number != w->number) verb = true;
    // The -s form after a singular noun, where an object follows or the noun
    // has a determiner of a singular: "the price rises every spring", "every
    // vote counts" (a compound of two nouns takes no object and no such
    // determiner before a plural); the base form after a plural noun where
    // an object follows ("the data show a trend", "the president calls
    // you").
    if (Is(before, 'N') && !Ends(before, "'s") && before->number != w->number &&
        (BeginsObject(after) || IsObjectPronoun(after) || (w->number == 1 && IsSingularDeterminer(At(m, m.i - 2)))))
      verb = true;
    if (verb && MayBeVerb(w)) {
      Retag(w, 'V');
      return true;
    }
    // After "and" or "or", the reading of the word before it when that is a
    // noun or a verb in the same number: "wisdom and experience", "barks
    // and bites".
    const in_word* conjunct = Conjunct(m);
    if ((Is(conjunct, 'N') && Has(w, 'N')) || (Is(conjunct, 'V') && MayBeVerb(w))) {
      Retag(w, conjunct->type);
      return true;
    }
  }

  // A word read as a verb that has a noun reading is the noun after "and"
  // or "or" and a noun in the same number, where no object follows it:
  // "salt and pepper taste", "wisdom and experience only" (the noun before
  // "and" may be the object of an earlier verb: "kills people and leaves
  // buildings", "take a gun and shoot him").
  if (Is(w, 'V') && Tense(w) == 0 && Small(w, 0) && Has(w, 'N') && Is(Conjunct(m), 'N') &&
      !IsIn(after, "NTORM")) {
    Retag(w, 'N');
    return true;
  }

  // An -s form read as a plural noun is the verb after "and" or "or" that
  // joins it to a predicate of the same subject whose verb is an -s form
  // too: "the museum opens at ten and closes at six", "he teaches history
  // and coaches the team".  An object after it shows the verb (a noun
  // phrase of time is none: "sells bread and cakes every morning"); before
  // a preposition, an adverb or the end of the clause it may be a noun
  // joined to a noun before "and" ("lives with his wife and kids in
  // town"), so there the word before "and" must be none.
  if (IsIn(w, "NZ") && w->number == 1 && EqAny(before, {"and", "or"}) && MayBeVerb(w) &&
      FollowsCoordinatedVerb(m)) {
    const in_word* last = At(m, m.i - 2);
    const bool time = BeginsTimeAdverbial(m, m.i + 1);
    const bool object = (BeginsObject(after) && !IsWhDeterminer(after) && !time) || IsObjectPronoun(after);
    const bool ends = EndsShortClause(after) || Is(after, 'P') || time;
    if (object || (ends && !IsIn(last, "NZnzA"))) {
      Retag(w, 'V');
      return true;
    }
  }

  // A word read as a noun that has a verb reading is the verb after "and"
  // or "or" and a verb in the same number ("laughs and jokes"), after a
  // subject pronoun it agrees with ("we value", "she reports"), or after a
  // relative pronoun where the clause ends or an object follows ("the
  // effort that counts is", "the boys who fly kites").
  if (Is(w, 'N') && MayBeVerb(w) &&
      (Is(Conjunct(m), 'V') || AfterSubjectPronoun(m, j) ||
       (AfterRelativePronoun(m, j) && FollowsRelativeVerb(m, j, m.i + 1)) || RelativeVerbBeforePreposition(m, j))) {
    Retag(w, 'V');
    return true;
  }

  // A word read as a noun that has a verb reading is the verb before the
  // "to" of an infinitive, after a noun it agrees with: "the government
  // plans to build", "the company needs to hire", "the workers want to
  // leave" (a noun before an infinitive takes a determiner or a
  // possessive: "their plans to build", "the city's plans to").  The noun
  // is one by its entry, not an adjective the rules read as a noun ("his
  // own remarks to have been", "your various dresses to be").
  if (IsIn(w, "NZ") && Is(after, 'B') && Eq(after, "to") && MayBeVerb(w) && Is(before, 'N') &&
      LookedUpAs(before, "NnZz") && !Ends(before, "'s") && before->number != w->number) {
    Retag(w, 'V');
    return true;
  }

  // A base form after a singular noun with its determiner, before what
  // follows a noun phrase, is the last noun of a compound: "the post-war
  // decline in", "the bus stop was".  So it is before adverbs and the
  // verb of the clause, finite: "Our village shop now sells", "the bus
  // stop usually stood" (the subject's verb takes the -s form; not where
  // the noun phrase is the last of two joined by "and" or "or", whose verb
  // takes the base form: "the dog and the cat often play games").
  // The entry may be the noun itself, with the verb as its other reading
  // ("drizzle*N[]drizzleVdrizzle": "a light drizzle fell").
  const auto beforeAdverbs = [&]() {
    return IsAdverb(after) && !(Ends(w, "s") && !Ends(w, "ss")) && FiniteVerbAfterAdverbs(m, m.i + 1) &&
           !EqAny(At(m, DeterminerOfNounBefore(m) - 1), {"and", "or", "nor"});
  };
  if (IsIn(w, "VZ") && w->number == 0 && Tense(w) == 0 && Small(w, 0) && HasNounEntryOrReading(w) &&
      (FollowsNounPhrase(after) || beforeAdverbs()) && AfterSingularNounPhrase(m)) {
    Retag(w, 'N');
    return true;
  }

  // After "than", in a clause that compares two doings with "rather" or
  // "sooner" after a modal or "had" ("would rather die than reign among
  // the dead", "had rather fight than yield"), a noun-or-verb is the base
  // form of the second doing: where "than" follows the first verb right
  // after it ("would rather walk than drive."), or where an object or a
  // preposition follows it ("than stand on the stage", "than shop for
  // clothes"; "rather have tea than coffee." keeps the noun, the object
  // of "have").
  if (IsIn(w, "NZ") && w->number == 0 && Tense(w) == 0 && Small(w, 0) && Eq(before, "than") &&
      LookedUpAs(w, "NZ") && MayBeVerb(w)) {
    const int verb = FirstVerbOfRather(m, m.i - 1);
    const bool object = BeginsObject(after) || IsObjectPronoun(after) || Is(after, 'P');
    if (verb >= 0 && (verb == m.i - 2 || object)) {
      Retag(w, 'V');
      return true;
    }
  }

  // A past whose entry has a noun written as the word, after an adjective
  // and before the verb of its clause, is that noun, the head of a subject:
  // "philosophical thought has changed", "modern thought rejects", "deep
  // thought is rare" (the adjective's entry is one; the rules may have read
  // it as an adverb).
  if (Is(w, 'E') && Tense(w) != 0 && Small(w, 0) && HasOwnReading(w, 'N') && IsIn(before, "Ad") &&
      (before->prevtag == 'A' || before->prevtag == 'd') && (IsFiniteVerb(after) || (Is(after, 'Z') && after->number == 1)) &&
      w->lemma != nullptr &&
      plat::StrICmp(w->lemma, w->text) != 0) {
    char* noun = NewWordText(w->text, std::strlen(w->text));
    if (noun != nullptr) {
      ReleaseWordText(w->lemma);
      w->lemma = noun;
      w->tense = 0;
      Retag(w, 'N');
      return true;
    }
  }

  // A simple past that is no participle (its entry's letter h: "rose",
  // "bore", "spoke", "wound") whose entry has a noun written as the word,
  // where no subject comes before it (a determiner, an adjective, a
  // preposition or a word of quantity) and a noun follows, is that noun
  // modifying it: "more rose blossoms", "some rose bushes", "fresh rose
  // petals".
  // Such a past cannot be an adjective before its noun, as a participle
  // may ("the lost child").
  if (IsIn(w, "VE") && Tense(w) != 0 && Small(w, 0) && HasOwnReading(w, 'N') && Tense(after) == 0 &&
      (Is(after, 'N') || (Is(after, 'Z') && Has(after, 'N'))) &&
      (IsNounDeterminer(before) || (Is(before, 'A') && before->prevtag == 'A') || Is(before, 'P') ||
       EqAny(before, {"more", "most", "some", "any", "many", "few", "several", "no"})) &&
      EntryLetter(m, w) == 'h') {
    return TakeOwnNounReading(m, w);
  }

  // A past whose entry has a noun written as the word, right after an
  // article or a possessive and before what follows a noun phrase or
  // before a finite verb (adverbs between), is that noun: "the thought
  // scared him", "his thought was", "such a thought never crossed" (before
  // a noun it is a participle: "the thought experiment").
  if (IsIn(w, "VE") && Tense(w) != 0 && Small(w, 0) && IsNounDeterminer(before) && HasOwnReading(w, 'N')) {
    int n = m.i + 1;
    while (IsAdverb(At(m, n))) ++n;
    const in_word* verb = At(m, n);
    const bool finite = IsFiniteVerb(verb) || (Tense(verb) != 0 && Has(verb, 'V')) || (Is(verb, 'Z') && verb->number == 1);
    if (n > m.i + 1 ? finite : ((FollowsNounPhrase(after) || IsIn(after, "Ae") || finite) && !IsIn(after, "NZ#")))
      return TakeOwnNounReading(m, w);
  }

  // A noun-or-verb read as the verb right after a word of quantity that
  // goes before a noun ("most", "some", "several"), where a noun follows,
  // is a noun modifying it: "Most rock journalism", "some paint brushes"
  // (a verb after "most" takes no noun right after it; a word that is an
  // adjective too is that adjective there: "any stray letter").
  if (Is(w, 'V') && Tense(w) == 0 && LookedUpAs(w, "Zz") && Small(w, 0) &&
      Is(after, 'N') && Small(after, 0) && !Ends(after, "'s") &&
      EqAny(before, {"more", "most", "some", "any", "many", "few", "several"}) && !Has(w, 'A')) {
    Retag(w, 'N');
    return true;
  }

  // A noun-or-verb -s form read as the verb right after a singular noun
  // without a determiner that follows a verb is the plural that ends that
  // verb's object, where a preposition, a conjunction or the end of the
  // clause follows: "restores vintage motorbikes in his garage" (the noun
  // before it modifies it).  A verb that takes a clause may have the noun
  // as the clause's subject ("knows luck counts in poker").  After an
  // infinitive the object may end a subject whose verb follows ("the next
  // person to mention spaghetti stacks is"), which the generator would make
  // agree with the plural: that is left.
  if (Is(w, 'V') && Tense(w) == 0 && w->number == 1 && LookedUpAs(w, "Zz") &&
      Small(w, 0) && Is(before, 'N') && before->number == 0 && Small(before, 0) && !Ends(before, "'s") &&
      LookedUpAs(before, "Nn") && Is(At(m, m.i - 2), 'V') &&
      Small(At(m, m.i - 2), 0) && EndsNounPhraseHere(after) && Has(w, 'N') && !Eq(At(m, m.i - 3), "to") &&
      !TakesClause(At(m, m.i - 2))) {
    Retag(w, 'N');
    return true;
  }

  // A noun-or-verb read as the base form right after a singular noun
  // without a determiner that follows a verb or a preposition is the noun
  // that noun modifies, where a preposition, a conjunction or the end of
  // the clause follows: "stole copper cable from the railway", "with
  // cotton thread." (a singular noun takes the -s form of a present verb).
  // A verb that takes an object and then a base form has the noun as that
  // object ("let water flow into", "made Dad laugh", "felt sand shift
  // under"), as may a verb asking for what is to be done ("insisted payment
  // go to").  A conjunction the rules read as a preposition does not count
  // ("hearing her father and mother remark on"), nor a preposition that
  // begins the clause, whose phrase may go before an imperative ("After
  // dinner walk to the park").
  if (IsIn(w, "VZ") && Tense(w) == 0 && w->number == 0 && LookedUpAs(w, "Zz") && Small(w, 0) &&
      Is(before, 'N') && before->number == 0 && Small(before, 0) && !Ends(before, "'s") &&
      LookedUpAs(before, "NnZz") && EndsNounPhraseHere(after) && Has(w, 'N')) {
    const in_word* lead = At(m, m.i - 2);
    const in_word* start = At(m, m.i - 3);
    if (IsIn(lead, "VEP") && Small(lead, 0) && !EqAny(lead, {"and", "or", "but", "nor"}) &&
        (!Is(lead, 'P') || (start != nullptr && !IsIn(start, "*,;:"))) && !TakesObjectAndBaseForm(lead) &&
        !LemmaIsAny(lead, {"feel", "notice", "bid", "insist", "demand", "suggest", "ask", "require", "recommend"})) {
      Retag(w, 'N');
      return true;
    }
  }

  // A verb right after an article or a possessive is the noun: "a shop
  // assistant", "the decline"; so is one right after "no", which goes
  // before a noun alone ("had no wish", "has no lock", "no share in it").
  if (Is(w, 'V') && Tense(w) == 0 && (IsNounDeterminer(before) || Eq(before, "no")) && Has(w, 'N')) {
    Retag(w, 'N');
    return true;
  }
  return false;
}

// The codes of the word's own entry where it is a noun or a noun-or-verb
// ("beard*N[i]beardVbeard"); for a plural looked up through its form
// entry ("dogs*z[]...\dog\"), those of its lemma's entry ("dog*N[...]"),
// which the lookup gave it.  False where the dictionaries hold no such
// entry.  The dictionaries' memory of their last hit is left as it was.
bool OwnNounEntryCodes(SentenceMatch& m, const in_word* w, GramBlock* codes, std::uint32_t* sem) {
  DictionarySystem* dicsys = m.parser != nullptr ? m.parser->dicsys : nullptr;
  if (dicsys == nullptr) return false;
  std::string key = LowerText(w);
  const char* line = dic_find_aside(dicsys, key.c_str());
  const char* star = dic_entry_star(line, key.c_str(), key.size());
  if (star != nullptr && (star[1] == 'n' || star[1] == 'z') && w->lemma != nullptr) {
    key.clear();
    for (const char* c = w->lemma; *c != '\0'; ++c) key.push_back(LowerByte(*c));
    line = dic_find_aside(dicsys, key.c_str());
    star = dic_entry_star(line, key.c_str(), key.size());
  }
  if (star == nullptr || (star[1] != 'N' && star[1] != 'Z') || star[2] != '[') return false;
  ReadEntryCodes(star + 3, static_cast<unsigned char>(star[1]), codes, sem);
  return true;
}

}  // namespace

// A word the rules read as a verb and its neighbours settle as the noun
// of its entry keeps only the codes that entry gives: while it was read as
// the verb, the word lists of the passes may have given it codes of the
// verb's sense ("beard" the verb, to confront: movement), which the noun
// ("trimmed his beard and") has not.  A code the passes took away stays
// away.
bool SettleWordReading(SentenceMatch& m) {
  in_word* w = m.A;
  const bool verb = IsIn(w, "VEe");
  if (!SettleTag(m)) return false;
  if (verb && IsIn(w, "Nn") && LookedUpAs(w, "NZ")) {
    GramBlock codes{};
    std::uint32_t sem = 0;
    if (OwnNounEntryCodes(m, w, &codes, &sem)) {
      for (int k = 0; k < 11; ++k) w->egram.w[k] &= codes.w[k];
      w->sem &= sem;
    }
  }
  return true;
}

void ContractedIsScope::Read(const SentenceMatch& m) {
  in_word* w = m.A;
  if (w->kind != 'W' || !Ends(w, "'s")) return;
  const in_word* s = At(m, m.i + 1);
  if (!Is(s, 'X') || s->text[0] != '\0' || s->tran == nullptr || std::strcmp(s->tran, "'s") != 0) return;
  // An article, past adverbs, begins a noun phrase of its own: the "'s"
  // before it is "is" ("the world's a stage"), where a possessive would
  // govern the noun phrase ("the man's hat", "the lady's in the house").
  int k = m.i + 2;
  while (IsAdverb(At(m, k))) ++k;
  if (!Is(At(m, k), 'T')) return;
  w_ = w;
  number_ = w->number;
  tense_ = w->tense;
  w->number = 0;
  w->tense = 0;
  len_ = w->len;
  w->len = static_cast<short>(w->len - 2);
  w->text[w->len] = '\0';
}

void ContractedIsScope::PutBack() {
  w_->number = number_;
  w_->tense = tense_;
  w_->text[w_->len] = '\'';
  w_->len = len_;
}

void IngFormScope::Read(in_word* w) {
  // The -ing form of a verb as the passes read it: tagged so, its lemma the
  // verb, not an entry of its own in -ing ("building", "morning").
  if (w->kind != 'W' || w->lemma == nullptr) return;
  if (std::strlen(w->text) < 5 || plat::StrICmp(w->text + std::strlen(w->text) - 3, "ing") != 0) return;
  if (plat::StrICmp(w->lemma, w->text) == 0) return;
  const bool unsettled = w->ingmark != 1 && (w->number == 1 || w->person == 1);
  const bool progressive = w->ingmark == 1 && w->number == 0 && w->person == 3;
  if (unsettled || progressive) return;
  w_ = w;
  number_ = w->number;
  person_ = w->person;
  if (w->ingmark == 1) {
    w->number = 0;
    w->person = 3;
  } else {
    w->person = 1;
  }
}

void IngFormScope::PutBack() {
  w_->number = number_;
  w_->person = person_;
}

void AdjectiveReadingScope::Read(in_word* w) {
  if (w->kind != 'W') return;
  if (!HasOwnReading(w, 'A') || HasOwnReading(w, 'N')) return;
  Retype(w, 'e');
}

void JoinedHyphenScope::Join(const SentenceMatch& m) {
  in_word* w = m.A;
  int first = PrevHyphenPart(m, m.i);
  if (first < 0 || IsParticle(w) || Eq(w, "like")) return;
  for (int k = PrevHyphenPart(m, first); k >= 0; k = PrevHyphenPart(m, first)) first = k;
  const char* star = JoinedEntry(m, first, m.i);
  if (star == nullptr) return;
  w_ = w;
  egram_ = w->egram;
  sem_ = w->sem;
  GramBlock codes{};
  std::uint32_t sem = 0;
  ReadEntryCodes(star + 3, static_cast<unsigned char>(star[1]), &codes, &sem);
  w->egram = codes;
  w->sem = sem;
}

void JoinedHyphenScope::PutBack() {
  w_->egram = egram_;
  w_->sem = sem_;
}

void NounEntryScope::Read(in_word* w) {
  if (w->kind != 'W') return;
  if (w->tran == nullptr || w->tran[0] == '\0' || Has(w, 'V')) return;
  Retype(w, 'N');
}

bool GoingBeforeVerb(const SentenceMatch& m) {
  const in_word* w = m.A;
  if (w == nullptr || w->kind != 'W' || !IsIn(w, "gGN") || !Eq(w, "going") || !Has(w, 'V')) return false;
  if (w->tran == nullptr || std::strncmp(w->tran, "Vgo", 3) != 0) return false;
  // The rules tag "to" before a verb's base form as the sign of the
  // infinitive, one before a noun phrase as the preposition.
  const in_word* to = At(m, m.i + 1);
  if (!Is(to, 'B') || !Eq(to, "to")) return false;
  const in_word* verb = At(m, m.i + 2);
  // A verb in the base form ("going to read", not "the pleasures she was
  // going to were worth").
  return verb != nullptr && verb->kind == 'W' &&
         ((IsIn(verb, "VZ") && (Tense(verb) == 0 || IsVerbBaseForm(verb))) || EqAny(verb, {"be", "have", "do"}));
}

void UnknownWordScope::Read(const SentenceMatch& m) {
  // A word at status 1 has no information; a capital begins a name, which
  // has lines of its own.
  in_word* w = m.A;
  if (w->kind != 'W' || (w->tran != nullptr && w->tran[0] != '\0')) return;
  if (w->type == '?' || w->type == '#' || !Small(w, 0) || !std::isalpha(static_cast<unsigned char>(w->text[0]))) return;
  if (w->lemma == nullptr || plat::StrICmp(w->lemma, w->text) != 0) return;
  // A known word with a clitic ("gentlemen's", "who'd") and a part of a
  // hyphenated word ("good-hearted") are not unknown words.
  if (Ends(w, "'s") || Ends(w, "'d") || PrevHyphenPart(m, m.i) >= 0 || NextHyphenPart(m, m.i) >= 0) return;
  Retype(w, '?');
}

namespace {

// A subject pronoun: it stands alone as the person.
bool IsSubjectPronoun(const in_word* w) {
  return w != nullptr && w->kind == 'W' && EqAny(w, {"he", "she", "i", "we", "they"});
}

// A word the source writes with a capital inside the sentence: a name or a
// title before it ("Elinor", "Mrs. Jennings"; the tag rules tag such words
// in many ways).
bool IsCapitalisedWord(const in_word* w) {
  return w != nullptr && w->kind == 'W' && !IsSubjectPronoun(w) && SourceFirstIsCapital(w);
}

// The position after the person that begins at j (j when none does): a
// subject pronoun, or a run of capitalised words.
int AfterPersonRun(const SentenceMatch& m, int j) {
  if (IsSubjectPronoun(At(m, j))) return j + 1;
  while (IsCapitalisedWord(At(m, j))) ++j;
  return j;
}

// A punctuation record written as the mark (the rules retag such records,
// so their text tells them apart).
bool IsMark(const in_word* w, const char* mark) {
  return w != nullptr && w->kind == 'D' && std::strncmp(w->text, mark, sizeof w->text) == 0;
}

// A record that ends a clause: punctuation, the sentence's mark, or none.
bool EndsClause(const in_word* w) { return w == nullptr || w->kind == 'D'; }

}  // namespace

void InvertedSubjectScope::Read(const SentenceMatch& m) {
  in_word* verb = m.A;
  const in_word* before = At(m, m.i - 1);
  if (!Has(verb, 'V')) return;
  const int end = AfterPersonRun(m, m.i + 1);
  if (end == m.i + 1) return;
  const in_word* quoted = At(m, m.i - 2);
  // '"...," said Elinor' (also "?", "!" or a dash before the quotation
  // mark): the quotation is what is said, the person who follows says it.
  const bool attribution = IsMark(before, "\"") && (IsMark(quoted, ",") || IsMark(quoted, "?") ||
                                                     IsMark(quoted, "!") || IsMark(quoted, "-") || IsMark(quoted, "--"));
  // "..., said Elinor." with no quotation marks: a past verb of saying
  // begins its clause and the person ends it (any other verb after a
  // comma may share the subject of the clause before: "he came in,
  // greeted Elinor.").
  const bool closing = (IsMark(before, ",") || IsMark(before, ";")) && Bit(verb, 1, 11) && Tense(verb) == 1 &&
                       EndsClause(At(m, end));
  if (!attribution && !closing) return;
  w_ = verb;
  next_ = verb->next;
  // The verb is read as ending its clause: it governs nothing that
  // follows ("said Elinor to her sister" is "said", no "talked to").
  verb->next = nullptr;
}

bool AuxiliaryBeforeSubject(const SentenceMatch& m) {
  const in_word* w = m.A;
  // The tag rules tag the auxiliary in many ways ("does" x, "Did" V).
  if (w == nullptr || w->kind != 'W' || !EqAny(w, {"do", "does", "did"})) return false;
  // First in the question or its clause ("and did", "but does"), or after
  // its question word ("what did", "of whom does").
  const in_word* before = At(m, m.i - 1);
  if (!(EndsClause(before) || Is(before, 'Q') ||
        EqAny(before, {"what", "why", "how", "where", "when", "who", "whom", "whose", "which", "and", "but", "or"})))
    return false;
  const int end = AfterPersonRun(m, m.i + 1);
  if (end == m.i + 1) return false;
  // The verb the auxiliary goes with, adverbs between ("did Elinor really
  // think").
  int j = end;
  while (IsAdverb(At(m, j))) ++j;
  const in_word* main = At(m, j);
  // The rules may tag it a noun ("did Mrs. Ferrars look well?").
  return main != nullptr && main->kind == 'W' && Small(main, 0) && (IsIn(main, "VZ") || Has(main, 'V')) &&
         Tense(main) != 1;
}
