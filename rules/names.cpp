// Names in the sentence when their concepts are chosen (see names.h).
#include "rules/names.h"

#include <cstring>

#include "rules/editkit.h"

using namespace editkit;

namespace {

// A word record written with a capital and then a small letter, as a name
// is ("Baker", not "UK" or "baker").
bool WrittenAsName(const in_word* w) {
  return w != nullptr && w->kind == 'W' && Small(w, 1) && SourceFirstIsCapital(w);
}

// The capital of the word at position i is the sentence's: the word is the
// first, or follows a full stop, a colon, a quote, a bracket or a dash.
bool CapitalIsDue(const SentenceMatch& m, int i) {
  const in_word* b = At(m, i - 1);
  if (b == nullptr || Is(b, '*')) return true;
  if (b->kind == 'W') return false;
  return b->text[0] != '\0' && std::strchr(".!?:;\"'([-", b->text[0]) != nullptr;
}

bool Possessive(const in_word* w) { return Ends(w, "'s") || Ends(w, "s'"); }

bool Unknown(const in_word* w) { return w->tran == nullptr || w->tran[0] == '\0'; }

// A short word whose full stop the sentence took for its end, as an
// abbreviation's ("Journal, Vol. 12", "Vol. II").
bool AbbreviationAtEnd(const SentenceMatch& m, int i) {
  const in_word* next = At(m, i + 1);
  return std::strlen(At(m, i)->text) <= 3 && m.parser->endch == '.' && (next == nullptr || Is(next, '*'));
}

// The word at i is a possessive: it ends in "'s", or its ending was split
// off into the empty word after it ("Blore's") or into an apostrophe after
// an s ("Slous'").
bool PossessiveAt(const SentenceMatch& m, int i) {
  const in_word* w = At(m, i);
  const in_word* n = At(m, i + 1);
  if (Possessive(w)) return true;
  if (n == nullptr) return false;
  if (n->text[0] == '\0') return n->tran != nullptr && std::strcmp(n->tran, "'s") == 0;
  return n->kind != 'W' && n->text[0] == '\'' && n->text[1] == '\0' && Ends(w, "s");
}

// A word the dictionary lacks that the lookup made a noun by its capital
// (a capital and then a small letter) and that the sentence writes with a
// capital it does not call for, or that is a possessive wherever it stands
// ("Blore's Razor:", "Slous' Contention:" at the head of a sentence).
bool UnknownNameInSentence(const SentenceMatch& m, int i) {
  const in_word* w = At(m, i);
  return w != nullptr && Unknown(w) && IsIn(w, "NAZV") && w->etype == 'N' && WrittenAsName(w) &&
         (!CapitalIsDue(m, i) || PossessiveAt(m, i)) && !AbbreviationAtEnd(m, i);
}

// A name by its entry: the name code.  (A capitalised word the dictionary
// lacks is as often a firm's or a product's part as a surname.)
bool NameByEntry(const in_word* w) { return WrittenAsName(w) && Bit(w, 4, 10); }

// An entry of a noun whose text stands behind T as a name's does: a title
// ("Mr", "Miss", "St.") or an abbreviation ("No.").
bool TitleEntry(const in_word* w) {
  return w != nullptr && w->etype == 'N' && w->tran != nullptr && w->tran[0] == 'T' && !Bit(w, 4, 10);
}

// A title before a name: an entry of a noun whose text stands behind T as
// a name's does ("Mr", "Miss", "Colonel"), or a military rank written with
// a capital right before the word that no determiner, adjective or number
// goes before ("Admiral Croft", "Captain Wentworth"; not "the Captain").
// Other persons' nouns written with a capital begin the titles of things as
// often ("Subversive Literature", "Boy Wonder").  A name that is a person
// ("Smith") is no title, nor is one that follows the name ("Esq.").
bool IsTitle(const SentenceMatch& m, int j, bool adjacent) {
  const in_word* w = At(m, j);
  if (w == nullptr || w->kind != 'W' || Possessive(w) || Bit(w, 4, 10) || EqAny(w, {"esq.", "esq"}))
    return false;
  if (!Bit(w, 1, 10)) return false;
  if (TitleEntry(w)) return true;
  return adjacent && Is(w, 'N') && Bit(w, 5, 28) && SourceFirstIsCapital(w) && !IsIn(At(m, j - 1), "TOAI");
}

// A name of a place (a building, a road, a region, a mountain, a river) or
// of a time: the word before it is part of the place's name ("North
// America", "Ash Wednesday"), no given name.
bool IsPlaceOrTimeNoun(const in_word* w) {
  return Bit(w, 4, 11) || Bit(w, 5, 16) || Bit(w, 3, 19) || Bit(w, 4, 6) || Bit(w, 1, 20) || Bit(w, 3, 28);
}

// The entry's common word is one that is hardly ever met, beside a name
// spelled alike ("Fanny", "Cole", "Murphy"): the dictionary's code j.
bool NameOverRareWord(const in_word* w) { return Bit(w, 6, 0); }

// The bits a name keeps of its entry: masculine, feminine, singular and
// plural ("Jones is").
constexpr int kKept[][2] = {{1, 0}, {1, 1}, {1, 6}, {1, 7}, {8, 31}};

// Any bit of the entry but the name code, the person and those kept: the
// entry joins a name with a common word.
bool HasCommonCodes(const in_word* w) {
  GramBlock g = w->egram;
  for (const auto& k : kKept) GramClear(g, k[0], k[1]);
  GramClear(g, 4, 10);
  GramClear(g, 1, 10);
  GramClear(g, 6, 0);
  for (std::uint32_t v : g.w)
    if (v != 0) return true;
  return false;
}

// The entry has a noun: its information begins with the noun's text (no
// type letter before it), a name's T, or holds an N.
bool NounReading(const in_word* w) {
  if (w->tran == nullptr || w->tran[0] == '\0') return false;
  const char c = w->tran[0];
  return c < 'A' || c > 'Z' || c == 'T' || Has(w, 'N');
}

// A common noun right after a person's given name is the surname
// ("Donna Reed", "Elizabeth Bennet", "George Bush"), where the name before
// is a person's by its entry and nothing else (not "Ford Motor", "Saxon
// Violence"), neither word is a place's or a time's ("Harley Street",
// "Mansfield Park"), the word is no title and has a noun reading (a verb
// alone is the verb: "Jane Russell Shake Her Tambourines") or is one the
// dictionary lacks ("Edward Ferrars").
bool SurnameAfter(const in_word* given, const in_word* w) {
  return Bit(given, 1, 10) && !HasCommonCodes(given) && !IsPlaceOrTimeNoun(given) && !IsPlaceOrTimeNoun(w) &&
         !TitleEntry(w) && (NounReading(w) || Unknown(w));
}

// The words around the word at i say it is a name; *person when they say
// it is a person's.  A run of capitalised words is followed back to a
// title ("Dr Fanny Price"), and one word on to a name ("Bill Gates").
bool NamedByNeighbours(const SentenceMatch& m, int i, bool* person) {
  for (int j = i - 1;; --j) {
    const in_word* b = At(m, j);
    if (IsTitle(m, j, j == i - 1)) {
      *person = true;
      return true;
    }
    if (!WrittenAsName(b) || Possessive(b)) break;
    // After a name alone the word is as often the thing the name is of
    // ("Nobel Prize", "Harvard Journal", "Saxon Violence") as a surname;
    // right after a person's given name it is the surname ("Donna Reed").
    if (NameByEntry(b)) {
      if (j == i - 1 && SurnameAfter(b, At(m, i))) {
        *person = true;
        return true;
      }
      break;
    }
    if (CapitalIsDue(m, j)) break;
  }
  // An adjective before a name is a title or describes the person
  // ("General Tilney", "the Good Samaritan"): it is a given name only
  // before a person's name, where no determiner or adjective goes before it
  // and its entry has no noun reading, which a title has ("Frank
  // Churchill", "Woody Allen"; not "General Hughes", "the White House").
  const in_word* w = At(m, i);
  const in_word* a = At(m, i + 1);
  const bool givenAdjective = Is(w, 'A') && Bit(a, 1, 10) && !IsIn(At(m, i - 1), "TOAI") && !Has(w, 'N');
  if (NameByEntry(a) && !IsPlaceOrTimeNoun(a) && !Possessive(w) && (!Is(w, 'A') || givenAdjective)) {
    *person = Bit(a, 1, 10);
    return true;
  }
  // Right after a participle of naming the word is the name given ("a
  // lawyer named Strange", "a village called Hope"): a common word written
  // with a capital the sentence does not call for.  A name by its entry
  // ("called America") is read as it is.
  if (EqAny(At(m, i - 1), {"named", "called", "nicknamed", "dubbed"}) && Small(At(m, i - 1), 0) &&
      !Bit(w, 4, 10))
    return true;
  return false;
}

// A word written as a name right after a title, of an open class (a
// noun, an adjective, a verb's form or an adverb), that is no title itself
// ("Mr. Long", "Mrs. Suckling", "Miss Grey").
bool SurnameByTitle(const SentenceMatch& m, int i) {
  const in_word* w = At(m, i);
  return WrittenAsName(w) && IsIn(w, "NAZVEGghDd") && !TitleEntry(w) && IsTitle(m, i - 1, true);
}

// A roman numeral ("XIV" of "CHAPTER XIV").
bool Roman(const in_word* w) {
  for (const char* c = w->text; *c != '\0'; ++c)
    if (std::strchr("IVXLCDM", *c) == nullptr) return false;
  return true;
}

// A word of two letters or more written in capitals (the lookup may have
// lowered its first letter: "cHAPTER").
bool InCapitals(const in_word* w) {
  return w != nullptr && w->kind == 'W' && SourceFirstIsCapital(w) && Capital(w, 1);
}

// Initials written in capitals inside a sentence written in small letters
// ("works for IBM", "over UUCP"): the name of a firm, a system, a language
// or an agency.  Not the sentence's first word (a heading's label, "QOTD:"),
// nor a word beside another in capitals (a heading, a shouted phrase), nor
// a roman numeral.
bool Acronym(const SentenceMatch& m, int i) {
  const in_word* b = At(m, i - 1);
  return UnknownInCapitals(At(m, i)) && !Roman(At(m, i)) && b != nullptr && !Is(b, '*') && !InCapitals(b) &&
         !InCapitals(At(m, i + 1));
}

}  // namespace

bool UnknownInCapitals(const in_word* w) {
  if (w == nullptr || w->kind != 'W' || !Unknown(w)) return false;
  if (!SourceFirstIsCapital(w)) return false;
  int n = 1;
  for (const char* c = w->text + 1; *c != '\0'; ++c, ++n)
    if (*c < 'A' || *c > 'Z') return false;
  return n >= 2 && n <= 6;
}

void NameReadingScope::Read(SentenceMatch& m, bool addressed, bool grouped) {
  in_word* w = m.A;
  // A name is never a verb or an adjective: a name and nothing else that
  // the rules tagged so ("Mr Martin came" read as a verb before a noun)
  // is read as the noun of its entry.
  if (IsIn(w, "AZVEGgh") && w->etype == 'N' && NameByEntry(w) && !HasCommonCodes(w) &&
      w->tran != nullptr && w->tran[0] == 'T' && w->number == 0) {
    Keep(w);
    w->type = 'N';
    if (!Bit(w, 1, 10) && IsTitle(m, m.i - 1, true)) SetBit(w, 1, 10);  // "Mr Elton sat"
    return;
  }
  // A word written in small letters is no name: an entry that joins a name
  // with a common word ("lord", "earth", "john") is read as the common word,
  // and one that is a name alone ("un" of "un- employment" beside the UN,
  // "moon" beside the Moon) names nothing.
  if (w != nullptr && Bit(w, 4, 10) && w->kind == 'W' && !SourceFirstIsCapital(w)) {
    Keep(w);
    ClearBit(w, 4, 10);
    // The common word beside a name of code j is never a person: the
    // entry's person is the name's ("the villa", "a landau").
    if (NameOverRareWord(w)) ClearBit(w, 1, 10);
    return;
  }
  // A word the dictionary lacks is a surname right after a title ("Mrs
  // Dashwood", "Miss Morland"), and a name where the lookup read its
  // capital as one (a noun) and the sentence does not call for it ("We met
  // Connellan", "Blore's shop") or it is a possessive ("Blore's Razor:"):
  // whose, a person's, a place's or a firm's, only its neighbours tell.  A
  // title is read as ever.  A capital the sentence calls for leaves the
  // entry as it is, but for a name of code j, whose common word is hardly
  // ever met ("Fanny was").
  const bool unknownName = UnknownNameInSentence(m, m.i);
  // Right after a title a word written as a name is the surname whatever
  // the rules tagged it ("Mrs. Long" an adverb, "Mr. Suckling" a
  // participle, "Mr Collier" read as a comparative).  Initials in capitals
  // the dictionary lacks are a name, no person's by themselves ("IBM").
  const bool acronym = Acronym(m, m.i);
  if (!IsIn(w, "NAZV") && !SurnameByTitle(m, m.i) && !acronym) return;
  if ((!WrittenAsName(w) && !acronym) || (Unknown(w) && !IsTitle(m, m.i - 1, true) && !unknownName && !acronym) ||
      TitleEntry(w) || (CapitalIsDue(m, m.i) && !grouped && !NameOverRareWord(w) && !unknownName && !acronym))
    return;
  // A person's noun before a name is its title ("Captain Wentworth"); in a
  // group of names a name's entry is none ("Dick Musgrove").
  if (Is(w, 'N') && Bit(w, 1, 10) && !Possessive(w) && WrittenAsName(At(m, m.i + 1)) && !(grouped && Bit(w, 4, 10)))
    return;
  const bool possessive = Possessive(w);
  // A plural after a title is a surname in -s ("Mr Gates", "Mrs Banks"),
  // read as one person; "Messrs." is a title of more than one.
  const in_word* title = At(m, m.i - 1);
  // So is a plural right after a person's given name ("Steve Jobs"), which
  // would otherwise be read as the common noun's plural (jobs, work).
  const bool surname = w->number != 0 && !possessive &&
                       ((IsTitle(m, m.i - 1, true) && !Bit(title, 1, 7)) ||
                        (NameByEntry(title) && !CapitalIsDue(m, m.i) && SurnameAfter(title, w)));
  // A name whose common word is hardly ever met is the name, also in the
  // plural ("the Coles"), but not inside a run of capitalised words that is
  // no name, as a title's ("the Holy Grail", "Came Out Hamburger").
  const in_word* before = At(m, m.i - 1);
  const bool inTitle = WrittenAsName(before) && !CapitalIsDue(m, m.i - 1) && !NameByEntry(before) &&
                       !Bit(before, 1, 10);
  const bool rare = NameOverRareWord(w) && !inTitle;
  // A word the dictionary lacks that a rule read as a plural is a name as
  // it stands ("the Dranfields", "Sun Microsystems").
  if (w->number != 0 && !possessive && !surname && !rare && !unknownName && !acronym) return;
  const bool common = HasCommonCodes(w);
  const bool name = Bit(w, 4, 10);
  if (name && !common) {
    // A name already; right after a person's title it is the person
    // ("Mr. Elton", "Mrs. Pierson"), as a word the dictionary lacks is there,
    // though its entry knows it only as a name (so also where the rules
    // tagged it a verb, above).
    if (!Bit(w, 1, 10) && IsTitle(m, m.i - 1, true)) {
      Keep(w);
      SetBit(w, 1, 10);
    }
    return;
  }
  bool person = addressed || (name && Bit(w, 1, 10));
  bool named = NamedByNeighbours(m, m.i, &person) || addressed || grouped;
  // A possessive of a thing without a determiner or an adjective before
  // it is a company's ("Apple's profits"), no common noun's.  A person's
  // noun keeps its sense ("Mamma's", "Grandmother's").
  if (!named && possessive && !Bit(w, 1, 10) && !IsIn(At(m, m.i - 1), "TOAI")) named = true;
  if (!named && (rare || unknownName || acronym)) named = true;
  if (!named) return;

  Keep(w);
  GramBlock g{};
  for (const auto& k : kKept)
    if (GramBit(w->egram, k[0], k[1])) GramSet(g, k[0], k[1]);
  GramSet(g, 4, 10);
  if (person) GramSet(g, 1, 10);
  if (surname) {
    GramSet(g, 8, 31);  // singular though it ends in -s, as "Jones"
    GramSet(g, 1, 6);
    GramClear(g, 1, 7);
    w->number = 0;
  }
  w->egram = g;
  w->type = 'N';
  // A name's information is its text behind T, as the dictionary writes it.
  info_.assign(1, 'T');
  for (const char* c = w->text; *c != '\0' && !(c[0] == '\'' && possessive); ++c)
    info_ += static_cast<char>(tooemlower(static_cast<unsigned char>(*c)));
  w->tran = info_.data();
}

void NameReadingScope::Keep(in_word* w) {
  w_ = w;
  number_ = w->number;
  egram_ = w->egram;
  tran_ = w->tran;
  type_ = w->type;
}

void NameReadingScope::PutBack() {
  w_->egram = egram_;
  w_->tran = tran_;
  w_->type = type_;
  w_->number = number_;
}
