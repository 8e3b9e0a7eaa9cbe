// Translation parts: cutting a translation into the words of a
// word-by-word translation, and the small readers of an entry's information.
#include "lexicon/tranparts.h"

#include <cstdlib>
#include <cstring>

#include "foundation/codepage.h"
#include "lexicon/gramcode.h"

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

bool IsCapital(unsigned char c) { return isupper_(c) != 0 || isruoemupper(c) != 0; }

// Past a group that begins at p ('{' or '['): at its closing character, or
// at the NUL when it is not closed.
char* SkipGroup(char* p) {
  const char close = *p == '{' ? '}' : ']';
  ++p;
  while (*p != '\0' && *p != close) ++p;
  return p;
}

// The end of a part of type '#': the next '#' (dropped), or the NUL.
char* HashPartEnd(char* p) {
  char* e = std::strchr(p, '#');
  return e != nullptr ? e : p + std::strlen(p);
}

// Cuts the part at s.  Returns the terminating character (a blank as 'w',
// NUL at the end) and sets *rest to where the next part begins.
int CutPart(char* s, bool hash, char** rest) {
  if (hash) {
    char* e = HashPartEnd(s);
    if (*e == '\0') {
      *rest = e;
      return 0;
    }
    *e = '\0';  // the closing '#' is dropped
    const int term = U(e[1]);
    if (term == 0) {
      *rest = e + 1;
      return 0;
    }
    e[1] = '\0';
    *rest = e + 2;
    return term == ' ' ? 'w' : term;
  }
  char* e = GetNextPart(s);
  const int term = U(*e);
  if (term == 0) {
    *rest = e;
    return 0;
  }
  *e = '\0';
  *rest = e + 1;
  return term == ' ' ? 'w' : term;
}

// Puts the terminating character back where CutPart removed it.
void RestoreTerm(char* rest, int term, bool hash) {
  if (term == 0) return;
  rest[-1] = static_cast<char>(term == 'w' ? ' ' : term);
  if (hash) rest[-2] = '#';
}

// The records left after the word by an earlier split: marked 'w' and never
// numbered by the finder.
bool IsSplitLeftover(const in_word* w) {
  return w != nullptr && w->kind == 'W' && w->mark == 'w' && w->status == 3 && w->id == 0;
}

short SplitTranslation(in_word* w, bool rside) {
  if (w == nullptr) return 0;
  if (w->tran == nullptr) return static_cast<short>(w->type);
  char* t = w->tran;
  if (*t == 'W') ++t;
  if (*t == '#' || isupper_(U(*t))) {
    if (w->type == 'V') {
      w->prevtag = U(*t);
      w->type = U(*t);
    }
    ++t;
  }
  w->tran = t;
  if (char* slash = std::strchr(t, '/')) *slash = '\0';  // only the first variant
  w->mark = 'w';
  const unsigned char h = w->type;
  char* rest = nullptr;
  int c = CutPart(t, h == '#', &rest);
  in_word* prev = w;
  while (c != 0) {
    char* part = rest;
    const bool hash = c == '#';
    char* next_rest = nullptr;
    const int next_c = CutPart(part, hash, &next_rest);
    in_word* r = nullptr;
    const bool reuse = rside && IsSplitLeftover(NextWord(prev));
    if (reuse) {
      r = NextWord(prev);
      free_wrd(r);
      r->type = static_cast<unsigned char>(c);
      r->syncode[0] = static_cast<char>(c);
      r->len = static_cast<short>(WordFieldCopy(r->tranbuf, part));
      r->tran = r->tranbuf;
    } else {
      r = enque_word(nullptr, c, part);
    }
    if (r == nullptr) {
      RestoreTerm(next_rest, next_c, hash);
      w->status = 255;
      return 0;
    }
    r->status = 3;
    r->mark = 'w';
    if (c == 'V') {
      if (h == 'G' || h == 'E')
        r->type = h;
      else if (prev->person == 3)
        r->person = 3;
    }
    if (c == 'N' && prev->number != 0) r->number = 1;
    r->prevtag = static_cast<unsigned char>(c == 'n' ? 'N' : c);
    r->tran = rside ? er_get_rgram_gt(r->tran, r) : re_get_egram_gt(r->tran, r);
    if (!reuse) {
      r->next = prev->next;
      prev->next = r;
    }
    prev = r;
    rest = next_rest;
    c = next_c;
  }
  return static_cast<short>(h);
}

// The first character from p, outside {...} and [...] groups, that stop
// accepts; the NUL when there is none (a group left open runs to the end).
template <class Stop>
char* FindOutsideGroups(char* p, Stop stop) {
  while (*p != '\0') {
    const unsigned char c = U(*p);
    if (c == '{' || c == '[') {
      p = SkipGroup(p);
      if (*p == '\0') break;
      ++p;
      continue;
    }
    if (stop(c)) break;
    ++p;
  }
  return p;
}

}  // namespace

char* GetNextPart(char* text) {
  if (text == nullptr) return nullptr;
  return FindOutsideGroups(text,
                           [](unsigned char c) { return c == ' ' || c == '#' || IsCapital(c); });
}

short get_tran_wcr(in_word* /*unused*/, in_word* word) { return SplitTranslation(word, false); }

short get_tran_wc(in_word* /*unused*/, in_word* word) { return SplitTranslation(word, true); }

char* get_equ(char* tran, const char* key) {
  if (tran == nullptr || key == nullptr) return nullptr;
  if (key[0] != '\0') {
    if (char* hit = std::strstr(tran, key)) return hit + 1;
  }
  char* p = FindOutsideGroups(tran, [key](unsigned char c) {
    return (key[0] != '\0' && c == U(key[0])) || IsCapital(c);
  });
  return *p != '\0' ? p : nullptr;
}

char* GetExtSyn(char* info, in_word* word) {
  if (info == nullptr || word == nullptr) return info;
  if (info[0] != '\0' && info[1] != '\0' && info[1] != 'W' && info[2] == 'W') return info;
  std::size_t n = 0;
  for (;; ++n) {
    const unsigned char c = U(info[n]);
    if (c == 0 || c == '[' || c == '{' || c == ']' || c == '=' || c == '%' || c == ' ' ||
        c == '\\' || isruoemlower(c))
      break;
  }
  // syncode holds the type letter, at most 6 code characters and a NUL.
  if (n > kWordSyncodeSize - 2) {
    word->syncode[1] = '\0';
    return info;
  }
  std::memcpy(word->syncode + 1, info, n);
  word->syncode[1 + n] = '\0';
  char* p = info + n;
  if (*p == ' ') ++p;
  return p;
}

char* GetInf(char* text, in_word* word) {
  if (text == nullptr || word == nullptr) return nullptr;
  char* p = text;
  if (*p != '\0') {
    ++p;
    while (*p != '\0' && *p != ']' && *p != '\\' && *p != '%' && !(p[0] == 'C' && p[1] == ':')) ++p;
  }
  const std::size_t n = static_cast<std::size_t>(p - text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  std::free(word->graminfo);
  word->graminfo = nullptr;
  if (copy != nullptr) {
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    word->graminfo = copy;
  }
  return *p != '\0' ? p : nullptr;
}

char* re_get_egram_gt(char* text, in_word* word) {
  if (text == nullptr || word == nullptr) return text;
  if (text[0] == '[') return re_get_wgram(1, text, word, word->type);
  if (word->type == 'S') word->person = 3;
  return text;
}

char* er_get_rgram_gt(char* text, in_word* word) {
  if (text == nullptr || word == nullptr) return text;
  if (text[0] == '[') return er_get_wgram(0, text, word, word->type);
  char* p = text;
  switch (word->type) {
    case 'P':
      for (;; ++p) {
        unsigned char v;
        switch (U(*p)) {
          case 0x82: v = 8; break;
          case 0x84: v = 4; break;
          case 0x88: v = 0; break;
          case 0x8F: v = 32; break;
          case 0x90: v = 2; break;
          case 0x92: v = 16; break;
          default: return p;
        }
        word->feat_c = v;
      }
    case 'S':
      word->person = 3;
      break;
    case 'n':
      word->number = 1;
      word->type = 'N';
      break;
    default:
      break;
  }
  return p;
}

int xv_syn(int c) {
  switch (c) {
    case 'E': case 'G': case 'V': case 'Z': case 'e': case 'g': case 'v':
      return 'V';
    default:
      return c;
  }
}

namespace {

// The bytes at which the scan for the end of a variant stops to look: the
// NUL, the openings of groups, the code letters ('W' among them), '#' and
// the backslash.
struct VariantStops {
  bool at[256] = {};
  constexpr VariantStops() {
    for (int c = 'A'; c <= 'Z'; ++c) at[c] = true;
    at[0] = true;
    for (const unsigned char c : {'{', '[', '#', '\\'}) at[c] = true;
  }
};
constexpr VariantStops kVariantStops;

}  // namespace

char* VariantTextEnd(char* p) {
  const auto code = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '#'; };
  for (;;) {
    while (!kVariantStops.at[U(*p)]) ++p;
    const unsigned char c = U(*p);
    if (c == '\0') break;
    if (c == '{' || c == '[') {
      char* close = std::strchr(p + 1, c == '{' ? '}' : ']');
      if (close == nullptr) return p + std::strlen(p);
      p = close + 1;
      continue;
    }
    if (c == 'W') {
      if (code(U(p[1]))) break;
      char* slash = std::strchr(p, '/');
      p = slash != nullptr ? slash + 1 : p + std::strlen(p);
      continue;
    }
    break;  // a code letter, '#' or the backslash
  }
  return p;
}
