// The sentence tokenizer: the text of one sentence becomes the queue of word
// records between two '*' frame records, which goes to the engine facade
// when it holds a counted word.  The same tokenizer, in list-marker mode
// (mode '='), fills the one-line queue of the list-marker check.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "app/engine.h"
#include "app/parallel.h"
#include "app/facade.h"
#include "foundation/codepage.h"
#include "foundation/findbuffer.h"
#include "foundation/language.h"
#include "foundation/listfile.h"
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

// The marker is at most two characters long.
bool BeginsWith(std::string_view t, std::string_view marker) {
  if (marker.empty() || t.size() < marker.size()) return false;
  return t[0] == marker[0] && (marker.size() == 1 || t[1] == marker[1]);
}

bool EndsWith(std::string_view t, std::string_view marker) {
  if (marker.empty() || t.size() < marker.size()) return false;
  return BeginsWith(t.substr(t.size() - marker.size()), marker);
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

namespace {

// The classes of a byte as the tokenizer reads them, from one table made
// for the source language and the internal code page (the tests of the
// code-page functions, read once for each byte instead of once a character).
enum ByteClass : std::uint16_t {
  kDash = 1 << 0,         // a dash of the source page
  kComma = 1 << 1,        // a comma of the source page
  kApostrophe = 1 << 2,   // an apostrophe of the source page
  kTokenPunct = 1 << 3,   // punctuation that splits off: not a letter of the source language
  kSourceAlpha = 1 << 4,  // a letter of the source language
  kLatin = 1 << 5,        // a letter of the DOS page
  kUpper = 1 << 6,        // a capital of the DOS page
  kDigit = 1 << 7,        // '0' to '9'
  kCyrillic = 1 << 8,     // a Cyrillic letter of the DOS page
  kBlank = 1 << 9,        // a character between tokens
  kNul = 1 << 10,         // the end of the text
  kSplitter = 1 << 11,    // a dash, '(', '[' or '/': a word's parts split there
  kOther = 1 << 12,       // none of the DOS page's letters or digits, and counts against a word
  kSpace = 1 << 13,       // a blank as isspace_ takes it: tab to carriage return, and space
  kFullStop = 1 << 14,    // '.'
};

struct ByteClasses {
  std::uint16_t of[256] = {};
  bool Is(unsigned char c, std::uint16_t cls) const { return (of[c] & cls) != 0; }
  bool Is(char c, std::uint16_t cls) const { return Is(U(c), cls); }
};

// A text whose bytes have the classes `seen` (some byte) and `every` (every
// byte) is a word of letters alone: no punctuation or dash splits off it or
// splits it.
bool LettersAlone(std::uint16_t seen, std::uint16_t every) {
  return (every & kLatin) != 0 &&
         (seen & (kCyrillic | kDigit | kOther | kTokenPunct | kFullStop | kSplitter | kComma | kApostrophe)) == 0;
}

// The table of the engine's current source language and internal code
// page; made again only when one of them has changed.
const ByteClasses& ClassesOf(CEngine& e) {
  struct Cached {
    bool valid = false;
    short code = 0;
    char direction[kDirectionWidth] = {};  // the source language is read from it
    bool russian = false;
    ByteClasses table;
  };
  thread_local Cached cache;
  const short code = zr_codr_get_internal_code();
  if (cache.valid && cache.code == code &&
      std::memcmp(cache.direction, e.block.direction, sizeof cache.direction) == 0) {
    return cache.table;
  }
  std::memcpy(cache.direction, e.block.direction, sizeof cache.direction);
  const bool russian = e.IsRussian(e.GetSourceLanguage(nullptr)) != 0;
  if (cache.valid && cache.code == code && cache.russian == russian) return cache.table;
  for (int c = 0; c < 256; ++c) {
    std::uint16_t f = 0;
    if (IsSourceDash(c)) f |= kDash;
    if (IsSourceComma(c)) f |= kComma;
    if (IsSourceApostrophe(c)) f |= kApostrophe;
    if (e.IsSourceAlpha(c)) f |= kSourceAlpha;
    if (c != 0 && IsSourcePunct(c) && (f & kSourceAlpha) == 0) f |= kTokenPunct;
    if (isoemalpha(c)) f |= kLatin;
    if (isoemupper(c)) f |= kUpper;
    if (isdigit_(c)) f |= kDigit;
    if (isruoemalpha(c)) f |= kCyrillic;
    if (c != 0 && std::strchr(strlex_default_pic, c) != nullptr) f |= kBlank;
    if (c == 0) f |= kNul;
    if (c == '.') f |= kFullStop;
    if ((c >= 0x09 && c <= 0x0D) || c == ' ') f |= kSpace;
    if ((f & kDash) != 0 || c == '(' || c == '[' || c == '/') f |= kSplitter;
    if ((f & (kLatin | kDigit | kCyrillic | kApostrophe)) == 0 && c != 2 && c != kCarriedCode && c != '.') f |= kOther;
    cache.table.of[c] = f;
  }
  cache.code = code;
  cache.russian = russian;
  cache.valid = true;
  return cache.table;
}

// A leading character that splits off as punctuation: not a full stop,
// '_' or '?', and not '#' or '/' before a letter.
bool LeadingPunct(const ByteClasses& cls, std::string_view t) {
  if (t.empty()) return false;
  const unsigned char c = U(t[0]);
  if (!cls.Is(c, kTokenPunct) || c == '.' || c == '_' || c == '?') return false;
  return !((c == '#' || c == '/') && t.size() > 1 && cls.Is(t[1], kSourceAlpha));
}

// t[i] splits off at the end of the token.  A full stop after a letter
// belongs to the word (an abbreviation); the test never looks before the
// token's start.
bool TrailingPunct(const ByteClasses& cls, std::string_view t, std::size_t i) {
  const unsigned char c = U(t[i]);
  if (!cls.Is(c, kTokenPunct) || c == '_') return false;
  return !(c == '.' && i > 0 && cls.Is(t[i - 1], kSourceAlpha));
}

// Marks that close what a word opened: brackets, quotation marks and the
// asterisk of emphasis.
bool ClosingMarksOnly(const ByteClasses& cls, std::string_view t) {
  for (const char c : t) {
    if (c != ')' && c != ']' && c != '*' && !IsSourceQmark(U(c)) && !cls.Is(c, kApostrophe)) return false;
  }
  return true;
}

// A list text kept with what was read from it, read again only when the
// text differs from the copy.
template <class Read>
struct ListMemo {
  std::string text;
  Read read;
  bool valid = false;

  const Read& Of(const char* list) {
    const std::size_t n = std::strlen(list);
    if (valid && text.size() == n && std::memcmp(text.data(), list, n) == 0) return read;
    text.assign(list, n);
    read = Read();
    read.From(text);
    valid = true;
    return read;
  }
};

// What a word of the words list can look like: a word is in the list when
// a line feed, the word and a carriage return stand in the text, so when a
// line ended by a carriage return holds exactly it.  Its first and last
// characters and its length (63 for any longer one) are those of such a
// line.
struct LineShapes {
  bool stop[256] = {true};  // NUL, and the line ends '\r' and '\n'
  bool first[256] = {};
  bool last[256] = {};
  std::uint64_t lengths = 0;
  void From(const std::string& text) {
    stop[U('\r')] = stop[U('\n')] = true;
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
      const std::size_t end = text.find_first_of("\r\n", i + 1);
      if (end == std::string::npos || text[end] != '\r' || end == i + 1) continue;
      first[U(text[i + 1])] = true;
      last[U(text[end - 1])] = true;
      lengths |= std::uint64_t{1} << std::min<std::size_t>(end - i - 1, 63);
    }
  }
};

// The shapes of the lines of the words list (or the text searched in its
// place), or null when there is no list.
const LineShapes* WordsListShapes(CEngine& e) {
  const char* text = e.findText;
  if (text == nullptr && e.wordsBuffer != nullptr) text = e.wordsBuffer->GetBuffer();
  if (text == nullptr) return nullptr;
  thread_local ListMemo<LineShapes> memo;
  return &memo.Of(text);
}

// Whether a word with no line end in it has the shape of a line of the
// words list.
bool HasLineShape(const LineShapes& shapes, std::string_view word) {
  return shapes.first[U(word[0])] && shapes.last[U(word.back())] &&
         (shapes.lengths & (std::uint64_t{1} << std::min<std::size_t>(word.size(), 63))) != 0;
}

// Whether the word is in the words list: the list is searched only for a
// word of the shape of one of its lines.
bool InWordsList(CEngine& e, const LineShapes* shapes, const char* word) {
  if (shapes == nullptr || word[0] == '\0') return false;
  std::size_t n = 0;
  while (!shapes->stop[U(word[n])]) ++n;
  if (word[n] != '\0') return e.IsWordInFindBuffer(word) != 0;  // no line of its own
  return HasLineShape(*shapes, std::string_view(word, n)) && e.IsWordInFindBuffer(word) != 0;
}

// The characters that begin a key of the substitution list, and where the
// list's cursor stands after a walk that matches nothing (as ChangeWord
// walks the list).
struct KeyStarts {
  bool starts[256] = {true};  // NUL too: a walk over a token stops there
  std::size_t end = 0;
  void From(const std::string& text) {
    const auto lineEnd = [](char c) { return c == '\r' || c == '\n' || c == '\0'; };
    std::size_t line = 2;  // after the leading "\r\n"
    for (;;) {
      const std::size_t k = text[line] == '\n' ? line + 1 : line;
      if (k >= text.size()) {
        end = line;
        return;
      }
      if (!lineEnd(text[k]) && text[k] != '=') starts[U(text[k])] = true;
      const std::size_t cr = text.find('\r', k);
      if (cr == std::string::npos) {
        end = text.size();
        return;
      }
      line = cr + 1;
    }
  }
};

// The key starts of the substitution list (with a buffer), or null when it
// has too short a text to be walked (ChangeWord then reads it for every
// token).
const KeyStarts* SubstitutionKeys(CFindBuffer* list) {
  if (std::strlen(list->list) < 2) return nullptr;
  thread_local ListMemo<KeyStarts> memo;
  return &memo.Of(list->list);
}

// The token through the substitution list: `changed` itself when no
// character of it begins a key (the list's cursor then left where
// ChangeWord leaves it), else ChangeWord's output in `out`.  The key starts
// are read at the first token and kept for the rest of the text.
const char* Substitute(CFindBuffer* list, std::optional<const KeyStarts*>& known, const char* changed,
                       std::string& out) {
  if (list->GetBuffer() == nullptr) return changed;
  if (!known) known = SubstitutionKeys(list);
  if (const KeyStarts* keys = *known) {
    const char* c = changed;
    while (!keys->starts[U(*c)]) ++c;
    if (*c == '\0') {
      if (changed[0] != '\0') list->pos = list->list + keys->end;
      return changed;
    }
  }
  ChangeWord(list, changed, out.data(), out.size());
  return out.c_str();
}

// Whether the substitution list leaves the token t (no NUL in it) as it is
// because no character of it begins a key: the list's cursor is then left
// where ChangeWord leaves it, as Substitute does.  False when the token
// must go through Substitute.
bool SubstitutionKeeps(CFindBuffer* list, std::optional<const KeyStarts*>& known, std::string_view t) {
  if (list == nullptr || list->GetBuffer() == nullptr) return true;
  if (!known) known = SubstitutionKeys(list);
  const KeyStarts* keys = *known;
  if (keys == nullptr) return false;
  // Every byte is read: a branch a token, not a branch a byte.
  bool keyed = false;
  for (const char c : t) keyed |= keys->starts[U(c)];
  if (keyed) return false;
  if (!t.empty()) list->pos = list->list + keys->end;
  return true;
}

// What the classification of a token reads: the byte table and the shapes
// of the words list, the latter read at the first word that needs it and
// kept for the rest of the text (the list does not change while a text is
// cut into tokens).
struct TokenTables {
  CEngine& e;
  const ByteClasses& cls;
  bool wordsRead = false;
  const LineShapes* words = nullptr;

  const LineShapes* Words() {
    if (!wordsRead) {
      words = WordsListShapes(e);
      wordsRead = true;
    }
    return words;
  }
};

in_word* Classify(CEngine& e, TokenTables& tables, QueHead* queue, const char* t, short* count, short pos);
in_word* ClassifyLetters(TokenTables& tables, QueHead* queue, std::string_view t, std::uint16_t seen,
                         std::uint16_t every, short* count, short pos);

}  // namespace

short CEngine::IsLeadingPunct(const char* token) {
  if (token == nullptr) return 0;
  return LeadingPunct(ClassesOf(*this), token) ? 1 : 0;
}

short CEngine::IsTrailingPunct(const char* token, std::size_t i) {
  return TrailingPunct(ClassesOf(*this), std::string_view(token, i + 1), i) ? 1 : 0;
}

short CEngine::ProcessSentence(char* text, QueHead* queue, short endch) {
  if (queue == nullptr) return 2;
  if (parallel != nullptr && parallel->Process(*this, text, queue, endch)) return 2;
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
    if (CurrentEngine != nullptr) {
      // The inflected texts are read where the generated text is written.
      CurrentEngine->formsRead = block.lineLayout != 0;
      CurrentEngine->Translate(endch, 0);
    }
  }
  if (output != nullptr) {
    output[0] = '\0';
    // The generated text is read only where it is laid out and written.
    BuildOutput(queue, output, kOutputSize, 0, block.lineLayout != 0);
  }
  block.statSentences = AddCount(block.statSentences, 1);
  if (sentenceHasOutput != 0) block.statOutSentences = AddCount(block.statOutSentences, 1);
  clrtrans(queue);
  EndSentenceOfHeldFiles();  // the result files at a sentence's end
  return 2;
}

short CEngine::Tokenize(char* text, QueHead* queue, short mode, short recordLimit) {
  if (text == nullptr || queue == nullptr) return 0;
  const ByteClasses& cls = ClassesOf(*this);
  TokenTables tables{*this, cls};
  std::optional<const KeyStarts*> keys;
  const bool bullets = mode == '=';
  const std::string_view S = Marker(block.startMarker);
  const std::string_view E = Marker(block.endMarker);
  short count = 0;

  // A word hyphenated at a line end waits here, dash included, for its
  // continuation at the start of the next line.
  std::string pending;
  std::size_t pendingLength = 0;  // the word before the dash
  std::size_t pendingPos = 0;

  // The output of the substitutions: one buffer serves every call (a line's
  // tokens are changed twice, once for the list markers and once in its
  // sentence); a token points into it until the next token is changed.
  thread_local std::string substituted(kSubstituteSize, '\0');
  // A word or a span's text as the records take it, with its NUL.
  thread_local std::string word;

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
    // An asterisk inside a sentence sets words off for emphasis ("the
    // *first* sin"), as quotation marks do; typed as the frame it would end
    // the clause for the rules.
    if (!bullets && c == '*') d->type = '"';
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
  auto joinPending = [&](std::string_view part) {
    std::string joined = pending;
    joined += part;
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
    return cls.Is(c, kTokenPunct) && !cls.Is(c, kApostrophe | kDash);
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
  // Whether the token being cut holds no punctuation and no full stop: it
  // then has none to split off at either end.
  bool punctFree = false;
  // The first character after the blanks that follow the token being cut
  // (NUL at the text's end).
  unsigned char nextChar = 0;
  // Whether a dash set off by blanks follows the token being cut ("property.
  // -- Dickens"): a dash of two or more characters, or one with a blank or
  // the text's end after it (not a minus: "-5").
  bool dashNext = false;
  // Whether the dictionaries hold the word in small letters without its
  // full stop and not with it ("beloved." of "beloved. stardate", where a
  // sentence goes on in small letters): the full stop is then no
  // abbreviation's.  A word they hold only after a prefix of the prefix
  // list, as the finder will cut it ("overstudying." of "overstudying.
  // cerebral"), counts as held.
  auto knownWithoutStop = [&](std::string_view dotted) {
    if (dicsys == nullptr) return false;
    std::string key(dotted);
    StrSourceLower(key.data());
    const auto holds = [&](std::string_view k) {
      const std::string z(k);
      return dic_entry_star(dic_find_aside(dicsys, z.c_str()), z.c_str(), z.size()) != nullptr;
    };
    if (holds(key)) return false;
    key.pop_back();
    if (holds(key)) return true;
    CListFile* prefixes = GetPrefixList();
    const tagLIST_ITEM* item = prefixes != nullptr ? prefixes->Find(key.c_str(), 0) : nullptr;
    if (item == nullptr || item->word == nullptr || item->len <= 0) return false;
    const std::size_t n = static_cast<std::size_t>(item->len);
    return n + 3 <= key.size() && holds(std::string_view(key).substr(n));
  };
  auto piece = [&](std::string_view t, std::size_t b, unsigned char e, bool spaced, bool beforeDash) -> bool {
    const unsigned char f = t.empty() ? 0 : U(t[0]);

    // 4. Leading punctuation, each character a delimiter record.
    lastDelimiter = nullptr;
    std::size_t lead = 0;
    if (!punctFree && LeadingPunct(cls, t)) {
      do {
        const unsigned char c = U(t[lead]);
        const bool first = lead == 0;
        if (!enquePunct(c, first && spaced ? ' ' : 0, first ? &b : nullptr)) return false;
        ++lead;
        ++b;
      } while (lead < t.size() && cls.Is(t[lead], kTokenPunct) && t[lead] != '_');
      t.remove_prefix(lead);
    }
    if (t.empty()) return true;

    // 5. The word and its trailing punctuation.
    std::size_t L = t.size();
    const bool closingApostrophe = L > 1 && cls.Is(t[L - 1], kApostrophe) && cls.Is(f, kApostrophe);
    if (closingApostrophe) --L;
    if (lead > 0 && pending.empty() && lastDelimiter != nullptr) lastDelimiter->mark = ' ';

    std::size_t k = L;
    bool ownStop = false;  // the word's full stop before dots, a mark of its own
    bool glued = false;    // the word's full stop ends a clause: one mark for it and dots after it
    while (k > 0 && !punctFree) {
      if (TrailingPunct(cls, t, k - 1) || (beforeDash && t[k - 1] == '.')) {
        --k;
      } else if (beforeDots && k == L && t[k - 1] == '.') {
        --k;
        ownStop = true;
      } else {
        break;
      }
    }
    // A full stop glued to a word of three small letters or more, that no
    // other full stop is in, before a word in small letters or further dots
    // ("beloved. stardate", "systems... and") or a dash set off by blanks
    // ("property. -- Dickens"), ends a clause where the dictionaries hold
    // the word without the stop and not with it: a mark of its own.
    // Abbreviations keep theirs: those the dictionaries hold ("etc."),
    // those of no word ("oz.", "pl."), those the cutter knows, and any
    // before a number ("fig. 3") or a capital.
    if (!punctFree && !ownStop && !beforeDash && k >= 4 && t[k - 1] == '.' && cls.Is(t[k - 2], kSourceAlpha) &&
        !cls.Is(t[0], kUpper) && cls.Is(t[0], kSourceAlpha) &&
        t.substr(0, k - 1).find('.') == std::string_view::npos &&
        ((k < L && t[k] == '.') ||
         (k == L && ((nextChar != 0 && cls.Is(nextChar, kSourceAlpha) && !cls.Is(nextChar, kUpper)) || dashNext))) &&
        IsAbbreviation(t.data(), t.data() + k - 1) == 0 && knownWithoutStop(t.substr(0, k))) {
      --k;
      glued = true;
    }
    // A word's full stop with only closing marks after it ("morality.*",
    // "late.)") ends the clause those marks close: a mark of its own, not an
    // abbreviation's, unless the word holds another full stop ("U.S.)") or
    // is an abbreviation the cutter knows ("Mr.)").
    if (!punctFree && k >= 2 && k < L && t[k - 1] == '.' && cls.Is(t[k - 2], kSourceAlpha) &&
        ClosingMarksOnly(cls, t.substr(k, L - k)) && t.substr(0, k - 1).find('.') == std::string_view::npos &&
        IsAbbreviation(t.data(), t.data() + k - 1) == 0) {
      --k;
    }

    std::size_t trailFrom = k;
    // A token of punctuation alone (a full stop set off by blanks, ". . .")
    // has no word to look up.
    if (k > 0 || !pending.empty()) {
      const std::string_view part = t.substr(0, k);
      // Only a single dash is a hyphen: "word--" at a line end is a dash.
      const bool lineEndHyphen = k + 1 == L && cls.Is(t[k], kDash) && IsEol(e);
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
        // The word of a token with punctuation ("said,"): most often
        // letters alone.
        std::uint16_t seen = 0;
        std::uint16_t every = 0xFFFF;
        for (const char ch : part) {
          seen |= cls.of[U(ch)];
          every &= cls.of[U(ch)];
        }
        if (LettersAlone(seen, every)) {
          if (ClassifyLetters(tables, queue, part, seen, every, &count, Held(b)) == nullptr) return false;
        } else {
          word.assign(part);
          if (Classify(*this, tables, queue, word.c_str(), &count, Held(b)) == nullptr) return false;
        }
      } else {
        word = joinPending(part);
        pending.clear();
        if (Classify(*this, tables, queue, word.c_str(), &count, Held(pendingPos)) == nullptr) return false;
      }
    }
    if (closingApostrophe) ++L;

    const bool dropTrailing = !beforeDash && !ownStop && t[L - 1] == '.' && !(L >= 2 && cls.Is(t[L - 2], kDigit));
    if (glued) {
      // One full stop for the word's and the dots after it; other marks
      // after them as they stand ("maps...)").
      if (!enquePunct('.', 0, nullptr)) return false;
      for (std::size_t i = trailFrom + 1; i < L; ++i) {
        if (t[i] != '.' && !enquePunct(U(t[i]), 0, nullptr)) return false;
      }
    } else if (!dropTrailing) {
      for (std::size_t i = trailFrom; i < L; ++i) {
        if (!enquePunct(U(t[i]), 0, nullptr)) return false;
      }
    }
    return true;
  };

  // The tokens are the runs of characters between blanks.
  const char* next = text;
  for (;;) {
    while (cls.Is(*next, kBlank)) ++next;
    if (*next == '\0') break;
    const char* start = next;
    // The classes met in the token, read on the way to its end.
    std::uint16_t seen = 0;
    std::uint16_t every = 0xFFFF;  // the classes every byte of it has
    for (std::uint16_t f; ((f = cls.of[U(*next)]) & (kBlank | kNul)) == 0; ++next) {
      seen |= f;
      every &= f;
    }
    // A token longer than a 16-bit length is read up to the largest one.
    std::string_view t(start, std::min<std::size_t>(static_cast<std::size_t>(next - start), SHRT_MAX));
    const std::size_t b = static_cast<std::size_t>(start - text);
    const unsigned char e = U(*next);

    // 1-2. Pass-through spans.  A token that neither begins with the first
    // character of a marker nor ends with the last of the end marker holds
    // none at its ends (m).
    const bool m = (!S.empty() && t[0] == S[0]) || (!E.empty() && (t[0] == E[0] || t.back() == E.back()));
    if (!bullets) {
      if (m && BeginsWith(t, S)) {
        spanOpen = 1;
        t.remove_prefix(S.size());
        if (!t.empty() && t[0] == '=') {
          t.remove_prefix(1);
          spanTransliterate = 1;
        }
      }
      if (spanOpen == 0 && !(m && EndsWith(t, E))) {
        if (m && BeginsWith(t, E)) {
          t.remove_prefix(E.size());
          spanOpen = spanTransliterate = 0;
        }
      } else {
        if (m && EndsWith(t, E)) {
          t.remove_suffix(E.size());
          spanOpen = 0;
          if (spanTransliterate == 1) spanTransliterate = 2;
        }
        if (!t.empty()) {
          word.assign(t);
          in_word* w = enque_word(queue, '#', word.c_str());
          if (w == nullptr) return count;
          if (spanTransliterate != 0) {
            xliterate(w->tranbuf, sizeof w->tranbuf, word.c_str(), 1);
            w->status = 3;
            w->mark = '=';
          }
        }
        if (spanTransliterate == 2) spanTransliterate = 0;
        continue;
      }
    } else {
      if (m && BeginsWith(t, S)) {
        t.remove_prefix(S.size());
        bulletSpanOpen = 1;
      }
      if (m && EndsWith(t, E)) {
        t.remove_suffix(E.size());
        bulletSpanOpen = 1;
      }
      if (m && BeginsWith(t, E)) {
        t.remove_prefix(E.size());
        bulletSpanOpen = 1;
      }
    }
    if (recordLimit > 0 && count > 0 && pending.empty() && queue->tail != nullptr &&
        queue->tail->seq >= recordLimit) {
      // Past the limit a token can only open the span of the check; once
      // it is open, or without markers, the rest of the text changes nothing.
      if (bullets && (bulletSpanOpen != 0 || (S.empty() && E.empty()))) break;
      // Nor does it when no marker comes up in the rest of the text.
      if (bullets) {
        const std::string_view rest(start);
        if ((S.empty() || rest.find(S) == rest.npos) && (E.empty() || rest.find(E) == rest.npos)) break;
      }
      continue;
    }

    // 3. Special characters and substitutions, on a copy with its NUL.
    openChar[0] = closeChar[0] = '\0';
    char own[kSubstituteLimit];
    char special[kSubstituteLimit * 2];
    bool asRead = true;  // t holds the bytes of the text, unchanged
    // Most tokens neither have special characters made nor begin a key of
    // the substitutions: they are read where they stand.
    if (!t.empty() && t.size() < kSubstituteLimit &&
        !(block.specialChars == 0 && SubstitutionKeeps(changesBuffer, keys, t))) {
      std::memcpy(own, t.data(), t.size());
      own[t.size()] = '\0';
      const char* changed = own;
      if (block.specialChars != 0 &&
          zr_codr_create_spec_chars(special, sizeof special, own, block.direction) != nullptr) {
        changed = special;
      }
      if (changesBuffer != nullptr) changed = Substitute(changesBuffer, keys, changed, substituted);
      asRead = changed == own;
      t = changed;
    }
    // A word of letters alone, as read (most tokens), that joins no
    // hyphenated word.
    if (asRead && pending.empty() && !t.empty() && LettersAlone(seen, every)) {
      if (ClassifyLetters(tables, queue, t, seen, every, &count, Held(b)) == nullptr) return count;
      continue;
    }
    // A dash inside the token that is not a hyphen (two or more dashes, or
    // a dash next to punctuation: "son;--but", "John.--\"It") separates
    // words: the parts around it are tokens of their own, joined to it
    // without blanks.  Only the last part reaches the token's end, where a
    // line end may follow.
    std::size_t from = 0;
    const bool dashes = !asRead || (seen & kDash) != 0;
    punctFree = asRead && (seen & (kTokenPunct | kFullStop)) == 0;
    for (std::size_t p = 1; dashes && p < t.size(); ++p) {
      if (!cls.Is(t[p], kDash) || cls.Is(t[p - 1], kDash)) continue;
      std::size_t q = p;
      while (q < t.size() && cls.Is(t[q], kDash)) ++q;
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
    const char* after = next;
    // Blanks as isspace_ takes them: tab to carriage return, and space.
    while (cls.Is(*after, kSpace)) ++after;
    beforeDots = *after == '.' || (*after == '\0' && mode == '.');
    nextChar = U(*after);
    dashNext = cls.Is(nextChar, kDash) && (cls.Is(after[1], kDash) || cls.Is(after[1], kSpace) || after[1] == '\0');
    const bool last = piece(t.substr(from), b + from, e, from == 0, false);
    beforeDots = false;
    dashNext = false;
    if (!last) return count;
  }

  // A hyphenated word at the very end of the text has no continuation; it
  // is classified as it stands rather than lost.
  if (!pending.empty()) Classify(*this, tables, queue, pending.c_str(), &count, Held(pendingPos));
  return count;
}

bool CEngine::TokenizeKeepsState(const char* text) const {
  // A carried character may come up from any byte after a substitution.
  if (carriedBefore[0] != '\0' || block.inputCodePage == 1) return false;
  // The spans change only at a token that begins with the first character
  // of a marker or ends with the last of the end marker.
  const std::string_view S = Marker(block.startMarker);
  const std::string_view E = Marker(block.endMarker);
  char set[4] = {};
  std::size_t n = 0;
  if (!S.empty()) set[n++] = S[0];
  if (!E.empty()) {
    set[n++] = E[0];
    set[n++] = E.back();
  }
  return n == 0 || std::strpbrk(text, set) == nullptr;
}

in_word* CEngine::ClassifyToken(QueHead* queue, const char* t, short* count, short pos) {
  if (queue == nullptr || t == nullptr || count == nullptr) return nullptr;
  TokenTables tables{*this, ClassesOf(*this)};
  return Classify(*this, tables, queue, t, count, pos);
}

namespace {

void TakeCarried(CEngine& e, in_word* w) {
  if (e.carriedBefore[0] == '\0') return;
  WordFieldCopy(w->punctbefore, e.carriedBefore);
  e.carriedBefore[0] = '\0';
}

void MarkSpecial(in_word* w) {
  w->feat_g = 1;
  w->person = 3;
}

// A token that is not looked up: a special token or a word of the words
// list.
in_word* SpecialToken(CEngine& e, QueHead* queue, const char* t) {
  in_word* w = enque_word(queue, t[0] == '_' ? '?' : '#', t);
  if (w == nullptr) return nullptr;
  MarkSpecial(w);
  TakeCarried(e, w);
  return w;
}

// The last (or only) part of a word, of n bytes at t, with the counts c of
// its characters; frame is the sentence's opening record.
in_word* LastPart(CEngine& e, QueHead* queue, const PartCounts& c, const char* t, std::size_t n, short* count,
                  short pos, in_word* frame) {
  in_word* w = enque_word(queue, PartType(c, e.block.switchTU != 0), t, n);
  if (w == nullptr) return nullptr;
  TakeCarried(e, w);
  w->pos = pos;
  if (w->type == '?') {
    CountWord(count);
    w->wordno = static_cast<std::uint16_t>(*count);
    w->did = Held(c.capitals);
    if (*count == 1 && frame != nullptr) frame->did = Held(c.capitals);
  } else if (w->type == '#') {
    MarkSpecial(w);
  }
  return w;
}

// A word of letters alone (LettersAlone), read where it stands (no NUL
// ends it): `seen` and `every` are the classes that some byte and that
// every byte of it (or of a token it was cut from) has.  Classify would
// take it so; its text is copied only for a search of the words list.
in_word* ClassifyLetters(TokenTables& tables, QueHead* queue, std::string_view t, std::uint16_t seen,
                         std::uint16_t every, short* count, short pos) {
  CEngine& e = tables.e;
  if (const LineShapes* shapes = tables.Words(); shapes != nullptr && HasLineShape(*shapes, t)) {
    const std::string word(t);
    if (e.IsWordInFindBuffer(word.c_str()) != 0) return SpecialToken(e, queue, word.c_str());
  }
  PartCounts c;
  c.latin = t.size();
  // Most words have no capital, or capitals alone: only the others are
  // counted byte by byte.
  if ((every & kUpper) != 0) {
    c.capitals = t.size();
  } else if ((seen & kUpper) != 0) {
    for (const char ch : t) c.capitals += tables.cls.Is(ch, kUpper) ? 1 : 0;
  }
  return LastPart(e, queue, c, t.data(), t.size(), count, pos, static_cast<in_word*>(queue->head));
}

in_word* Classify(CEngine& e, TokenTables& tables, QueHead* queue, const char* t, short* count, short pos) {
  const ByteClasses& cls = tables.cls;
  if (queue == nullptr || t == nullptr || count == nullptr) return nullptr;

  // 1. A number: digits with full stops and commas.
  if (cls.Is(t[0], kDigit)) {
    std::size_t n = 1;
    while (cls.Is(t[n], kDigit) || t[n] == '.' || t[n] == ',') ++n;
    if (t[n] == '\0') return enque_word(queue, 'H', t, n);
  }

  // 2. Special tokens and words of the words list are not looked up.
  if (t[0] == '.' || t[0] == '#' || t[0] == '_' || t[0] == '?' || InWordsList(e, tables.Words(), t)) {
    return SpecialToken(e, queue, t);
  }

  // 3-5. The parts between dashes, slashes, opening brackets and commas.
  const bool switchTU = e.block.switchTU != 0;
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
    const std::uint16_t f = cls.of[ch];
    const bool split = (f & kSplitter) != 0 || ((f & kComma) != 0 && !cls.Is(t[i + 1], kDigit));
    if (!split) {
      if ((f & kLatin) != 0) {
        ++c.latin;
        if ((f & kUpper) != 0) ++c.capitals;
      } else if ((f & kDigit) != 0) {
        ++c.digits;
      } else if ((f & kCyrillic) != 0) {
        ++c.cyrillic;
      } else if ((f & kOther) != 0) {
        ++c.other;
      }
      continue;
    }
    const bool dash = (f & kDash) != 0;
    const bool onlyLetters = (c.latin > 0 || c.cyrillic > 0) && c.digits == 0 && c.other == 0;
    if (onlyLetters && (dash || ch == '/')) hyphen = true;
    unsigned char type = PartType(c, switchTU);
    // A hyphenated word (well-known, self-made/home-made) stays one word.
    if (hyphen && type == '?' && (dash || ch == '/')) continue;

    const std::size_t partLength = i - partBegin;
    in_word* w = enque_word(queue, type, t + partBegin, partLength);
    if (w == nullptr) return nullptr;
    type = w->type;  // a text too long for a record makes it a '#' token
    TakeCarried(e, w);
    w->pos = pos;
    pos = Held(static_cast<std::size_t>(pos) + partLength);
    if (type == '#') MarkSpecial(w);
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

  return LastPart(e, queue, c, t + partBegin, i - partBegin, count, pos, frame);
}

}  // namespace
