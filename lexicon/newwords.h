// Collected word lists.
//
// The application object has five slots for lists of collected texts
// (CEngineCore::wordLists with wordListCap and wordListCount): list 0 for
// dictionary entries, list 1 for unknown words, list 2 for unknown words
// with a character code.  A list is an array of WordListEntry given to a
// slot with its capacity; it keeps each text once, in order of first
// arrival, as an owned (malloc'd) copy.  A slot without an array stores
// nothing, and the application gives none.
#ifndef CONCEPT_LEXICON_NEWWORDS_H_
#define CONCEPT_LEXICON_NEWWORDS_H_

class CEngineCore;

constexpr int kWordListSlots = 5;

struct WordListEntry {
  unsigned char flag;  // 1 once filled
  char* text;          // owned copy
};

// Adds the text to list 0 when the type is 0, 'W' or 'w', or when the
// entry types of the settings are empty, "all" (any case) or hold the type;
// else 0.
short save_entry(CEngineCore* engine, char* text, int type);
// With collecting on: the word and '*' to list 1.
short save_new(CEngineCore* engine, const char* word);
// With collecting on and a direction not beginning with 'R': the word, '*'
// and the character to list 2.
short save_rus(CEngineCore* engine, const char* word, int c);
// 0 for a list number outside 0-4, a list without array, a null or empty
// text or a full list; else save_list_insert.
short save_list_add(CEngineCore* engine, short list, const char* text);
// 1 when the text is in the list or was appended, 0 when the list is full.
short save_list_insert(CEngineCore* engine, short list, const char* text);

#endif  // CONCEPT_LEXICON_NEWWORDS_H_
