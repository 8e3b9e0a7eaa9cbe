// The engine facade: one object that is at once the English generator, the
// English parser and the German/English finder, and runs the analysis of a
// sentence through the three in a fixed order.
//
// The three bases have fields of the same names (`engine`, `settings`,
// `dicsys`, `opened`, `que`, `lang`, `pass`); the facade's own `opened`
// hides them, and the code names a base's field with its class.
#ifndef CONCEPT_APP_FACADE_H_
#define CONCEPT_APP_FACADE_H_

#include <functional>

#include "lexicon/definder.h"
#include "lexicon/word.h"
#include "parser/gener.h"
#include "parser/parser.h"

class CEngine;

class CDeEnEngine : public CEnGener, public CEnglishParser, public CDeFinder {
 public:
  CDeEnEngine();
  // The finder, the parser and the generator part go in this order.
  ~CDeEnEngine() override;

  // Closes first when open; then opens the generator, the parser and the
  // finder on the engine, in this order.  1 when all three opened; 0 at the
  // first failure (the parts opened before it stay open).
  short OpenEngine(CEngine* e);
  // Closes the finder, the parser and the generator; `opened` := 0.
  void CloseEngine();
  // The analysis of the sentence in the engine's sentence queue: lookup,
  // the second lookup pass, then (unless parsing is switched off) Parse with
  // the end character c, the choice of translations, and (unless parsing is
  // switched off) the segment rules and the word forms.  b: the lookup pass
  // (0 in the program).
  void Translate(short c, short b);

  // The list-marker test of the parser part over one line's tokens.
  short ParseBullets_(QueHead* q, short* column);
  bool ListMarkerMayBegin_(QueHead* q) { return ListMarkerMayBegin(q); }
  // Single-word lookups of the finder part.
  in_word* FindWord_(short pass, in_word* word, in_word** prev);
  in_word* FindWordw_(short pass, in_word* word, in_word** prev);
  // No paradigms are built here: -1.
  short GetParadigm_(short a, short b, const char* text, short c, short d, char* out);

  short opened = 0;  // 1 while open

  // Test hook: called with the end character when Translate begins, while
  // the sentence queue holds the tokenizer's records.  Unset in the program.
  std::function<void(short c)> translateHook;
};

// The one facade of the process, null when there is none.
extern CDeEnEngine* CurrentEngine;

#endif  // CONCEPT_APP_FACADE_H_
