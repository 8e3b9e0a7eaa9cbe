// CStrLex cuts a text into tokens separated by runs of delimiter characters,
// one token per call, without changing the text.  It remembers where the last
// token began, the delimiter that ended it and its length, so a caller can
// continue, look at that delimiter or work on the token in place.  The lexer
// owns neither the text nor the delimiter set; both must outlive their use.
#ifndef CONCEPT_FOUNDATION_STRLEX_H_
#define CONCEPT_FOUNDATION_STRLEX_H_

#include <cstddef>

// The default delimiter set: blank, CR, LF, tab, form feed, vertical tab.
extern const char strlex_default_pic[];

class CStrLex {
 public:
  // pic: the delimiter set, each character of it a delimiter; null for the
  // default set.
  explicit CStrLex(const char* pic = nullptr);
  virtual ~CStrLex();

  // Changes the delimiter set (null: the default); the positions stay.
  void SetPic(const char* pic = nullptr);

  // The next token of text, or of the rest after the last token when text is
  // null.  Returns the token's start inside the text, or null when there is
  // none.  When buf is given it receives a NUL-terminated copy of the token,
  // cut to cap - 1 characters (nothing is written when cap is 0); lastLen
  // keeps the token's full length either way.
  const char* Get(const char* text, char* buf = nullptr, std::size_t cap = 0);
  const char* First(const char* text, char* buf = nullptr, std::size_t cap = 0);
  const char* Next(char* buf = nullptr, std::size_t cap = 0);

  short LastLen() const { return lastLen; }
  const char* LastBegin() const { return lastBegin; }
  const char* LastEnd() const { return lastEnd; }

  const char* lastBegin = nullptr;  // start of the last token; null when none was found
  const char* lastEnd = nullptr;    // delimiter that ended it; null at the end of the text
  short lastLen = 0;                // length of the last token
  const char* pic = nullptr;        // the delimiter set
};

#endif  // CONCEPT_FOUNDATION_STRLEX_H_
