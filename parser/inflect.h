// English inflection: the word forms the generator builds in place in the
// chosen translation of every translated word (CGener::GenerateForms,
// CEnGener::GenerateWord, CEnGener::DoubleConsonant).
#ifndef CONCEPT_PARSER_INFLECT_H_
#define CONCEPT_PARSER_INFLECT_H_

#include "parser/gener.h"

#endif  // CONCEPT_PARSER_INFLECT_H_
