// The generator: the choice among the translations a dictionary entry
// carries, and the English word forms.
//
// After the parser has tagged a sentence, ChooseTranslations decides for
// every translated word which variant of its entry's information applies
// (by tag, sense selector, sense letter, semantic labels or the user's label
// list), turns further alternatives into alternative copies of the word and
// looks the English word up once more to learn its form class.  After the
// segment rules GenerateForms inflects the chosen texts in place
// (parser/inflect.cpp).
//
// CGener is a chain of small virtual hooks with default bodies; CEnGener
// overrides the ones the English generator needs.  The engine facade derives
// from CEnGener together with the parser and the finder, which have fields
// of the same names (`engine`, `settings`, `dicsys`, `opened`, `que`,
// `lang`, `pass`): the facade qualifies them.
//
// A translated word is a record of kind 'W' whose status is above 1 or
// whose mark is '=', whose type is not '?', and whose type is not '#' unless
// the mark is '='.
#ifndef CONCEPT_PARSER_GENER_H_
#define CONCEPT_PARSER_GENER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/queue.h"
#include "lexicon/word.h"

class CEngineCore;
struct SettingsBlock;
struct DictionarySystem;

// 1 when the record is a translated word (see above).
bool IsTranslatedWord(const in_word* w);

// The form class of a word's entry code (in_word.etype) as the generator
// reads it: the verb forms 'G', 'F', 'E', 'e', 'v' and the noun-or-verb 'Z'
// are read as 'V'; any other code stands for itself.
unsigned char FormClass(unsigned char etype);

// The form class of the text a word writes: that of the variant chosen for
// its tag when the word has one ("close up" read as a verb under an entry
// coded as an adverb), else that of its entry code.
unsigned char WrittenFormClass(const in_word* w);

class CGener {
 public:
  // lang: the language code (at most 4 characters kept), or null for none.
  explicit CGener(const char* lang = nullptr);
  virtual ~CGener();
  CGener(const CGener&) = delete;
  CGener& operator=(const CGener&) = delete;

  // Closes first when open; with an engine binds it, its settings, its
  // dictionary system and its sentence queue and sets `opened`.  Returns
  // `opened`.
  virtual short OpenGener(CEngineCore* e);
  // `opened` := 0.
  virtual void CloseGener();
  // The choice of translations of the sentence queue (after the parser).
  virtual void ChooseTranslations(short pass);
  // The word forms of the sentence queue (after the segment rules); drops
  // the records tagged blank (parser/inflect.cpp).  Without formsRead the
  // records leave and the translations mostly stay as they were chosen.
  virtual void GenerateForms();
  // Inflects one record; the base does nothing.
  virtual void GenerateWord(in_word* w);
  // Hook for number words (tag 'H'); does nothing.
  virtual void GenerateNumber(in_word* w);
  // Whether the alternative copies of a word are inflected too; 0 here.
  virtual short IsChainGenerated();
  // Narrows the chosen variant of a word and prepares it; 0 here.
  virtual short ChooseVariant(in_word* w, std::uint32_t mask);
  // Splits the translation of a word into its variants and picks the one of
  // the word's tag; 0 here.
  virtual short SplitVariants(in_word* w, short pass);

  CEngineCore* engine = nullptr;       // bound by OpenGener
  SettingsBlock* settings = nullptr;   // the engine's settings
  DictionarySystem* dicsys = nullptr;  // the engine's dictionary system
  short opened = 0;                    // 1 while open
  QueHead* que = nullptr;              // the engine's sentence queue
  char lang[5] = {};                   // language code ("EN" for CEnGener)
  short reserved1 = 0;
  short pass = 0;                      // argument of the current ChooseTranslations
  char dblbuf[2] = {};                 // the letter DoubleConsonant appends, and a NUL
  unsigned char reserved2[38] = {};
  char code[5] = {};                   // the code letter being chosen, then '.'
  char reserved3[3] = {};
  // Whether anything reads the inflected texts; the engine clears it for a
  // run that writes no generated text.  Such a run reads of a translated
  // word only its status, which the inflection leaves, and whether its text
  // begins with a special character of the language (GenerateForms still
  // inflects a sentence where that could change).
  bool formsRead = true;
  // What SplitVariants left of a record: the chosen variant's text is in
  // the record's buffer, so ChooseVariant does not copy it again; labelFree:
  // the text went through the label check (it is no source's words), and
  // alts: then whether it holds alternatives, and noClose: whether it holds
  // no ')', so that no sense or label text can be found in it.
  struct SplitWord {
    in_word* word = nullptr;
    bool labelFree = false;
    bool alts = false;
    bool noClose = false;
  };
  // The records split in this ChooseTranslations, in queue order, and the
  // one ChooseVariant works on (null: a record not split there).
  std::vector<SplitWord> splitWords;
  const SplitWord* splitDone = nullptr;
  SplitWord lastSplit;  // set by SplitVariants
  // A text PrepareVariant need not check for labels at its start (null: none).
  const char* labelFreeText = nullptr;
};

class CEnGener : public CGener {
 public:
  CEnGener();
  ~CEnGener() override;

  void GenerateWord(in_word* w) override;    // parser/inflect.cpp
  short IsChainGenerated() override;         // 1
  short ChooseVariant(in_word* w, std::uint32_t mask) override;
  short SplitVariants(in_word* w, short pass) override;

  // Prepares the text of record r (w0 itself or one of its alternative
  // copies): code letter, status, and the English form looked up in the
  // queue of other dictionaries.  notfound: no variant of the tag was
  // found; c: the code character read before the text; wordflag: a
  // word-by-word variant; sense: the sense letter that was chosen (0: none).
  virtual void PrepareVariant(in_word* w0, in_word* r, short notfound, int c, short wordflag,
                              int sense);
  // Writes the last letter of text (length n) once more at its end when
  // the English spelling doubles it before "ed" and "ing".  cap: the bytes
  // of text's buffer, NUL included; a letter that would not fit is not
  // written (parser/inflect.cpp).
  virtual void DoubleConsonant(char* text, std::size_t cap, short n);
};

#endif  // CONCEPT_PARSER_GENER_H_
