// Names in the sentence when their concepts are chosen.  The dictionary has
// one entry a spelling, so a surname or a firm spelled like a common word
// ("Mr Baker", "Miss Bennet", "Apple's sales") is looked up as the common
// word, and an entry that joins a name with a common word ("Cole", a name
// and cabbage) is both wherever it stands.  A word written with a capital
// that the sentence does not call for (not first in the sentence, nor after
// a colon, a quote, a bracket or a dash) is read as a name where the words
// around it say so:
//   - after a title ("Mr", "Miss", "Colonel", "Admiral"), also with a
//     capitalised word between ("Dr Fanny Price"): a person's name, and a
//     plural right after one a surname in -s ("Mr Gates");
//   - before a name ("Bill Gates", "Fanny Dashwood"): a given name; an
//     adjective only before a person's name, with no determiner or
//     adjective before it and no noun reading, which a title has ("Frank
//     Churchill", not "General Hughes", "the Good Samaritan");
//   - between commas as the one addressed ("Rise, John Smith, and go"):
//     a person's name;
//   - a possessive of a thing that no determiner or adjective goes before
//     ("Apple's profits", unlike "the Church's");
//   - an entry whose common word is hardly ever met beside a name spelled
//     alike (code j: "Fanny", "Cole", "the Coles"), also first in the
//     sentence, unless the word is in a run of capitalised words that is
//     no name ("the Holy Grail");
//   - a word the dictionary lacks that the lookup made a noun by its
//     capital ("We met Connellan", "Blore's shop", "the Dranfields"),
//     also first in the sentence as a possessive ("Blore's Razor:"): a
//     name, a person's only where the words around say so, but not a
//     short word whose full stop ended the sentence ("Vol.").
// A word written in small letters is no name ("un", "moon"), and the
// common word of code j no person ("the villa").
// A name and nothing else that the rules tagged a verb or an adjective is
// read as the noun it is.  Elsewhere the entry is read as it stands: after a name alone a word is
// as often what the name is of ("Nobel Prize", "Harvard Journal",
// "Harley Street") as a surname, and a word before a place's name is part
// of it ("North America"), no given name.
#ifndef CONCEPT_RULES_NAMES_H_
#define CONCEPT_RULES_NAMES_H_

#include <string>

#include "lexicon/word.h"
#include "rules/actions.h"

// A word the dictionary lacks written in capitals alone, of two to six
// letters, as initials are ("IBM", "UUCP"); longer ones are words shouted
// or headings ("WIERDEST", "FROBNODULE").
bool UnknownInCapitals(const in_word* w);

// The word m.A read by the words around it while its concepts are chosen:
// the reading is put on the word when the scope begins and taken off when
// it ends, so that the rest of the analysis sees the entry as it was.
class NameReadingScope {
 public:
  // addressed: the word is part of a name addressed between commas;
  // grouped: of a group of names that the rules have made, a name wherever
  // it stands (also first in the sentence), a person's where its entry or
  // its neighbours say so.
  explicit NameReadingScope(SentenceMatch& m, bool addressed = false, bool grouped = false) {
    if (MayBeName(m.A)) Read(m, addressed, grouped);
  }
  ~NameReadingScope() {
    if (w_ != nullptr) PutBack();
  }
  NameReadingScope(const NameReadingScope&) = delete;
  NameReadingScope& operator=(const NameReadingScope&) = delete;

 private:
  // Every reading is of a word whose entry is a name (code 4.10) or that
  // the source writes with a capital; most words are neither, and are
  // told so here without a call (a small letter first, no case kept).
  static bool MayBeName(const in_word* w) {
    if (w == nullptr) return false;
    if (GramBit(w->egram, 4, 10)) return true;
    if (w->srccase == 0 && w->text[0] >= 'a' && w->text[0] <= 'z') return false;
    return SourceFirstIsCapital(w);
  }
  void Read(SentenceMatch& m, bool addressed, bool grouped);
  void Keep(in_word* w);  // keeps what the reading changes, to put back
  void PutBack();

  in_word* w_ = nullptr;  // the word while it carries the reading, else null
  GramBlock egram_{};
  char* tran_ = nullptr;
  unsigned char type_ = 0;
  unsigned char number_ = 0;
  std::string info_;  // the name's information text while it is read so
};

#endif  // CONCEPT_RULES_NAMES_H_
