// The German/English finder: the finder the engine builds.
//
// CDeFinder fills the hooks of the lookup pipeline (finder.h): it reduces an
// inflected form to a dictionary key by a table of endings and lists of
// flexions, decides which entry codes fit which ending, corrects the tag and
// features of a word found through an ending, splits an infinitive written
// with an infix "zu" (the prefixes come from the list "prefde.pre"), folds
// accented letters, names unknown words, transliterates '=' entries and
// reads an entry's information into the word record.  Its combination
// applier HandleWc lives with the combination operations (combine.cpp).
//
// The ending table is tried row by row and the first row whose ending ends
// the word is the only one used:
//   "est" 'd' "2" 3   "al" 'd' "2" 2    "ally" 'd' "2" 4   "'s" 'a' "2" 2
//   "et" 'a' "2" 2    "t" 'a' "2" 2     "ly" 'D' 2         "d" 'E' 1
//   "ed" 'E' 2        "ing" 'g' 3       "ing" 'g' 4        "s" 'z' 1
//   "es" 'z' 2        "er" 'a' "1" 2    "sses" 'n' "002" 3
// (ending, class letter, feature digits, type).  So "d" is taken before
// "ed" and "s" before "es": a word ending in "ed" or "es" loses one letter.
#ifndef CONCEPT_LEXICON_DEFINDER_H_
#define CONCEPT_LEXICON_DEFINDER_H_

#include <string>

#include "foundation/listfile.h"
#include "lexicon/finder.h"

// The prefix list the German/English finder needs to open.
inline constexpr char kDeFinderPrefixList[] = "prefde.pre";

class CDeFinder : public CFinder {
 public:
  CDeFinder();
  ~CDeFinder() override;

  // CFinder::OpenFinder, then the prefix list "prefde.pre" (as named, else
  // in the dictionary directory of the settings).  0 when either fails (the
  // finder is closed then; a failed list leaves its code in prefixError and
  // the last name tried in prefixPath), else 1.
  short OpenFinder(CEngineCore* engine) override;
  void DefUnknownWord(in_word* word) override;
  short SetDicMode() override;
  short ContinueSearchAfterMorphAnalys(in_word* word) override;
  // Folds e with acute accent (0x82) to 'e'.
  short ConvertAccent(const char* source, char* destination) override;
  char* MorphAnalys(char* key, short length, in_word* word, char* text) override;
  unsigned char MorphCorr(int code, int cls, in_word* word, const char* key) override;
  void MorphCorr1(int code, short accents, in_word* word) override;
  unsigned char WcMorphCorr(int code, in_word* word, int oldType, int oldNumber, int selNumber,
                            int selTense) override;
  short IsSynMorphOk(int code, int cls) override;
  short WordMorphFlexFound(int cls, const char* info, const char* rest, const char* stem) override;
  void XLiterate(const char* info, char* destination, std::size_t cap, const char* text) override;
  char* GetGram(char* info, in_word* word, int code, short mode) override;
  in_word* HandleWc(char* entry, in_word* word, in_word** prev, in_word* last, in_word* gap,
                    short mode) override;

  CListFile* GetPrefixList() { return &prefixes; }

  CListFile prefixes;                 // "prefde.pre"
  short prefixError = 0;              // code of the last failed load of the list, else 0
  std::string prefixPath;             // where the list was last looked for
  short prefixlen = 0;                // length of the prefix at the start of the word
  tagLIST_ITEM* prefixitem = nullptr; // the prefix item found, or null
};

#endif  // CONCEPT_LEXICON_DEFINDER_H_
