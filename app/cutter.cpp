// Sentence cutting: where a sentence ends in the line being collected, and
// which end mark goes with it.
#include <cstring>

#include "app/engine.h"
#include "foundation/codepage.h"
#include "foundation/language.h"

namespace {

const char kCR = '\r';
const char kLF = '\n';
const char kEndMarkSet[] = ".?!:;";

// Words after which a '.' does not end a sentence (compared ignoring case).
const char* const kAbbreviations[] = {"mr", "ms", "mrs", "messrs", "dr", "prof", "vs", "v", "no", "st", "ft"};

unsigned char At(const char* p) { return static_cast<unsigned char>(*p); }

bool IsBlank(unsigned char c) { return c != 0 && isspace_(c) != 0; }

// Only blanks and the line end are left.
bool IsLineRest(const char* p) {
  while (IsBlank(At(p))) ++p;
  return *p == '\0';
}

// Appends the line end at q to the end mark: CR and a following LF, or LF.
char* AppendLineEnd(char* out, const char* q) {
  if (*q == kCR) {
    *out++ = kCR;
    if (q[1] == kLF) *out++ = kLF;
  } else if (*q == kLF) {
    *out++ = kLF;
  }
  return out;
}

}  // namespace

char* CEngine::FindSentenceEnd(char* text, char* marks) {
  marks[0] = '\0';
  char* p = text;
  for (;;) {
    char* m = std::strpbrk(p, kEndMarkSet);
    if (block.endSpaces != 0 && block.endSpacesText[0] != '\0') {
      char* e = std::strstr(p, block.endSpacesText);
      if (e != nullptr && (m == nullptr || e < m)) {
        std::strcpy(marks, block.endSpacesText);
        return e;
      }
    }
    if (m == nullptr) return nullptr;

    const char c = *m;
    const unsigned char x = At(m + 1);
    const unsigned char y = x != 0 ? At(m + 2) : 0;
    char* out = marks;
    *out++ = c;
    if (c == '.' || c == '?' || c == '!') {
      if (x == 0 || IsBlank(x)) {
        if (c == '.' && (IsNotSentenceStart(m + 1) || IsAbbreviation(text, m))) {
          p = m + 1;
          continue;
        }
        out = AppendLineEnd(out, m + 1);
        *out = '\0';
        return m;
      }
      // A closing mark glued to the end mark goes with it: a bracket, a
      // quotation mark, a further full stop, or the asterisk that closes
      // an emphasis ("morality.* Thou").
      const bool closing =
          x == ')' || x == '.' || x == ']' || x == '*' || IsSourceQmark(x) || IsSourceApostrophe(x);
      if (closing && (y == 0 || y == kCR || y == kLF || y == ')' || y == ']' || y == '.' || IsSentenceStart(m + 2))) {
        *out++ = static_cast<char>(x);
        const char* q = m + 2;  // at y
        if (y == ')' || y == '.' || y == ']') *out++ = *q++;
        out = AppendLineEnd(out, q);
        *out = '\0';
        return m;
      }
      // A dash of two hyphens glued to the mark ("same.-- No"), also after a
      // closing quote ("married.'-- But"), ends with it when a blank and a
      // sentence, or the line end, follow.
      const char* dash = closing ? m + 2 : m + 1;
      if (dash[0] == '-' && dash[1] == '-' && (dash[2] == '\0' || IsBlank(At(dash + 2))) &&
          (IsSentenceStart(dash + 2) || IsLineRest(dash + 2))) {
        if (closing) *out++ = static_cast<char>(x);
        *out++ = '-';
        *out++ = '-';
        out = AppendLineEnd(out, dash + 2);
        *out = '\0';
        return m;
      }
      if (EndsAtMark(text, m)) {
        *out = '\0';
        return m;
      }
      p = m + 1;
      continue;
    }
    // ':' and ';'
    if (x == kCR) {
      *out++ = kCR;
      if (y == kLF) *out++ = kLF;
      *out = '\0';
      return m;
    }
    if (x == kLF || x == 0) {
      if (x != 0) *out++ = kLF;
      *out = '\0';
      return m;
    }
    if (c == ';' && IsBlank(x)) {
      *out = '\0';
      return m;
    }
    p = m + 1;
  }
}

short CEngine::IsAbbreviation(const char* text, const char* mark) {
  if (mark == text || !IsSourceAlpha(At(mark - 1))) return 0;
  const char* start = text;
  for (const char* q = mark - 2; q >= text; --q) {
    unsigned char c = At(q);
    if (IsSourceAlpha(c) || c == '.') continue;
    if (IsBlank(c)) {
      start = q + 1;
      break;
    }
    return 0;
  }
  const std::size_t len = static_cast<std::size_t>(mark - start);
  for (const char* abbreviation : kAbbreviations) {
    if (std::strlen(abbreviation) == len && stroemnicmp(start, abbreviation, len) == 0) return 1;
  }
  return 0;
}

short CEngine::IsSentenceStart(const char* position) {
  while (IsBlank(At(position))) ++position;
  unsigned char c = At(position);
  if (c == 0) return 0;
  if (IsSourceUpper(c) || IsTargetUpper(c)) return 1;
  if (c == '(' || c == '[' || IsSourceQmark(c) || IsSourceApostrophe(c) || isdigit_(c)) return 1;
  // A word set off by underscores or asterisks for emphasis: "_Her_ mind",
  // "*This* alone".
  if ((c == '_' || c == '*') && IsSourceUpper(At(position + 1))) return 1;
  return 0;
}

short CEngine::IsNotSentenceStart(const char* position) {
  const char* q = position;
  while (IsBlank(At(q))) ++q;
  if (*q == '\0') return 0;
  return IsSentenceStart(q) ? 0 : 1;
}

// A mark directly followed by a non-blank character ends the sentence when
// that character can start one and the mark does not stand in a number, an
// abbreviation in capitals or after a blank.
short CEngine::EndsAtMark(const char* text, const char* mark) {
  if (mark == text) return 0;
  unsigned char next = At(mark + 1);
  if (isdigit_(next) || iscntrl_(next) || IsSourceApostrophe(next) || !IsSentenceStart(mark + 1)) return 0;
  unsigned char prev = At(mark - 1);
  if (isdigit_(prev) || IsBlank(prev) || IsSourceUpper(prev)) return 0;
  return 1;
}
