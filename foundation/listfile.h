// List files: a small text file of entries, one a line, each a word and an
// optional second word, read into an array of items and searched by whole
// word or by prefix.  The prefix lists of the finder and of the application
// are list files; the second word of an entry is the prefix's translation.
//
// File format: one entry a line.  A line is an entry when its first character
// is a letter of code page 850 or 866; comments ("*"), empty lines and lines
// beginning with anything else are skipped.  The first token (separated by
// blanks, tabs, CR and LF) is the word, the second the second word, further
// tokens are ignored.  Lines may end in LF or CR LF, and a last line without a
// line end is an entry like any other.  A line of more than 79 characters is
// skipped whole.
#ifndef CONCEPT_FOUNDATION_LISTFILE_H_
#define CONCEPT_FOUNDATION_LISTFILE_H_

#include <cstddef>

// One entry of a list.  A null word marks the end of the array.
struct tagLIST_ITEM {
  char* word;  // the first word, owned
  short len;   // its length
  char* to;    // the second word, owned, or null
};

// The first item whose word is a prefix of name (flag 0, exact comparison of
// the word's length) or equals name ignoring case (any other flag); null when
// none does, or for a null array, a null or an empty name.
tagLIST_ITEM* zr_comm_find_word_in_list(const tagLIST_ITEM* array, const char* name, short flag);

class CListFile {
 public:
  // The longest line (without its line end) and the longest word a list takes.
  static constexpr int kMaxLine = 79;
  static constexpr int kMaxWord = 79;

  explicit CListFile(short kind = 0);
  virtual ~CListFile();
  CListFile(const CListFile&) = delete;
  CListFile& operator=(const CListFile&) = delete;

  // LoadList_ of name; when that fails and directory is given, LoadList_ of
  // the directory text followed directly by name (the caller supplies the
  // separator).  The result of the last attempt.
  short Load(const char* name, const char* directory = nullptr);
  // 0 done; 196 for a null or empty name, a file without entries, too many
  // entries or no memory; 195 when the file cannot be opened or read.
  short LoadList_(const char* name);

  // Frees an existing array, allocates count + 12 zero-filled items and makes
  // the first current.  0 when count is 0 or memory is short, else 1.
  short AllocateList();
  // Frees every item's strings and the array; no current item.  Returns 0.
  short FreeList();
  // Fills the item at index `filled` from line (one trailing CR or LF is
  // removed first).  1 when an item was filled, 0 when the line has no token,
  // its first token is 80 characters or longer, or no free item is left.
  // The caller counts the item.
  short GetWord(char* line);

  // zr_comm_find_word_in_list over the array; the result becomes current.
  tagLIST_ITEM* Find(const char* name, short flag);

  // Iteration.  First makes the first item current, Next moves to the next
  // one (and stays on the end mark).  Both clear out (when given), copy the
  // item's word into it, cut to cap - 1 characters, and return the item's
  // word, or null for an empty array, at the end or without a current item.
  char* First(char* out = nullptr, std::size_t cap = 0);
  char* Next(char* out = nullptr, std::size_t cap = 0);
  // The current item's word (GetWordFor) or second word (GetWordTo), copied
  // into out when both exist; null without one.  out is left untouched when
  // nothing is copied.
  char* GetWordFor(char* out = nullptr, std::size_t cap = 0);
  char* GetWordTo(char* out = nullptr, std::size_t cap = 0);

  tagLIST_ITEM* GetList() { return items; }
  tagLIST_ITEM* GetCurrentItem() { return current; }

  short kind;
  short count = 0;   // entry lines found by the first reading pass
  short filled = 0;  // items filled by the second pass
  short len = 0;     // length of the line or word being read
  tagLIST_ITEM* current = nullptr;
  tagLIST_ITEM* items = nullptr;  // count + 12 items, the filled ones first

 private:
  std::size_t slots_ = 0;  // items that may be filled (the count at allocation)
};

#endif  // CONCEPT_FOUNDATION_LISTFILE_H_
