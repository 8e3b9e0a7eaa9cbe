// The sentence tokenizer: the text of one sentence becomes the queue of word
// records between two '*' frame records, which goes to the engine facade
// when it holds a counted word.  The same tokenizer, in list-marker mode
// (mode '='), fills the one-line queue of the list-marker check.
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "app/engine.h"
#include "app/parallel.h"
#include "app/facade.h"
#include "foundation/codepage.h"
#include "foundation/findbuffer.h"
#include "foundation/language.h"
#include "foundation/strlex.h"
#include "foundation/translit.h"
#include "lexicon/dicsys.h"
#include "lexicon/word.h"
#include "rules/themes.h"

namespace {

// Substitutions and special characters apply to tokens shorter than this.
constexpr std::size_t kSubstituteLimit = 80;
// Room for the result of a substitution.
constexpr std::size_t kSubstituteSize = kDicSysBufferSize;
// Characters carried over to the next record at most.
constexpr std::size_t kCarriedMax = 3;
// Control code that the Windows input page leaves for a carried character.
constexpr unsigned char kCarriedCode = 31;

unsigned char U(char c) { return static_cast<unsigned char>(c); }

// A position or a count as the 16-bit record fields and the word count hold
// it: a value past their range stays at the largest one instead of wrapping.
short Held(std::size_t v) { return v > SHRT_MAX ? SHRT_MAX : static_cast<short>(v); }

void CountWord(short* count) {
  if (*count < SHRT_MAX) ++*count;
}

bool IsEol(unsigned char c) { return c == '\r' || c == '\n'; }

// The type of a delimiter record: its character, with every dash as '-',
// every comma as ',', every double quote as '"', every apostrophe as '\''
// and a full stop as '#'.
unsigned char DelimiterType(unsigned char c) {
  if (IsSourceDash(c)) return '-';
  if (IsSourceComma(c)) return ',';
  if (IsSourceQmark(c)) return '"';
  if (IsSourceApostrophe(c)) return '\'';
  if (c == '.') return '#';
  return c;
}

// The length of a marker (only its first two characters count).
std::size_t MarkerLength(const char* marker) { return strnlen(marker, 2); }

// A marker as it counts: its first two characters.
std::string_view Marker(const char* marker) { return std::string_view(marker, MarkerLength(marker)); }

bool BeginsWith(const std::string& t, std::string_view marker) {
  return !marker.empty() && t.size() >= marker.size() && t.compare(0, marker.size(), marker) == 0;
}

bool EndsWith(const std::string& t, std::string_view marker) {
  return !marker.empty() && t.size() >= marker.size() &&
         t.compare(t.size() - marker.size(), marker.size(), marker) == 0;
}

// Appends c to a short field of at most kCarriedMax characters.
bool AppendCarried(char* field, unsigned char c) {
  const std::size_t n = strnlen(field, kCarriedMax + 1);
  if (n >= kCarriedMax) return false;
  field[n] = static_cast<char>(c);
  field[n + 1] = '\0';
  return true;
}

in_word* LastRecord(QueHead* queue) {
  return queue->head != nullptr ? static_cast<in_word*>(queue->tail) : nullptr;
}

// Letters, capitals, digits, Cyrillic letters and other characters of one
// part of a token.
struct PartCounts {
  std::size_t latin = 0;
  std::size_t capitals = 0;
  std::size_t digits = 0;
  std::size_t cyrillic = 0;
  std::size_t other = 0;
};

// The record type of a part: '#' for a mixed or foreign part, 'H' for a
// number, '?' for a word to look up.
unsigned char PartType(const PartCounts& c, bool switchTU) {
  const bool letters = c.latin > 0 || c.cyrillic > 0;
  if ((letters && c.digits > 0) || c.cyrillic > 0 || c.other > 0 ||
      (switchTU && c.capitals >= 2 && letters)) {
    return '#';
  }
  if (c.digits > 0) return 'H';
  return '?';
}

}  // namespace

// Punctuation in the tokenizer's sense: not an ASCII letter or digit, not a
// Cyrillic letter, and not a letter of the source language (an accented
// letter such as a capital A grave is part of its word, never a mark to
// split off).
static bool IsTokenPunct(CEngine& e, unsigned char c) {
  return c != 0 && IsSourcePunct(c) != 0 && e.IsSourceAlpha(c) == 0;
}

short CEngine::IsLeadingPunct(const char* token) {
  if (token == nullptr) return 0;
  const unsigned char c = U(token[0]);
  if (!IsTokenPunct(*this, c) || c == '.' || c == '_' || c == '?') return 0;
  if ((c == '#' || c == '/') && token[1] != '\0' && IsSourceAlpha(U(token[1]))) return 0;
  return 1;
}

short CEngine::IsTrailingPunct(const char* token, std::size_t i) {
  const unsigned char c = U(token[i]);
  if (!IsTokenPunct(*this, c) || c == '_') return 0;
  // A full stop after a letter belongs to the word (an abbreviation); the
  // scan never looks before the token's start.
  if (c == '.' && i > 0 && IsSourceAlpha(U(token[i - 1]))) return 0;
  return 1;
}

short CEngine::ProcessSentence(char* text, QueHead* queue, short endch) {
  if (queue == nullptr) return 2;
  if (parallel != nullptr && parallel->Process(*this, text, queue, endch)) {
    FlushHeldFiles();  // what the analysis wrote, repeated
    return 2;
  }
  enque_dlm(queue, '*', '*');
  const short n = Tokenize(text, queue, endch);
  if (enque_dlm(queue, '*', '*') == nullptr) {
    // No room for the closing frame: the last record stands in for it.
    if (in_word* last = LastRecord(queue)) {
      last->type = '*';
      last->dlm = '*';
      last->kind = 'D';
    }
  }
  if (n > 0) {
    block.statWords = AddCount(block.statWords, n);
    AllocLabelTable(1);
    if (CurrentEngine != nullptr) CurrentEngine->Translate(endch, 0);
  }
  if (output != nullptr) {
    output[0] = '\0';
    BuildOutput(queue, output, kOutputSize, 0);
  }
  block.statSentences = AddCount(block.statSentences, 1);
  if (sentenceHasOutput != 0) block.statOutSentences = AddCount(block.statOutSentences, 1);
  clrtrans(queue);
  FlushHeldFiles();  // the result files once a sentence
  return 2;
}

short CEngine::Tokenize(char* text, QueHead* queue, short mode, short recordLimit) {
  if (text == nullptr || queue == nullptr) return 0;
  const bool bullets = mode == '=';
  const std::string_view S = Marker(block.startMarker);
  const std::string_view E = Marker(block.endMarker);
  CStrLex lex;
  short count = 0;

  // A word hyphenated at a line end waits here, dash included, for its
  // continuation at the start of the next line.
  std::string pending;
  std::size_t pendingLength = 0;  // the word before the dash
  std::size_t pendingPos = 0;

  // The output of the substitutions, taken over at once after each call: one
  // buffer serves every call (a line's tokens are changed twice, once for the
  // list markers and once in its sentence).
  thread_local std::string substituted(kSubstituteSize, '\0');

  // A punctuation character as a delimiter record (or carried over to the
  // neighbouring record); false when no record can be had.
  in_word* lastDelimiter = nullptr;
  auto enquePunct = [&](unsigned char c, unsigned char spacing, const std::size_t* pos) -> bool {
    if (block.inputCodePage == 1 && c == kCarriedCode) {
      if (AppendCarried(carriedBefore, c)) return true;
      in_word* last = LastRecord(queue);
      if (last != nullptr && AppendCarried(last->punctafter, c)) return true;
    }
    in_word* d = enque_dlm(queue, c, spacing);
    if (d == nullptr) return false;
    d->type = DelimiterType(c);
    if (pos != nullptr) d->pos = Held(*pos);
    if (carriedBefore[0] != '\0') {
      WordFieldCopy(d->carried, carriedBefore);
      carriedBefore[0] = '\0';
    }
    lastDelimiter = d;
    return true;
  };

  // The joined text of a pending hyphen join and the next part: with its
  // dash when the dictionaries hold it so, else without.  A word at the
  // start of a sentence or written in capitals ("Well-" "known") is looked
  // up in small letters too, as the finder looks such words up.
  auto joinPending = [&](const std::string& part) {
    std::string joined = pending + part;
    char* found = nullptr;
    if (dicsys != nullptr) {
      for (auto& pair : dicsys->hit) pair[0] = pair[1] = nullptr;
      found = dic_find(dicsys, &dicsys->ques[1], joined.c_str(), 0);
      if (found == nullptr) {
        std::string lower = joined;
        StrSourceLower(lower.data());
        if (lower != joined) {
          for (auto& pair : dicsys->hit) pair[0] = pair[1] = nullptr;
          found = dic_find(dicsys, &dicsys->ques[1], lower.c_str(), 0);
        }
      }
    }
    if (found == nullptr) joined.erase(pendingLength, 1);
    return joined;
  };

  // Punctuation that makes a dash beside it a dash rather than a hyphen
  // (an apostrophe belongs to its word: "will-o'-the-wisp").
  auto punctNextToDash = [&](unsigned char c) {
    return IsTokenPunct(*this, c) && !IsSourceApostrophe(c) && !IsSourceDash(c);
  };

  // Steps 4 and 5 for one token, or one part of a token split at a dash:
  // its leading punctuation, the word and its trailing punctuation.  `b` is
  // its position, `e` the character after it, `spaced` whether a blank
  // precedes it, `beforeDash` whether a dash follows it (a full stop there
  // ends a sentence, it is no abbreviation).  False when a record cannot be
  // had.
  // Whether the token being cut is followed, after blanks, by a full stop
  // (an ellipsis set off from the word: "thought. ...", also where it is
  // the sentence's end mark): the word's own full stop then ends a clause,
  // a mark of its own, and is no abbreviation's.
  bool beforeDots = false;
  auto piece = [&](std::string t, std::size_t b, unsigned char e, bool spaced, bool beforeDash) -> bool {
    const unsigned char f = t.empty() ? 0 : U(t[0]);

    // 4. Leading punctuation, each character a delimiter record.
    lastDelimiter = nullptr;
    std::size_t lead = 0;
    if (IsLeadingPunct(t.c_str())) {
      do {
        const unsigned char c = U(t[lead]);
        const bool first = lead == 0;
        if (!enquePunct(c, first && spaced ? ' ' : 0, first ? &b : nullptr)) return false;
        ++lead;
        ++b;
      } while (lead < t.size() && IsTokenPunct(*this, U(t[lead])) && t[lead] != '_');
      t.erase(0, lead);
    }
    if (t.empty()) return true;

    // 5. The word and its trailing punctuation.
    std::size_t L = t.size();
    const bool closingApostrophe = L > 1 && IsSourceApostrophe(U(t[L - 1])) && IsSourceApostrophe(f);
    if (closingApostrophe) --L;
    if (lead > 0 && pending.empty() && lastDelimiter != nullptr) lastDelimiter->mark = ' ';

    std::size_t k = L;
    bool ownStop = false;  // the word's full stop before dots, a mark of its own
    while (k > 0) {
      if (IsTrailingPunct(t.c_str(), k - 1) || (beforeDash && t[k - 1] == '.')) {
        --k;
      } else if (beforeDots && k == L && t[k - 1] == '.') {
        --k;
        ownStop = true;
      } else {
        break;
      }
    }

    std::size_t trailFrom = k;
    // A token of punctuation alone (a full stop set off by blanks, ". . .")
    // has no word to look up.
    if (k > 0 || !pending.empty()) {
      const std::string part = t.substr(0, k);
      // Only a single dash is a hyphen: "word--" at a line end is a dash.
      const bool lineEndHyphen = k + 1 == L && IsSourceDash(U(t[k])) && IsEol(e);
      if (lineEndHyphen) {
        // Hyphenated at the line end: the word waits for its continuation.
        // A join already waiting takes this part in first.
        if (pending.empty()) {
          pendingPos = b;
          pending = part;
        } else {
          pending = joinPending(part);
        }
        pendingLength = pending.size();
        pending += t[k];
        trailFrom = k + 1;
      } else if (pending.empty()) {
        if (ClassifyToken(queue, part.c_str(), &count, Held(b)) == nullptr) return false;
      } else {
        const std::string joined = joinPending(part);
        pending.clear();
        if (ClassifyToken(queue, joined.c_str(), &count, Held(pendingPos)) == nullptr) return false;
      }
    }
    if (closingApostrophe) ++L;

    const bool dropTrailing = !beforeDash && !ownStop && t[L - 1] == '.' && !(L >= 2 && isdigit_(U(t[L - 2])));
    if (!dropTrailing) {
      for (std::size_t i = trailFrom; i < L; ++i) {
        if (!enquePunct(U(t[i]), 0, nullptr)) return false;
      }
    }
    return true;
  };

  for (const char* start = lex.First(text); start != nullptr; start = lex.Next()) {
    std::string t(start, static_cast<std::size_t>(lex.LastLen()));
    std::size_t b = static_cast<std::size_t>(start - text);
    const unsigned char e = lex.LastEnd() != nullptr ? U(*lex.LastEnd()) : 0;

    // 1-2. Pass-through spans.
    if (!bullets) {
      if (BeginsWith(t, S)) {
        spanOpen = 1;
        t.erase(0, S.size());
        if (!t.empty() && t[0] == '=') {
          t.erase(0, 1);
          spanTransliterate = 1;
        }
      }
      if (spanOpen == 0 && !EndsWith(t, E)) {
        if (BeginsWith(t, E)) {
          t.erase(0, E.size());
          spanOpen = spanTransliterate = 0;
        }
      } else {
        if (EndsWith(t, E)) {
          t.erase(t.size() - E.size());
          spanOpen = 0;
          if (spanTransliterate == 1) spanTransliterate = 2;
        }
        if (!t.empty()) {
          in_word* w = enque_word(queue, '#', t.c_str());
          if (w == nullptr) return count;
          if (spanTransliterate != 0) {
            xliterate(w->tranbuf, sizeof w->tranbuf, t.c_str(), 1);
            w->status = 3;
            w->mark = '=';
          }
        }
        if (spanTransliterate == 2) spanTransliterate = 0;
        continue;
      }
    } else {
      if (BeginsWith(t, S)) {
        t.erase(0, S.size());
        bulletSpanOpen = 1;
      }
      if (EndsWith(t, E)) {
        t.erase(t.size() - E.size());
        bulletSpanOpen = 1;
      }
      if (BeginsWith(t, E)) {
        t.erase(0, E.size());
        bulletSpanOpen = 1;
      }
    }
    if (recordLimit > 0 && count > 0 && pending.empty() && queue->tail != nullptr &&
        queue->tail->seq >= recordLimit)
      continue;

    // 3. Special characters and substitutions.
    openChar[0] = closeChar[0] = '\0';
    if (!t.empty() && t.size() < kSubstituteLimit) {
      if (block.specialChars != 0) {
        char special[kSubstituteLimit * 2];
        if (zr_codr_create_spec_chars(special, sizeof special, t.c_str(), block.direction) != nullptr) {
          t = special;
        }
      }
      if (changesBuffer != nullptr) {
        ChangeWord(changesBuffer, t.c_str(), substituted.data(), substituted.size());
        t = substituted.c_str();
      }
    }
    // A dash inside the token that is not a hyphen (two or more dashes, or
    // a dash next to punctuation: "son;--but", "John.--\"It") separates
    // words: the parts around it are tokens of their own, joined to it
    // without blanks.  Only the last part reaches the token's end, where a
    // line end may follow.
    std::size_t from = 0;
    for (std::size_t p = 1; p < t.size(); ++p) {
      if (!IsSourceDash(U(t[p])) || IsSourceDash(U(t[p - 1]))) continue;
      std::size_t q = p;
      while (q < t.size() && IsSourceDash(U(t[q]))) ++q;
      if (q == t.size()) break;  // dashes that end the token are trailing punctuation
      if (q - p < 2 && !punctNextToDash(U(t[p - 1])) && !punctNextToDash(U(t[q]))) {
        p = q;
        continue;
      }
      if (!piece(t.substr(from, p - from), b + from, U(t[p]), from == 0, true)) {
        return count;
      }
      for (std::size_t i = p; i < q; ++i) {
        if (!enquePunct(U(t[i]), 0, nullptr)) return count;
      }
      lastDelimiter->mark = ' ';  // no blank between the dash and the next word
      from = q;
      p = q;
    }
    const char* after = lex.LastEnd();
    while (after != nullptr && *after != '\0' && isspace_(U(*after)) != 0) ++after;
    beforeDots = after != nullptr && (*after == '.' || (*after == '\0' && mode == '.'));
    const bool last = piece(t.substr(from), b + from, e, from == 0, false);
    beforeDots = false;
    if (!last) return count;
  }

  // A hyphenated word at the very end of the text has no continuation; it
  // is classified as it stands rather than lost.
  if (!pending.empty()) ClassifyToken(queue, pending.c_str(), &count, Held(pendingPos));
  return count;
}

in_word* CEngine::ClassifyToken(QueHead* queue, const char* t, short* count, short pos) {
  if (queue == nullptr || t == nullptr || count == nullptr) return nullptr;
  auto takeCarried = [this](in_word* w) {
    if (carriedBefore[0] == '\0') return;
    WordFieldCopy(w->punctbefore, carriedBefore);
    carriedBefore[0] = '\0';
  };
  auto special = [](in_word* w) {
    w->feat_g = 1;
    w->person = 3;
  };

  // 1. A number: digits with full stops and commas.
  if (isdigit_(U(t[0])) && std::strspn(t, "0123456789.,") == std::strlen(t)) {
    return enque_word(queue, 'H', t);
  }

  // 2. Special tokens and words of the words list are not looked up.
  if (t[0] == '.' || t[0] == '#' || t[0] == '_' || t[0] == '?' || IsWordInFindBuffer(t)) {
    in_word* w = enque_word(queue, t[0] == '_' ? '?' : '#', t);
    if (w == nullptr) return nullptr;
    special(w);
    takeCarried(w);
    return w;
  }

  // 3-5. The parts between dashes, slashes, opening brackets and commas.
  const bool switchTU = block.switchTU != 0;
  in_word* frame = static_cast<in_word*>(queue->head);
  PartCounts c;
  std::size_t i = 0;
  if (t[0] == '/') {
    c.other = 1;
    i = 1;
  }
  std::size_t partBegin = 0;
  bool hyphen = false;
  for (; t[i] != '\0'; ++i) {
    const unsigned char ch = U(t[i]);
    const bool dash = IsSourceDash(ch) != 0;
    const bool comma = IsSourceComma(ch) != 0;
    const bool split = dash || ch == '(' || ch == '[' || ch == '/' || (comma && !isdigit_(U(t[i + 1])));
    if (!split) {
      if (isoemalpha(ch)) {
        ++c.latin;
        if (isoemupper(ch)) ++c.capitals;
      } else if (isdigit_(ch)) {
        ++c.digits;
      } else if (isruoemalpha(ch)) {
        ++c.cyrillic;
      } else if (ch != 2 && ch != kCarriedCode && !IsSourceApostrophe(ch) && ch != '.') {
        ++c.other;
      }
      continue;
    }
    const bool onlyLetters = (c.latin > 0 || c.cyrillic > 0) && c.digits == 0 && c.other == 0;
    if (onlyLetters && (dash || ch == '/')) hyphen = true;
    unsigned char type = PartType(c, switchTU);
    // A hyphenated word (well-known, self-made/home-made) stays one word.
    if (hyphen && type == '?' && (dash || ch == '/')) continue;

    const std::string part(t + partBegin, i - partBegin);
    in_word* w = enque_word(queue, type, part.c_str());
    if (w == nullptr) return nullptr;
    type = w->type;  // a text too long for a record makes it a '#' token
    takeCarried(w);
    w->pos = pos;
    pos = Held(static_cast<std::size_t>(pos) + part.size());
    if (type == '#') special(w);
    w->did = Held(c.capitals);
    in_word* d = enque_dlm(queue, ch, 0);
    if (d == nullptr) return nullptr;
    d->mark = ' ';
    d->pos = pos;
    pos = Held(static_cast<std::size_t>(pos) + 1);
    d->type = DelimiterType(ch);
    CountWord(count);
    w->wordno = static_cast<std::uint16_t>(*count);
    if (*count == 1 && type == '?' && frame != nullptr) frame->did = Held(c.capitals);
    c = PartCounts();
    hyphen = false;
    partBegin = i + 1;
  }

  const std::string part(t + partBegin);
  in_word* w = enque_word(queue, PartType(c, switchTU), part.c_str());
  if (w == nullptr) return nullptr;
  takeCarried(w);
  w->pos = pos;
  if (w->type == '?') {
    CountWord(count);
    w->wordno = static_cast<std::uint16_t>(*count);
    w->did = Held(c.capitals);
    if (*count == 1 && frame != nullptr) frame->did = Held(c.capitals);
  } else if (w->type == '#') {
    special(w);
  }
  return w;
}
