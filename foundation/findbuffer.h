// Word and substitution lists.  A CFindBuffer holds a small list as one text
// of lines, loaded whole from a file: a words list (one word a line) or a
// substitution list (a key, "=" and its replacement a line).  Look-ups are
// plain substring searches on line boundaries and compare exactly.
//
// List text (also the file format): the text always begins with "\r\n", so
// every line, the first included, follows a line feed; each entry is one line
// ending in "\r\n".  The key of a line is its text up to the first "=" or its
// end, the replacement the text after that "=" up to the line end; a blank
// line is an entry with an empty key.  Files may use LF, CR LF or CR line
// ends: loading turns every line end into CR LF.
//
// Load and save codes: 0 done; 195 the file cannot be opened, created or
// completely written; 196 a null name or buffer, no memory, or (saving) a
// list without a non-blank character; 202 the file has 16000 bytes or more,
// or it cannot be read completely.
#ifndef CONCEPT_FOUNDATION_FINDBUFFER_H_
#define CONCEPT_FOUNDATION_FINDBUFFER_H_

#include <cstddef>

class CFindBuffer {
 public:
  static constexpr unsigned short kDefaultSize = 16100;
  static constexpr std::size_t kMaxFile = 16000;     // a list file is smaller
  static constexpr std::size_t kMaxText = 16000;     // the list text stays below
  static constexpr std::size_t kMaxAddWord = 255;    // Add: a word is shorter
  static constexpr std::size_t kMaxConcat = 512;     // Concat: a text is shorter
  static constexpr std::size_t kMaxSearchWord = 253; // longest word a search finds

  explicit CFindBuffer(short kind = 0);
  virtual ~CFindBuffer();
  CFindBuffer(const CFindBuffer&) = delete;
  CFindBuffer& operator=(const CFindBuffer&) = delete;

  // 1 when a buffer exists, or was allocated (size 0: the default size) and
  // set to the empty list; 0 when memory is short.
  short Allocate(unsigned short size = 0);
  // Frees the buffer and clears every field but the kind.  Returns 0.
  short Free();
  // The buffer, allocated on first use; null when memory is short.
  char* GetBuffer();
  // Empties the list ("\r\n"), iteration at its end.  The buffer, or null.
  char* Clear();

  // Empties the list and loads the file (LoadBuffer_); on success trailing
  // white space is removed, one "\r\n" ends the text and every line end is
  // CR LF.  A failed load leaves the empty list.  The load code.
  short Load(const char* name);
  // Writes the list text from its first non-blank character (SaveBuffer_).
  // 196 when there is none, 1 when no buffer can be had, else the save code.
  short Save(const char* name);

  // zr_comm_find_word_in_buffer on the list text.
  char* Find(const char* word, short mode);
  // 1 when a line equals the word, else 0.
  short Find(const char* word);

  // Appends text unchanged (no line end).  0 for a null or empty text or when
  // a limit is exceeded, -1 without a buffer, else 1.
  short Concat(const char* text);
  // 1 when a line equal to word exists or when word (with a non-blank
  // character, shorter than 255) was appended as a line; 0 otherwise, -1
  // without a buffer.
  short Add(const char* word);
  // 1 when a line equal to key exists or when the line key=replacement was
  // appended; 0 for a null or empty key or when the line does not fit below
  // the text limit; -1 without a buffer.
  short Add(const char* key, const char* replacement);
  // The replacement of key's line (position inside the buffer), copied into
  // out (when given, cut to cap - 1); counts the hit.  Null, out empty, when
  // the key has no line.
  char* Replace(const char* key, char* out = nullptr, std::size_t cap = 0);
  // Empties the list and copies text over it, after the leading "\r\n"
  // unless text itself begins with "\r\n".  0 for a null text, one of more
  // than 15999 characters or without memory; else 1 and modified := 1.
  short SetBuffer(const char* text);

  // The key of line (a leading line feed skipped) into out, cut to cap - 1;
  // out, or null at the end of the text or for a null out.  A null line
  // returns out untouched.
  char* GetWordFor(const char* line, char* out, std::size_t cap);
  // The replacement of line (after its first "=") as a position inside the
  // text, copied into out (when given) up to the line end; null, out empty,
  // when the line has no "=".
  char* GetWordTo(const char* line, char* out = nullptr, std::size_t cap = 0);
  // Iteration over the lines: the key of the first (next) line into out; out,
  // or null for an empty list, after the last line or without a buffer.
  char* First(char* out, std::size_t cap);
  char* Next(char* out, std::size_t cap);

  short GetModified() const { return modified; }
  void SetModified(short m) { modified = m; }
  short GetCorrected() const { return corrected; }
  void SetCorrected(short c) { corrected = c; }

  short kind;               // 0 words list, 1 substitution list
  short modified = 0;       // set by SetBuffer, cleared by Load, Save, Free
  short corrected = 0;      // successful Replace look-ups
  unsigned short size = 0;  // allocated size of the buffer
  char* pos = nullptr;      // iteration: start of the current line, or its line feed
  char* list = nullptr;     // start of the list text
  char* buffer = nullptr;   // the text buffer, owned

 private:
  // Makes the buffer hold at least need bytes; false when it cannot.
  bool Reserve(std::size_t need);
};

// Reads the whole file (bytes) into dest and puts two NUL bytes behind it.
// 196 for a null name or dest; 195 when it cannot be opened or measured; 202
// when it has 16000 bytes or more, does not fit in cap, or cannot be read
// completely (dest then holds an empty text).
short LoadBuffer_(const char* name, char* dest, std::size_t cap);
// Creates or truncates the file and writes text in one piece: 0, 196 for a
// null name or text, 195 when it cannot be created or completely written.
short SaveBuffer_(const char* name, const char* text);

// The start of the first line (just after its line feed) that equals word
// (mode 0), has word as its key (mode 1) or begins with word (any other
// mode); null when none does, for a null text, a null or empty word, or a
// word of more than 253 characters.
char* zr_comm_find_word_in_buffer(const char* text, const char* word, short mode);

// Copies text into out (cap bytes) applying the list's substitutions: at each
// position the first entry in list order whose non-empty key begins there
// matches; its replacement is written, or, for a line without "=", the key is
// dropped.  Other characters are copied.  A step that does not fit ends the
// output, which stays NUL-terminated.  Returns out.
char* ChangeWord(CFindBuffer* list, const char* text, char* out, std::size_t cap);

#endif  // CONCEPT_FOUNDATION_FINDBUFFER_H_
