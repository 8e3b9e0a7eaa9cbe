// Lexical rules carried by dictionary entries.
//
// A word-combination entry marked '$' is not merged by the finder but kept on
// the record of its first word as a ModelEntry (lexicon/word.h): a pattern,
// matched against the words after the owner, and a result text of up to four
// parts separated by backslashes:
//
//   own result \ match result \ condition \ dictionary word
//
// The own result's first character is the owner's new tag ('?' or '@' keep
// it, a blank deletes the owner), the rest its new translation text.  The
// match result is a result string applied to the matched words.  Only the
// first character of the condition counts (see lexrules.cpp for the
// letters).  The dictionary word, after the last backslash when text follows
// it, is looked up in the finder's dictionaries: it becomes the owner's
// `lemma`, and its entry gives the owner's translation when the own result
// gives none.  The condition and the dictionary word exist only when a second
// backslash is present.
//
// The pass runs between the tag pass and the feature pass; for each word it
// takes the model whose pattern matches the shortest stretch, and at its end
// it releases the models of the whole sentence.
#ifndef CONCEPT_PARSER_LEXRULES_H_
#define CONCEPT_PARSER_LEXRULES_H_

class CChunkParser;

// The body of CEnglishParser::RunLexicalRules over the parser's sentence
// queue and arrays, searching queue 1 of the parser's dictionary system.
// Returns `modified`.  Nothing happens (0) for a parser without a tag string.
short RunLexicalPass(CChunkParser* p);

#endif  // CONCEPT_PARSER_LEXRULES_H_
