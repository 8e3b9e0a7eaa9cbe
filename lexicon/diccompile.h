// The dictionary compiler: turns a text of entry lines into a dictionary
// file that dicopen reads.
//
// Input: one entry line per key, "key*information", 8-bit text in the
// internal code pages, lines ended by LF or CR LF; empty lines are ignored.
// Output: the header, the text with the lines sorted in index order (within
// a block by the bytes of their keys, a key before the longer keys it
// begins), the index and, unless version 2.10 is asked for, the letter
// table.  An article is the run of lines whose keys have the same first word
// (the key up to its first blank): "take", "take off", "take part".
//
// A line the reader could not find is refused with a message that names it:
// a key whose first three characters the index cannot take, a key that does
// not begin with a letter when the index has no block for it, a key given
// twice, a line without '*', with a NUL byte, or longer than kDicMaxLine.
// Nothing is written then.
#ifndef CONCEPT_LEXICON_DICCOMPILE_H_
#define CONCEPT_LEXICON_DICCOMPILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct DicCompileOptions {
  char kind = 'C';                  // 'C': the queue the word finder searches
  std::string direction = "DEEN";   // 4 characters; the first is the language of the keys
  short abcSize = 0;                // 26, 32, 43; 0: by the key language (E 26, R 32, others 43)
  short depth = 3;                  // 2 or 3 index letters
  std::string shortName;            // at most 8 characters
  std::string description;          // at most 40 characters
  unsigned char type = 0;
  bool letterTable = true;          // false: version 2.10 without the letter table
  std::int64_t time = -1;           // header time; -1: now
};

// Compiles the entry lines of `text` into the file `outPath`.  0 or an error
// number: 195 the output cannot be written, 196 no memory, 202 the input or
// the options were refused.  *message (when given) receives one line per
// problem, or a summary on success.
short DicCompileText(std::string_view text, const char* outPath, const DicCompileOptions& options,
                     std::string* message);
// The same with the text read from the file `inPath` (195 when it cannot be read).
short DicCompileFile(const char* inPath, const char* outPath, const DicCompileOptions& options,
                     std::string* message);

// The command line of the compiler:
//   diccomp [-k kind] [-d direction] [-a 26|32|43] [-i 2|3] [-n name]
//           [-t description] [-y type] [-v] input output
// Messages go to err (errors) and out (the summary).  Exit status 0 or 1.
int DicCompileCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

#endif  // CONCEPT_LEXICON_DICCOMPILE_H_
