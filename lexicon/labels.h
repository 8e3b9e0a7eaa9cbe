// Semantic labels.
//
// A translation may begin with labels: names of 1 to 8 letters or digits,
// each closed by ')'.  Every name met is given a bit of a 32-bit mask in the
// label tables of the application object: table 0 holds the labels of the
// whole run, table 1 those of the current sentence.  A table is an array of
// kLabelSlots zero-filled entries (of which at most kMaxLabels are used)
// that the application allocates only while labels are in use; a table that
// is not allocated is skipped by every function here.
//
// The functions without "r" in their name read labels of code page 866
// Cyrillic letters, skipsemr, skipsemsr and get_sem1r labels of ASCII letters.
#ifndef CONCEPT_LEXICON_LABELS_H_
#define CONCEPT_LEXICON_LABELS_H_

#include <cstdint>

#include "foundation/queue.h"

class CEngineCore;
struct in_word;

constexpr int kMaxLabels = 32;   // labels a table holds
constexpr int kLabelSlots = 33;  // entries allocated per table
constexpr int kLabelNameMax = 8; // characters of a label name

struct LabelEntry {
  unsigned char used;    // 1 once the entry is filled
  unsigned char number;  // 1-based position at insertion
  std::uint32_t mask;    // the label's mask
  std::uint32_t count;   // use count
  char name[kLabelNameMax + 1];
};

// The number of the name in table 0 or 1 (inserted when missing, unless
// lookup_only is set), or 0 when the table is missing or full.  A nonzero
// mask replaces the entry's mask; a new entry without one takes the mask of
// its position.
short lab_tab_find(CEngineCore* engine, short table, const char* name, std::uint32_t mask,
                   short lookup_only);
// The mask of a label name: from table 0 (looked up or entered), then the
// name is entered in table 1 with that mask.  0 for names of fewer than two
// characters.
std::uint32_t GetLabMask(CEngineCore* engine, const char* name, short lookup_only);

// Skip the labels at the start of the word's translation, moving `tran`
// past them; with labels in use and mask given, OR their masks into *mask.
// The result is the new start of the translation.
char* skipsem(CEngineCore* engine, in_word* word, std::uint32_t* mask, short lookup_only);
char* skipsemr(CEngineCore* engine, in_word* word, std::uint32_t* mask, short lookup_only);
// The same on a plain text, which is not changed.
char* skipsems(CEngineCore* engine, char* text, std::uint32_t* mask, short lookup_only);
char* skipsemsr(CEngineCore* engine, char* text, std::uint32_t* mask, short lookup_only);

// The position of the first known label followed by ')' anywhere in the
// text (the sentence's labels first, then the run's), or the text itself.
// Reaches the tables through the registered engine (Kernel).
char* sem_parse(char* text);

// Rebuilds the word's translation behind the label text, which is emptied.
void get_sem1(CEngineCore* engine, char* label, in_word* word);
void get_sem1r(CEngineCore* engine, char* label, in_word* word);

// ORs the label masks of the sentence's translated words into *mask, unless
// at most one word carries labels and it has alternatives.  Returns the
// number of translated words that carry labels.
short SetWordLabelMask(QueHead* queue, std::uint32_t* mask);

// Through the registered engine: sort a table by use count (most used
// first); walk it.  Both return its count.
short srt_tab(short table);
short print_tab(short table);

// The number of a name already in the table, else 0; never inserts.
short lab_tab_index(CEngineCore* engine, short table, const char* name);
// The number of the first entry at index `start` or later whose mask
// shares a bit with mask; 0 when none.
short lab_tab_get(CEngineCore* engine, short table, short start, std::uint32_t mask);
// 1 when the name is in the second label list, or when the label list is
// not empty and does not hold it; else 0.
short lab_list_reject(CEngineCore* engine, const char* name);

#endif  // CONCEPT_LEXICON_LABELS_H_
