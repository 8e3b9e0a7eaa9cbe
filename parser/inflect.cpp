// English inflection.
//
// The translation of an English form may carry irregular forms after a
// digit: the text before the first digit is the base form, '2' introduces
// the past participle, '3' the plural or the third-person form, '4' the -ing
// form, and a leading backslash or '1' the past form.  A text is cut at its
// first remaining digit before it is used.
#include "parser/inflect.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/language.h"
#include "lexicon/settings.h"
#include "parser/articles.h"
#include "platform/strings.h"

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

bool EndsWith(const std::string& t, const char* ending) {
  const std::size_t n = std::strlen(ending);
  return t.size() >= n && t.compare(t.size() - n, n, ending) == 0;
}

bool EndsWithChar(const std::string& t, const char* set) {
  return !t.empty() && std::strchr(set, t.back()) != nullptr && t.back() != '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void CutAtDigit(std::string& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (IsDigit(t[i])) {
      t.resize(i);
      return;
    }
  }
}

// The text after the first `mark`, past one more digit when `twoDigits`,
// cut at its next digit.  False when the text does not hold the mark.
bool FormAfter(std::string& t, char mark, bool twoDigits) {
  const std::size_t at = t.find(mark);
  if (at == std::string::npos) return false;
  std::size_t from = at + 1;
  if (twoDigits && from < t.size() && IsDigit(t[from])) ++from;
  t.erase(0, from);
  CutAtDigit(t);
  return true;
}

// Y rule: the text ends in 'y' not after one of `notAfter`; the 'y' gives
// way to the ending.
bool YRule(std::string& t, const char* notAfter, const char* ending) {
  if (t.empty() || t.back() != 'y') return false;
  if (t.size() >= 2 && std::strchr(notAfter, t[t.size() - 2]) != nullptr) return false;
  t.pop_back();
  t += ending;
  return true;
}

// Sibilant rule: "es" after 'x', 's', 'o', "zz", "sh" and "ch".
bool SibilantRule(std::string& t) {
  if (EndsWithChar(t, "xso") || EndsWith(t, "zz") || EndsWith(t, "sh") || EndsWith(t, "ch")) {
    t += "es";
    return true;
  }
  return false;
}

bool IsSourceCapital(const in_word* w) { return isoemupper(U(w->text[0])) != 0; }

// The text that the output writes first after the record w: a word is
// written after its prefix ("an unkind"), a translated word as its
// translation, any other as its source text.  A word that writes nothing (an
// adverb moved in front of the next word: "an entirely new"), an opening
// quote or bracket and a record written in a later word's pretext are passed
// over; another mark ends the search.
const char* NextWrittenWord(const in_word* w) {
  for (const in_word* r = NextWord(w); r != nullptr; r = NextWord(r)) {
    if (r->joinedmark == 2) continue;  // written in a later word's pretext
    if (r->kind != 'W') {
      if (r->text[0] != '\0' && r->text[1] == '\0' && std::strchr("\"'(*", r->text[0]) != nullptr) continue;
      return "";
    }
    const char* kept = KeptWordsToWrite(r, r->status < 2 ? r->text : r->tran);
    if (*kept != '\0') return kept;
    const char* pre = r->pretext;
    while (*pre == ' ') ++pre;
    if (*pre != '\0') return pre;
    if (r->status < 2) return r->text;
    if (r->tran != nullptr && r->tran[0] != '\0') return r->tran;
  }
  return "";
}

// The last of the words of a text.
std::string LastWord(const char* words) {
  std::string s = words;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  const std::size_t b = s.rfind(' ');
  return b == std::string::npos ? s : s.substr(b + 1);
}

// A modal or an auxiliary "do" takes the base form of the verb after it,
// across its subject, adverbs and "not" ("could he answer", "does Elinor
// expect", "did not stipulate"); "let", "make" and "help" take it after
// their object ("let the boy go").  The analysis may have given that verb
// the person of the noun before it or folded the auxiliary into its tense.
// The auxiliary is the word itself or a deleted word written before one.
class BaseFormAfterAuxiliary {
 public:
  void See(in_word* w) {
    const char* kept = KeptWordsToWrite(w, w->status < 2 ? w->text : w->tran);
    if (*kept != '\0') {
      const std::string last = LastWord(kept);
      if (IsAuxiliary(last.c_str())) {
        waiting_ = true;
      } else if (plat::StrICmp(last.c_str(), "have") == 0 || plat::StrICmp(last.c_str(), "be") == 0) {
        // A deleted "have" or "be" took the base form ("will have
        // finished", "must be told"): the verb after it keeps its form.
        waiting_ = false;
      }
    }
    if (waiting_) {
      if (w->kind == 'W' && w->type == 'V' && !object_) {
        w->basemark = 1;
        waiting_ = false;
      } else if (w->kind == 'W' && (w->type == 'X' || w->type == 'Y') && !object_) {
        // "have" and "be" after a modal keep their base form ("might
        // have", not the "has" that a singular subject asked for).
        if (plat::StrICmp(w->text, "have") == 0 || plat::StrICmp(w->text, "be") == 0) {
          WordFieldCopy(w->tranbuf, w->text);
          w->tran = w->tranbuf;
        }
        waiting_ = false;
      } else if (w->kind != 'W' || std::strchr("RMNATODdK?", w->type) == nullptr || IsRelative(w->text)) {
        waiting_ = false;
      }
      object_ = false;
    }
    // A modal that the rules read as a noun ("some might have", "the
    // rest could be") is a modal still where "have" or "be" follows it
    // as written: that word keeps its base form.
    const bool afterModalNoun = modalNoun_;
    modalNoun_ = false;
    if (w->kind != 'W') {
      infinitive_ = false;
      return;
    }
    if (afterModalNoun && (w->type == 'X' || w->type == 'Y') &&
        (plat::StrICmp(w->text, "have") == 0 || plat::StrICmp(w->text, "be") == 0)) {
      WordFieldCopy(w->tranbuf, w->text);
      w->tran = w->tranbuf;
    }
    modalNoun_ = std::strchr("UxXVY", w->type) == nullptr && IsAuxiliary(w->text) && !IsDoForm(w->text);
    // "do" after "to" or a modal is the verb itself ("to do anything").  A
    // contracted negation is read as its verb ("doesn't": "does"), a word
    // split off a contraction by its translation ("will" of "we'll").
    const bool after = infinitive_;
    const std::string verb = w->text[0] != '\0' ? WithoutNegation(w, w->text)
                                                : std::string(w->tran != nullptr ? w->tran : "");
    infinitive_ = plat::StrICmp(w->text, "to") == 0 || (IsAuxiliary(verb.c_str()) && !IsDo(verb.c_str()));
    if (std::strchr("UxXVY", w->type) != nullptr && IsAuxiliary(verb.c_str()) && !(after && IsDo(verb.c_str()))) {
      waiting_ = true;
    } else if (w->type == 'V' && IsCausative(w->text)) {
      // Its object comes first: the verb right after it is no infinitive
      // of its ("make amends").
      waiting_ = object_ = true;
    }
  }

 private:
  static bool OneOf(const char* text, const char* const* list) {
    for (; *list != nullptr; ++list) {
      if (plat::StrICmp(text, *list) == 0) return true;
    }
    return false;
  }
  static bool IsAuxiliary(const char* text) {
    static const char* const kWords[] = {"can", "could", "may", "might", "must", "shall", "should", "will",
                                         "would", "do", "does", "did", nullptr};
    return OneOf(text, kWords);
  }
  static bool IsDo(const char* text) { return plat::StrICmp(text, "do") == 0; }
  static bool IsDoForm(const char* text) {
    static const char* const kWords[] = {"do", "does", "did", nullptr};
    return OneOf(text, kWords);
  }
  static bool IsCausative(const char* text) {
    static const char* const kWords[] = {"let", "lets", "make", "makes", "made", "help", "helps", "helped", nullptr};
    return OneOf(text, kWords);
  }
  static bool IsRelative(const char* text) {
    static const char* const kWords[] = {"that", "which", "who", "whom", "whose", nullptr};
    return OneOf(text, kWords);
  }

  bool waiting_ = false;
  bool object_ = false;
  bool infinitive_ = false;  // the word before was "to" or a modal
  bool modalNoun_ = false;   // the word before was a modal read as something else
};

// Whether a text ends in "'s".
bool EndsInApostropheS(const char* text) {
  const std::size_t n = text != nullptr ? std::strlen(text) : 0;
  return n >= 2 && text[n - 2] == '\'' && tooemlower(U(text[n - 1])) == 's';
}

// A possessive that no rule split off its word ("Miss Grey's guardian", the
// word read as an adjective): its translation, the word without its "'s"
// in every reading, is the source text less its "'s", no split-off "'s"
// follows it or was kept after it, and its base form is the word without
// "'s" (a contraction such as "it's" is an entry of its own).
bool PossessiveLeftWhole(const in_word* w, const std::string& tran) {
  const std::size_t n = std::strlen(w->text);
  if (n < 3 || !EndsInApostropheS(w->text)) return false;
  if (w->lemma == nullptr || EndsInApostropheS(w->lemma)) return false;
  std::string t = tran;
  CutAtDigit(t);
  if (t.size() != n - 2) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (tooemlower(U(t[i])) != tooemlower(U(w->text[i]))) return false;
  }
  if (std::strncmp(w->keptafter, "'s", 2) == 0) return false;
  const in_word* next = NextWord(w);
  return next == nullptr || next->kind != 'W' || next->tran == nullptr || std::strcmp(next->tran, "'s") != 0;
}

// What the source word (the first of a combination's words) shows of its
// form: English marks the third person singular of a present verb and the
// participles on the word itself, so the written form decides where it
// shows it, whatever number, person or tag the analysis gave the word (the
// plural of its noun reading: "The cat sleeps"; the noun of an "of"
// phrase: "One of the men gets out"; a name read as a plural: "Confucius
// say"; a progressive read after a split-off "'s": "my father's last").
enum class PresentForm { kUnknown, kBase, kThird };

PresentForm SourcePresentForm(const in_word* w) {
  if (w->lemma == nullptr || w->lemma[0] == '\0') return PresentForm::kUnknown;
  std::string text = w->text;
  std::string entry = w->lemma;
  text.resize(std::min(text.find(' '), text.size()));
  entry.resize(std::min(entry.find(' '), entry.size()));
  stroemlwr(text.data());
  stroemlwr(entry.data());
  // The entry itself ("sleep"); the entry with "s", "es", or "ies" for a
  // final 'y' ("sleeps", "watches", "flies").
  if (text == entry) return PresentForm::kBase;
  if (text == entry + "s" || text == entry + "es") return PresentForm::kThird;
  if (entry.size() >= 2 && entry.back() == 'y' && text == entry.substr(0, entry.size() - 1) + "ies") {
    return PresentForm::kThird;
  }
  return PresentForm::kUnknown;
}

// The text to be written is the source word's entry itself, not a form of
// it that the lookup or a rule gave ("guys" of "guys").
bool IsEntryText(const in_word* w, std::string t) {
  if (w->lemma == nullptr) return false;
  CutAtDigit(t);
  std::string entry = w->lemma;
  entry.resize(std::min(entry.find(' '), entry.size()));
  t.resize(std::min(t.find(' '), t.size()));
  stroemlwr(entry.data());
  stroemlwr(t.data());
  return t == entry;
}

// Gives the entry's text t the ending that the source word (its -s form)
// has: "s", "es", or "ies" in place of a final 'y' ("Parrys", "flies").
void AddSourceEnding(const in_word* w, std::string& t) {
  CutAtDigit(t);
  std::string text = w->text;
  std::string entry = w->lemma;
  text.resize(std::min(text.find(' '), text.size()));
  entry.resize(std::min(entry.find(' '), entry.size()));
  if (entry.empty() || text.size() <= entry.size()) return;
  if (tooemlower(U(text[entry.size() - 1])) != tooemlower(U(entry.back()))) {
    if (!t.empty()) t.pop_back();  // "fly": "flies"
    t += "ies";
  } else {
    t += text.size() == entry.size() + 2 ? "es" : "s";
  }
}

// The source word is its entry itself, without the ending of a participle
// (an entry "pleasing" is one).
bool NoParticipleInSource(const in_word* w) {
  if (SourcePresentForm(w) != PresentForm::kBase) return false;
  std::string text = w->text;
  text.resize(std::min(text.find(' '), text.size()));
  stroemlwr(text.data());
  return !EndsWith(text, "ing");
}

// "be" (the verb of a phrase such as "be born") has forms of its own.
const char* BePast(const in_word* w) { return w->number == 1 || w->person == 2 ? "were" : "was"; }

}  // namespace

// Stem rule before "ing" and "ed": a final 'e' (not after 'e' or 'o') or '-'
// is dropped, else the last consonant may be doubled.
static void StemRule(CEnGener* g, std::string& t) {
  if (!t.empty() && t.back() == 'e' && !(t.size() >= 2 && (t[t.size() - 2] == 'e' || t[t.size() - 2] == 'o'))) {
    t.pop_back();
  } else if (!t.empty() && t.back() == '-') {
    t.pop_back();
  } else {
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    buf.push_back('\0');
    g->DoubleConsonant(buf.data(), buf.size(), static_cast<short>(t.size()));
    t = buf.data();
  }
}

// The -ing form: "ie" becomes "y" before it (lie: lying), else the stem rule.
static void AddIng(CEnGener* g, std::string& t) {
  if (EndsWith(t, "ie")) {
    t.resize(t.size() - 2);
    t += "y";
  } else {
    StemRule(g, t);
  }
  t += "ing";
}

// Unlinks the record q (after pred, or the first) from the queue and frees it.
static void DropRecord(QueHead* que, QUE* pred, QUE* q) {
  if (pred == nullptr) {
    que->head = q->next;
  } else {
    pred->next = q->next;
  }
  if (que->tail == q) que->tail = pred != nullptr ? pred : reinterpret_cast<QUE*>(que);
  in_word* w = static_cast<in_word*>(q);
  free_wrd(w);
  std::free(w);
}

namespace {

// Each byte's meaning for the walk of HoldsSpecialCharacter: go on, a
// special character, or the NUL that ends the text.
enum : unsigned char { kGoOn = 0, kSpecial = 1, kEnd = 2 };

// Whether text (at most cap bytes) holds a byte that `of` calls special
// before its NUL, read byte by byte (one test a byte): rarely needed, so
// kept out of the walk's own code.
[[gnu::noinline]] bool HoldsSpecialByte(const unsigned char* of, const char* text, std::size_t cap) {
  for (std::size_t i = 0; i < cap; ++i) {
    const unsigned char v = of[U(text[i])];
    if (v != kGoOn) return v == kSpecial;
  }
  return false;
}

// Whether a text of a record of the queue holds a special character of the
// language (zr_codr_is_spec_char).  The inflection writes such a character
// only from the word's translation, source text or pretext, so without one
// there a translation begins with none before the inflection and after it.
bool HoldsSpecialCharacter(QueHead* que, const SettingsBlock* settings) {
  if (settings == nullptr) return true;
  struct Table {
    char direction[kDirectionWidth] = {};
    unsigned char of[256] = {};
  };
  thread_local Table table;
  thread_local bool made = false;
  // Every special character of the direction is a byte of 128 or more (as
  // in every direction the program knows).
  thread_local bool highOnly = false;
  if (!made || std::memcmp(table.direction, settings->direction, kDirectionWidth) != 0) {
    std::memcpy(table.direction, settings->direction, kDirectionWidth);
    for (int c = 0; c < 256; ++c) table.of[c] = zr_codr_is_spec_char(c, settings->direction) != 0 ? kSpecial : kGoOn;
    table.of[0] = kEnd;
    highOnly = true;
    for (int c = 1; c < 128; ++c) highOnly = highOnly && table.of[c] == kGoOn;
    made = true;
  }
  // Whether text (at most cap bytes, of which `room` may be read) holds a
  // special character: eight bytes at a time while none of them is 128 or
  // more, where a NUL among them ends the text without one; from a byte of
  // 128 or more on, byte by byte (most words have none).  A branch each
  // eight bytes, not a branch a byte whose end the processor cannot
  // foresee.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  auto holdsWithin = [&](const char* text, std::size_t room, std::size_t cap) {
    std::size_t i = 0;
    if (highOnly) {
      for (; i + 8 <= room; i += 8) {
        std::uint64_t v;
        std::memcpy(&v, text + i, 8);
        if ((v & kHighs) != 0) break;
        if (((v - kOnes) & ~v & kHighs) != 0) return false;
      }
    }
    return HoldsSpecialByte(table.of, text + i, cap - i);
  };
  for (QUE* q = que->head; q != nullptr; q = q->next) {
    const in_word* w = static_cast<const in_word*>(q);
    if (holdsWithin(w->text, sizeof w->text, sizeof w->text) ||
        holdsWithin(w->pretext, sizeof w->pretext, sizeof w->pretext)) {
      return true;
    }
    if (w->tran == nullptr) continue;
    // A translation in the record's own buffer may be read up to its end.
    const auto at = reinterpret_cast<std::uintptr_t>(w->tran);
    const auto buf = reinterpret_cast<std::uintptr_t>(w->tranbuf);
    const std::size_t room = at >= buf && at < buf + sizeof w->tranbuf ? buf + sizeof w->tranbuf - at : 0;
    if (holdsWithin(w->tran, room, SIZE_MAX)) return true;
  }
  return false;
}

}  // namespace

void CGener::GenerateForms() {
  if (que == nullptr) return;
  // Without a reader of the inflected texts only a translation's first
  // character is read, for being special: the forms are made only where
  // the inflection could bring one to the front or take it away.
  const bool inflect = formsRead || HoldsSpecialCharacter(que, settings);
  // A record whose text a later word's pretext writes leaves the sentence
  // first, so that an article reads the word it stands before; one that
  // stays to be counted loses its text.
  for (QUE *pred = nullptr, *q = que->head, *next = nullptr; q != nullptr; q = next) {
    next = q->next;
    in_word* w = static_cast<in_word*>(q);
    if (w->joinedmark == 1) {
      DropRecord(que, pred, q);
      continue;
    }
    if (w->joinedmark == 2) w->text[0] = '\0';
    pred = q;
  }
  QUE* prev = nullptr;
  QUE* q = que->head;
  DeletedWords deleted;
  BaseFormAfterAuxiliary base;
  while (q != nullptr) {
    in_word* w = static_cast<in_word*>(q);
    QUE* next = q->next;
    if (w->type == ' ') {
      // A record tagged blank leaves the sentence; a source word it was
      // goes on being written.
      deleted.Drop(w, static_cast<in_word*>(next), static_cast<in_word*>(prev));
      DropRecord(que, prev, q);
      q = next;
      continue;
    }
    if (!inflect) {
      prev = q;
      q = next;
      continue;
    }
    base.See(w);
    if (w->kind == 'W' && w->status > 1 && w->type != '#' && w->type != 'H') {
      GenerateWord(w);
      if (IsChainGenerated() != 0) {
        for (in_word* a = w->alts; a != nullptr; a = a->alts) GenerateWord(a);
      }
    }
    prev = q;
    q = q->next;
  }
}

void CEnGener::DoubleConsonant(char* text, std::size_t cap, short n) {
  if (text == nullptr || n <= 0) return;
  const std::string t(text, static_cast<std::size_t>(n));
  static const char* const kKeep[] = {"ll", "ider", "efer", "imit", "iver"};
  for (const char* e : kKeep) {
    if (EndsWith(t, e)) return;
  }
  const char last = t.back();
  // A final 'l' is doubled after any single vowel (travel: travelled), the
  // other letters only in words of more than two letters; a vowel pair
  // before the letter keeps it single (feel, steal, boil).
  const bool l = last == 'l' && n >= 2 && isvowel(U(t[n - 2])) != 0;
  bool twice = false;
  if (l || (std::strchr("lrntpmgb", last) != nullptr && n > 2 && isvowel(U(t[n - 2])) != 0)) {
    static const char* const kPairs[] = {"ai", "ei", "ie", "oi", "ee", "ea", "ou",
                                         "oe", "oa", "oo", "ue", "ui", "eu", "au"};
    const std::string head = t.substr(0, t.size() - 1);
    twice = true;
    for (const char* pair : kPairs) {
      if (EndsWith(head, pair)) {
        twice = false;
        break;
      }
    }
  }
  if (!twice) return;
  dblbuf[0] = last;
  dblbuf[1] = '\0';
  // The letter is written only when it fits with the NUL.
  if (static_cast<std::size_t>(n) + 2 <= cap) {
    text[n] = dblbuf[0];
    text[n + 1] = '\0';
  }
}

void CEnGener::GenerateWord(in_word* w) {
  if (w == nullptr) return;
  if (w->tran == nullptr) w->tran = w->tranbuf;
  std::string t(w->tran);
  const bool possessive = PossessiveLeftWhole(w, t);

  // A phrase after the word is kept aside and inflected with nothing.  The
  // entry code is read as the form lookup reads it: a phrasal verb whose
  // entry is a verb form ("looked forward", 'E'; "carrying on", 'g') keeps
  // its particle too.
  std::string kept;
  const unsigned char et = WrittenFormClass(w);
  const bool verb = et == 'V' || w->etype == 'g';
  const std::size_t blank = t.find(' ');
  if (blank != std::string::npos) {
    bool keep = verb;
    if (et == 'N') {
      static const char* const kPhraseWords[] = {"of ", "in ", "for ", "with ", "at "};
      for (const char* word : kPhraseWords) {
        if (t.compare(blank + 1, std::strlen(word), word) == 0) keep = true;
      }
    }
    if (keep) {
      kept = t.substr(blank);
      t.resize(blank);
    }
  }

  // A word without a translation (a part of a word-by-word combination
  // that carried none) gets no ending of its own.
  const bool text = !t.empty();
  const unsigned char tag = w->type;
  const unsigned char pt = w->prevtag;
  // A word whose entry has no reading for its verbal tag (a noun, a name, an
  // adjective or a form of "be" that the rules tagged as a verb: "Mrs.
  // Jennings sat", not "Jenningses") has no verb forms: it is written as its
  // entry gives it.  A finite verb whose text a rule replaced ("fired":
  // "dismiss") keeps its verb form class and is inflected.
  const bool finite = std::strchr("VvEeh", tag) != nullptr;
  const bool noVerb = (w->varflags & 1) != 0 && ((finite && !verb) || std::strchr("Gg", tag) != nullptr ||
                                                 (tag == 'A' && (pt == 'V' || pt == 'v')));
  switch (noVerb ? 0 : tag) {
    case 'A':
      if (!text) break;
      if (pt == 'V' || pt == 'v') {
        CutAtDigit(t);
        // A source word that is its entry itself is no participle (below).
        if (!NoParticipleInSource(w)) AddIng(this, t);
      } else if (GramBit(w->rgram, 9, 8)) {
        if (w->tense == 1) t += "er";
        if (w->tense == 2) t += "est";
      }
      break;

    case 'E': case 'e': case 'h':
      // A capital in the source says nothing of the word's form here (the
      // first word of a sentence, a title: "Encouraged by"); a name has no
      // verb reading and gets no ending (above).
      if (text && (pt == 'V' || pt == 'G' || pt == 'v' || tag == 'E' || pt == 'e')) {
        if (!FormAfter(t, '2', true)) {
          CutAtDigit(t);
          if (t == "be") {
            t = "been";
          } else if (EndsWith(t, "ed") || EndsWith(t, "one") || EndsWithChar(t, "dtn")) {
            // stays
          } else if (EndsWithChar(t, "e")) {
            t += "d";
          } else if (!YRule(t, "aeo", "ied")) {
            StemRule(this, t);
            t += "ed";
          }
        }
      }
      if (GramBit(w->rgram, 7, 21) && w->feat_tf == 1 && w->feat_v == 0) {
        WordFieldCopy(w->pretext, "having ");
      }
      break;

    case 'G': case 'g':
      if (!text || pt == 'P' || pt == 0xA4) break;
      if (NoParticipleInSource(w)) {
        // English writes a participle with its ending: a source word that
        // is its entry itself is none, whatever the rules read it as (after
        // a split-off "'s" read as "is": "my father's last request").
        CutAtDigit(t);
      } else if (!FormAfter(t, '4', false)) {
        CutAtDigit(t);
        if (w->tense == 1 || EndsWithChar(t, "g")) {
          // Nothing is appended, so the text keeps its last letters: a stem
          // alone ("com", "sett") is no word.
        } else if (!GramBit(w->egram, 1, 17)) {
          AddIng(this, t);
        }
      }
      break;

    case 'N': case 'n': {
      const bool plural = text && GramBit(w->egram, 8, 24) && !GramBit(w->rgram, 8, 24) &&
                          !GramBit(w->rgram, 9, 0) && w->mark != '=' && !GramBit(w->egram, 4, 10) &&
                          !GramBit(w->egram, 1, 6) && !GramBit(w->egram, 1, 16) &&
                          !GramBit(w->rgram, 1, 6) && !GramBit(w->egram, 8, 31) &&
                          !GramBit(w->rgram, 7, 21) && (w->number == 1 || GramBit(w->egram, 1, 7));
      // The -s of the source stays whatever the word was read as (a verb
      // read as a noun: "A jury consists of", a compound the dictionary
      // lacks the grammar of: "sit-ups").
      const bool shown =
          text && w->mark != '=' && SourcePresentForm(w) == PresentForm::kThird && IsEntryText(w, t);
      if (shown) {
        AddSourceEnding(w, t);
      } else if (plural && !FormAfter(t, '3', false)) {
        CutAtDigit(t);
        if (!YRule(t, "aeo", "ies") && !SibilantRule(t)) t += "s";
      }
      t += kept;
      kept.clear();
      if (w->sense == 0xA1) {
        t += w->pretext;
        w->pretext[0] = '\0';
      }
      if (w->feat_m == 1) t += " ";
      if (w->feat_m == 3) t += " to";
      if (w->feat_tf == 2) WordFieldCopy(w->pretext, "the ");
      break;
    }

    case 'x':
      // An auxiliary "do" in the third-person form of its source ("as it
      // does in speeches"); the analysis gave it its entry's text.
      if (text && w->tense == 0 && SourcePresentForm(w) == PresentForm::kThird && IsEntryText(w, t)) {
        AddSourceEnding(w, t);
      }
      break;

    case 'R':
      if (t == "i") t = "I";
      w->number = 1;
      w->person = 1;
      break;

    case 'T':
      // Only the indefinite article takes the sound of the next word: a
      // preposition that a rule tags as an article ("talk from
      // Washington") keeps its own text.
      if (t.empty() || plat::StrICmp(t.c_str(), "a") == 0 || plat::StrICmp(t.c_str(), "an") == 0) {
        in_word* next = NextWord(w);
        t = ArticleSounds().TakesAn(NextWrittenWord(w)) ? "an" : "a";
        w->type = ' ';
        if (next != nullptr) next->number = 0;
      }
      break;

    case 'V': case 'v':
      if (!text || !(IsSourceCapital(w) || pt != 'X')) break;
      if (tag == 'V' && w->basemark != 0 && (w->lemma == nullptr || SourcePresentForm(w) == PresentForm::kBase)) {
        // The base form after a modal, where the source has it: a past or
        // participle there says the modal was misread ("like every other
        // will, gave").
        CutAtDigit(t);
      } else if (tag == 'V' && w->writtenmark == 'F' && (w->tense == 1 || w->ruleform == 1)) {
        // A combination reached through a past or participle, written as
        // a past: the source's words are that form ("would have written
        // in", not "wrote in").
        t = w->text;
        stroemlwr(t.data());
        kept.clear();
      } else if (tag == 'V') {
        CutAtDigit(t);
        const PresentForm shown = SourcePresentForm(w);
        const bool third = w->tense == 0 && w->feat_tf == 0 && w->ruleform != 1 &&
                           (shown == PresentForm::kThird ||
                            (shown == PresentForm::kUnknown && w->number == 0 && w->person == 3));
        const bool past = (w->tense == 1 || w->ruleform == 1) && w->code_no != -1;
        if (EndsWithChar(t, "a")) {
          t.pop_back();
        } else if (third) {
          if (t == "be") {
            t = "is";
          } else if (YRule(t, "aueo", "ies")) {
          } else if (EndsWith(t, "is")) {
          } else if (!SibilantRule(t)) {
            t += "s";
          }
        } else if (past) {
          if (t == "be") {
            t = BePast(w);
          } else if (EndsWith(t, "ed") || EndsWith(t, "ht") || GramBit(w->egram, 1, 16)) {
          } else if (EndsWithChar(t, "e")) {
            t += "d";
          } else if (!YRule(t, "aeo", "ied")) {
            StemRule(this, t);
            t += "ed";
          }
        }
      } else if (pt == 'V' || pt == 'v') {
        CutAtDigit(t);
        AddIng(this, t);
      } else if ((pt == 'N' || pt == 'n') && GramBit(w->rgram, 7, 21)) {
        t.resize(t.size() >= 3 ? t.size() - 3 : 0);
      } else if (!GramBit(w->rgram, 6, 10)) {
        if (w->tense == 1 && w->code_no != -1) {
          if (w->feat_v == 0 && !t.empty() && (t[0] == '\\' || t[0] == '1')) {
            // The past form stands first, after a backslash or '1'.
            std::size_t from = 1;
            if (from < t.size() && IsDigit(t[from])) ++from;
            t.erase(0, from);
            CutAtDigit(t);
          } else {
            CutAtDigit(t);
            if (t == "be") {
              t = BePast(w);
            } else if (EndsWith(t, "ed")) {
            } else if (EndsWithChar(t, "e")) {
              t += "d";
            } else if (!YRule(t, "aeo", "ied")) {
              StemRule(this, t);
              t += "ed";
            }
          }
        } else if (w->tense == 0 && w->number == 0 && w->person == 3 && w->feat_tf == 0) {
          if (!FormAfter(t, '3', false)) {
            CutAtDigit(t);
            if (t == "be") {
              t = "is";
            } else if (!YRule(t, "aeo", "ies") && !SibilantRule(t)) {
              t += "s";
            }
          }
        }
      }
      break;

    default:
      break;
  }

  CutAtDigit(t);
  if ((verb || et == 'N') && !kept.empty()) t += kept;
  if (possessive) t += "'s";
  WordFieldCopy(w->tranbuf, t.c_str());
  w->tran = w->tranbuf;
}
