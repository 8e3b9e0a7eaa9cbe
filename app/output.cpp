// Sentence output: the generated text of a sentence, and the source lines
// and the laid-out text that the options WI and F ask for.
//
// BuildOutput walks the sentence's records and builds the generated text in
// a buffer of the caller: the chosen translation of each word, capitalised
// like the source word, the source text of words that have none, the
// delimiters with their spacing, the carried punctuation and, on request,
// the other translations of a word in brackets.  The text begins with a
// blank.  LayoutLines puts it over the sentence's line items in place of
// their source text, within the right margin.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine.h"
#include "foundation/codepage.h"
#include "foundation/language.h"
#include "foundation/translit.h"
#include "lexicon/word.h"

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

bool IsCapital(char c) { return isoemupper(U(c)) != 0; }

int Capitals(const char* s) {
  int n = 0;
  for (; *s != '\0'; ++s) n += IsCapital(*s) ? 1 : 0;
  return n;
}

void UpperFirst(char* s) {
  if (*s != '\0') *s = static_cast<char>(tooemupper(U(*s)));
}

// CaseLikeSource for a translation, whose trailing blanks (a noun joined
// to the next word: "o'brien ", "united nations ") are not part of the word.
bool TranLikeSource(char* tran, const char* src) {
  const std::size_t n = std::strlen(tran);
  std::size_t words = n;
  while (words > 0 && tran[words - 1] == ' ') --words;
  tran[words] = '\0';
  const bool all = CaseLikeSource(tran, src);
  if (words < n) tran[words] = ' ';
  return all;
}

// Appends to a NUL-ended buffer of cap bytes; what does not fit is cut.
// Without keep it appends nothing and leaves the buffer as it is.
class Appender {
 public:
  Appender(char* out, std::size_t cap, bool keep) : out_(out), cap_(cap), keep_(keep) {
    if (!keep_) return;
    len_ = strnlen(out, cap - 1);
    out_[len_] = '\0';
  }
  bool Keeps() const { return keep_; }
  void Add(const char* s, std::size_t n) {
    if (!keep_) return;
    const std::size_t room = cap_ - 1 - len_;
    if (n > room) n = room;
    std::memcpy(out_ + len_, s, n);
    len_ += n;
    out_[len_] = '\0';
  }
  void Add(const char* s) {
    if (keep_) Add(s, std::strlen(s));
  }
  void Add(const std::string& s) { Add(s.data(), s.size()); }
  void Add(char c) { Add(&c, 1); }
  // The blank between two words: one, also after a word whose text ends
  // in a blank (a verb whose phrase was cut off: "spoke ").
  void AddWordBlank() {
    if (keep_ && (len_ == 0 || out_[len_ - 1] != ' ')) Add(' ');
  }
  // Drops one blank at the end of what is written.
  void DropTrailingBlank() {
    if (keep_ && len_ > 0 && out_[len_ - 1] == ' ') out_[--len_] = '\0';
  }

 private:
  char* out_;
  std::size_t cap_;
  bool keep_;
  std::size_t len_ = 0;
};

const char* TranOf(const in_word* w) { return w->tran != nullptr ? w->tran : w->tranbuf; }

// The special characters of a direction (zr_codr_is_spec_char) by byte, and
// whether the capital given to a translation's first letter can decide
// whether the translation is written: a byte is a special character of the
// direction and its capital is not, or the other way round.  Worked out
// again only when the direction changes, not for every word.
struct DirectionCharacters {
  bool valid;
  char direction[kDirectionWidth + 1];  // as the table was made for it, NUL-ended
  bool special[256];
  bool capitalDecides;
};

const DirectionCharacters& CharactersOf(const char* direction) {
  thread_local DirectionCharacters known{};
  const std::size_t n = strnlen(direction, kDirectionWidth);
  if (known.valid && known.direction[n] == '\0' && std::memcmp(known.direction, direction, n) == 0) return known;
  known.valid = true;
  std::memset(known.direction, 0, sizeof known.direction);
  std::memcpy(known.direction, direction, n);
  for (int c = 0; c < 256; ++c) known.special[c] = zr_codr_is_spec_char(c, known.direction) != 0;
  known.capitalDecides = false;
  for (int c = 1; c < 256; ++c) {
    if (known.special[c] != known.special[U(static_cast<char>(tooemupper(c)))]) known.capitalDecides = true;
  }
  return known;
}

// The text of a word-by-word alternative: the groups between '#' and in
// braces become a blank and their inside, every other ASCII capital a blank.
std::string WordByWordText(const char* s) {
  std::string r;
  for (; *s != '\0'; ++s) {
    const char close = *s == '#' ? '#' : *s == '{' ? '}' : '\0';
    if (close != '\0') {
      r += ' ';
      const char* end = std::strchr(s + 1, close);
      if (end == nullptr) end = s + std::strlen(s);
      r.append(s + 1, static_cast<std::size_t>(end - s - 1));
      if (*end == '\0') break;
      s = end;
    } else if (*s >= 'A' && *s <= 'Z') {
      r += ' ';
    } else {
      r += *s;
    }
  }
  return r;
}

std::size_t FieldLength(const char* field, std::size_t width) { return strnlen(field, width - 1); }

}  // namespace

void CEngine::BuildOutput(QueHead* queue, char* out, std::size_t cap, short flag, bool keepText) {
  sentenceHasOutput = 0;
  if (queue == nullptr || queue->head == nullptr || out == nullptr || cap == 0) return;
  Appender text(out, cap, keepText);

  in_word* first = static_cast<in_word*>(queue->head);
  in_word* prev = first;
  const int c0 = first->did;
  bool firstWord = true;
  int lastCaps = 0;
  const bool altsAsked = (flag == 0 || block.collectNew != 0) &&
                         (block.labelAlternatives != 0 || block.multipleMeanings != 0 || block.noParse != 0);
  // "Not found" counts the words the tokenizer counted, each once: a word
  // that became several records (split by the finder at '-' or '/', or
  // copied by a rule) counts once however many of them are not found, and
  // a record that was never counted (a special token that a rule tagged,
  // a word a rule added) counts not at all.
  std::vector<bool> notFound;
  // Without the text the case given to the translations is not worked out:
  // it matters there only where it could decide whether a translation is
  // written.
  const DirectionCharacters& chars = CharactersOf(block.direction);
  const bool cases = keepText || chars.capitalDecides;

  for (in_word* r = first; r != nullptr; r = NextWord(r)) {
    if (r->punctbefore[0] != '\0') {
      text.Add(r->punctbefore, FieldLength(r->punctbefore, kWordPunctSize));
      r->punctbefore[0] = '\0';
    }

    if (r->kind == 'D') {
      switch (r->dlm) {
        case ' ':
          text.Add(' ');
          if (r->text[0] != '\0') text.Add(r->text[0]);
          break;
        case '*': case '^': case '|':
          break;
        default:
          // A mark written close to the word before it follows the word
          // also when the word's generated text ends in a blank (a noun
          // that a rule joins to the next one: "Margaret, the other").
          if (prev->kind == 'W' && r->text[0] != '\0' && std::strchr(",;:.!?)", r->text[0]) != nullptr)
            text.DropTrailingBlank();
          if (r->text[0] != '\0') text.Add(r->text[0]);
          break;
      }
      // A delimiter that clings to the word after it.
      if (r->mark != 0) {
        in_word* next = NextWord(r);
        if (next != nullptr && next->kind == 'W') next->dlm = ' ';
      }
    } else {
      if (r->tran == nullptr) r->tran = r->tranbuf;
      char* tran = r->tran;
      // The word as the source wrote it: the analysis may have changed the
      // case of its first letter (a name, a common noun).
      char src[kWordTextSize];
      src[0] = '\0';
      if (cases) SourceText(r, src);
      // The source's capitals count unless the translation is the word
      // itself, or the source is capitalised and the translation is not.
      const bool counts = (r->mark != '=' && r->mark != '%') || (IsCapital(src[0]) && !IsCapital(tran[0]));

      if (cases && r->type != '?' && (tran[0] != '\0' || r->pretext[0] != '\0')) {
        const bool combined = (r->mark == 'W' || r->mark == 'w') && (prev->mark == 'W' || prev->mark == 'w');
        if (combined && src[0] == '\0') {
          // A part that the combination added follows the part before it.
          if (IsCapital(TranOf(prev)[0])) {
            UpperFirst(tran);
            if (lastCaps > 1) UpperAll(tran);
          }
        } else if (firstWord && c0 != 0 && !combined) {
          firstWord = false;
          // The pretext is all capitals when the prefix it stands for is
          // ("NON-" of "NON-STOP", not of "Non-Determinism"), or, without a
          // prefix, when the word is.
          if (r->pretext[0] != '\0') {
            if (r->prefix[0] != '\0' ? AllCapitals(r->prefix) : c0 >= 2 && AllCapitals(src)) {
              UpperAll(r->pretext);
            } else {
              UpperFirst(r->pretext);
            }
          }
          const bool all = counts && TranLikeSource(tran, src);
          lastCaps = all ? 2 : 1;
          // A pretext (a word moved in front of this one) takes the
          // sentence's capital; the word itself keeps the source's case.
          if (!all && r->pretext[0] == '\0' && *KeptWordsToWrite(r, tran) == '\0') {
            char* p = tran;
            if (*p == ',') ++p;
            if (*p == ' ') ++p;
            UpperFirst(p);
          }
        } else {
          if (r->pretext[0] != '\0' && IsCapital(r->prefix[0])) {
            UpperFirst(r->pretext);
            if (counts && Capitals(r->prefix) >= 2) UpperAll(r->pretext);
          }
          bool all = false;
          if (counts) {
            all = TranLikeSource(tran, src);
          } else if (IsCapital(src[0])) {
            UpperFirst(tran);
          }
          lastCaps = all ? 2 : IsCapital(src[0]) ? 1 : 0;
        }
      }

      const bool translated = r->status >= 2 && !chars.special[U(tran[0])];
      if (translated) {
        if (tran[0] != '\0') {
          if (r->dlm == 0 && tran[0] != ',' && tran[0] != ':') text.AddWordBlank();
          text.Add(KeptWordsToWrite(r, tran));
          if (r->pretext[0] != '\0') text.Add(r->pretext, FieldLength(r->pretext, kWordPretextSize));
          const char* t = tran;
          // ", ..." after the opening frame, '(' or ',' loses its comma
          // (and the blank after it).
          if (t[0] == ',' && prev->kind == 'D' &&
              (prev->type == '*' || prev->type == '(' || prev->type == ',')) {
            const std::size_t skip = prev->type == ',' ? 1 : 2;
            t += std::min(skip, std::strlen(t));
          }
          text.Add(t);
          if (altsAsked && (r->alts != nullptr || r->alttext != nullptr)) sentenceHasOutput = 1;
          if (text.Keeps() && altsAsked && (r->alts != nullptr || r->alttext != nullptr)) {
            text.Add(block.openBracket, FieldLength(block.openBracket, kMarkerWidth));
            for (in_word* a = r->alts; a != nullptr; a = a->alts) {
              const char* at = TranOf(a);
              std::string alt = at[0] == 'W' ? WordByWordText(at + 1) : std::string(at);
              if (!alt.empty() && IsCapital(tran[0])) {
                alt[0] = static_cast<char>(tooemupper(U(alt[0])));
                if (IsCapital(tran[1])) {
                  for (char& ch : alt) ch = static_cast<char>(tooemupper(U(ch)));
                }
              }
              text.Add(r->pretext, FieldLength(r->pretext, kWordPretextSize));
              text.Add(alt);
              if (a->alts != nullptr) text.Add(';');
            }
            text.Add(block.closeBracket, FieldLength(block.closeBracket, kMarkerWidth));
          }
        } else if (const char* kept = KeptWordsToWrite(r, tran); *kept != '\0') {
          // A word that writes nothing here (an adverb moved in front of
          // the next word) still writes the words kept before it.
          if (r->dlm == 0) text.AddWordBlank();
          text.Add(kept, strnlen(kept, kWordKeptSize) - 1);
        }
      } else {
        if (r->type != 'H' && r->type != '#' && r->text[0] != '_') {
          if (r->wordno != 0) {
            if (notFound.size() <= r->wordno) notFound.resize(r->wordno + 1u, false);
            if (!notFound[r->wordno]) block.statNotFound = AddCount(block.statNotFound, 1);
            notFound[r->wordno] = true;
          }
          sentenceHasOutput = 1;
        }
        // A first word written as the source has it takes the sentence's
        // capital itself; the word after it keeps its own case.
        if (firstWord && c0 != 0 && src[0] != '\0') firstWord = false;
        if (r->dlm == 0) text.AddWordBlank();
        text.Add(KeptWordsToWrite(r, src));
        if (r->pretext[0] != '\0') {
          // The pretext stands for the source's prefix, when there is one;
          // without one it is only words put in front of this one (an
          // adverb a rule moved: "Now Zorbel").
          if ((r->type == '#' && std::strchr(r->pretext, '-') != nullptr) || r->prefix[0] == '\0') {
            text.Add(r->pretext, FieldLength(r->pretext, kWordPretextSize));
          } else {
            text.Add(r->prefix, FieldLength(r->prefix, kWordPrefixSize));
          }
        }
        text.Add(src);
      }
    }

    if (r->kind == 'W' && r->keptafter[0] != '\0') {
      text.Add(r->keptafter, FieldLength(r->keptafter, kWordKeptAfterSize));
      r->keptafter[0] = '\0';
    }
    if (r->punctafter[0] != '\0') {
      text.Add(r->punctafter, FieldLength(r->punctafter, kWordPunctSize));
      r->punctafter[0] = '\0';
    }
    prev = r;
  }
}

void CEngine::PrintSentence(short, short withEnd, const char* marks, short itemCount) {
  WriteSourceLines(withEnd, itemCount);
  if (block.lineLayout != 0 && output != nullptr) itemCount = LayoutLines(output, marks, itemCount);
  WriteGenerated(marks, itemCount);
}

void CEngine::WriteSourceLines(short withEnd, short itemCount) {
  if (block.writeSourceLines == 0) return;
  WriteOutput("\n");
  if (lines != nullptr) {
    const short k = std::min<short>(itemCount, static_cast<short>(lineItemsAllocated + 1));
    for (short i = 0; i < k; ++i) {
      const char* s = lines[i].text;
      if (s == nullptr) continue;
      std::string converted(std::strlen(s) + 1, '\0');
      ConvertOutput(s, converted.data());
      WriteOutput(converted.c_str());
    }
  }
  if (withEnd != 0 && endMarks != nullptr && endMarks[0] != '\n') {
    std::string converted(std::strlen(endMarks) + 1, '\0');
    ConvertOutput(endMarks, converted.data());
    WriteOutput(converted.c_str());
  }
  WriteOutput("\n");
}

short CEngine::LayoutLines(const char* text, const char* marks, short itemCount) {
  if (text == nullptr || text[0] == '\0') return 1;
  if (lines == nullptr || lineTextSize < 3 || itemCount <= 0) return 1;
  const char* t = text;
  const int margin = block.outputRightMargin;
  const int room = lineTextSize - 2;  // an item's text, its LF and NUL
  const short k = std::min<short>(itemCount, static_cast<short>(lineItemsAllocated + 1));

  // Copies T into the item's text from pos on; col counts the columns of
  // the output line.  lengthLimit < 0: no limit by a source line.  after:
  // the item already holds the text of an earlier sentence of the line, so
  // a first word that does not fit goes to the next line as a whole.
  auto layOne = [&](LineItem& item, int pos, int col, int lengthLimit, bool after) {
    const int start = pos;
    // A text column past the item's text: blanks up to it.
    for (int j = static_cast<int>(strnlen(item.text, static_cast<std::size_t>(pos))); j < pos; ++j) item.text[j] = ' ';
    while (*t != '\0' && col < margin && (lengthLimit < 0 || col < lengthLimit) && pos < room) {
      item.text[pos++] = *t++;
      ++col;
    }
    // Stopped by the source line: the current word is finished within the
    // margin.
    while (*t != '\0' && *t != ' ' && col < margin && pos < room && pos > start && item.text[pos - 1] != ' ') {
      item.text[pos++] = *t++;
      ++col;
    }
    // An unfinished word goes to the next line; a word that has no blank
    // before it within this item is cut here instead, so that nothing is
    // ever written before the item's text.
    if (*t != '\0' && *t != ' ' && pos > start && item.text[pos - 1] != ' ') {
      int b = pos - 1;
      while (b >= start && item.text[b] != ' ') --b;
      if (b >= start) {
        t -= pos - b;
        col -= pos - b;
        pos = b;
      } else if (after && start > 0 && item.text[start - 1] == ' ') {
        // The blank between the two sentences ends the line.
        t -= pos - start;
        col -= pos - start + 1;
        pos = start - 1;
      } else if (after) {
        // The earlier sentence's end mark is glued to the word
        // ("sideburns...behind"): the line ends after the mark, and the word
        // goes whole to the next line.
        t -= pos - start;
        col -= pos - start;
        pos = start;
      }
    }
    item.text[pos] = '\n';
    item.text[pos + 1] = '\0';
    layoutColumn = static_cast<short>(col);
  };

  short i = 0;
  for (; *t != '\0' && i < k; ++i) {
    if (*t == ' ') ++t;
    LineItem& item = lines[i];
    const int pos = std::clamp<int>(item.textColumn, 0, room);
    const int col = (i == 0 && continuation != 0) ? layoutColumn + 1 + item.textColumn : item.textColumn;
    int lengthLimit = -1;
    if (k > 1) lengthLimit = (i == k - 1 && i > 0) ? lines[i - 1].length : item.length;
    layOne(item, pos, col, lengthLimit, i == 0 && continuation != 0);
  }

  // More lines than the source had, up to the line limit.
  const short limit = std::min<short>(block.maxLines, lineItemsAllocated);
  for (; *t != '\0' && i < limit && i > 0; ++i) {
    if (*t == ' ') ++t;
    LineItem& last = lines[i - 1];
    LineItem& item = lines[i];
    std::string prefix;
    if (continuation == 0) {
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<short>(last.firstColumn, 0)),
                                                   std::strlen(last.text));
      prefix.assign(last.text, n);
      if (static_cast<int>(prefix.size()) < last.textColumn) prefix.resize(static_cast<std::size_t>(last.textColumn), ' ');
    } else {
      prefix = continuedLine;
      last.firstColumn = static_cast<short>(std::min<std::size_t>(prefix.size(), 0x7FFF));
    }
    if (static_cast<int>(prefix.size()) > room) prefix.resize(static_cast<std::size_t>(room));
    std::memcpy(item.text, prefix.data(), prefix.size());
    const int n = static_cast<int>(prefix.size());
    item.firstColumn = continuation == 0 ? last.firstColumn : static_cast<short>(n);
    item.textColumn = static_cast<short>(n);
    item.length = last.length;
    layOne(item, n, n, k >= 2 ? lines[k - 2].length : -1, false);
  }

  // The end mark takes the place of the last line feed.
  if (i > 0 && marks != nullptr && marks[0] != '\n') {
    char* s = lines[i - 1].text;
    char* lf = std::strrchr(s, '\n');
    if (lf != nullptr) {
      const std::size_t at = static_cast<std::size_t>(lf - s);
      const std::size_t room2 = static_cast<std::size_t>(lineTextSize) - 1 - at;
      const std::size_t m = std::min(std::strlen(marks), room2);
      std::memcpy(lf, marks, m);
      lf[m] = '\0';
    }
  }
  return i;
}

namespace {

std::string Transliterated(const std::string& s) {
  std::string latin(2 * s.size() + 1, '\0');
  strlatx(s.c_str(), latin.data(), latin.size());
  latin.resize(std::strlen(latin.c_str()));
  return latin;
}

}  // namespace

void CEngine::WriteGenerated(const char* marks, short itemCount) {
  if (block.lineLayout != 0 && itemCount >= 1 && lines != nullptr) {
    const short k = std::min<short>(itemCount, static_cast<short>(lineItemsAllocated + 1));
    for (short i = 0; i < k; ++i) {
      std::string s = lines[i].text != nullptr ? lines[i].text : "";
      if (block.outputTransliterate != 0) s = Transliterated(s);
      ConvertTargetOutput(s.c_str(), s.data());
      WriteOutput(s.c_str());
    }
    return;
  }
  if (output == nullptr) return;
  // The plain text, kept in the output buffer and not written.
  std::string s;
  if (lines != nullptr && lines[0].text != nullptr) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<short>(lines[0].firstColumn, 0)),
                                                 std::strlen(lines[0].text));
    s.assign(lines[0].text, n);
  }
  const char* o = output;
  if (*o == ' ') ++o;
  s += o;
  if (marks != nullptr) s += marks;
  if (block.outputTransliterate != 0) s = Transliterated(s);
  ConvertTargetOutput(s.c_str(), s.data());
  WordFieldCopy(output, kOutputSize, s.c_str());
}
