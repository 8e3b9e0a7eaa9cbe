// Word combinations: the walk over the entries that begin with a word, the
// matching of their key words, the models kept on the words, the second
// pass, and the German/English applier.
#include "lexicon/combine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/language.h"
#include "lexicon/dicfile.h"
#include "lexicon/dicsys.h"
#include "platform/strings.h"

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// After a key word read by the lexer: whether the key has ended (the next
// character other than a blank is the '*' or the end).
bool KeyEnded(const char* end) {
  if (end == nullptr) return true;
  while (*end == ' ') ++end;
  return *end == '*' || *end == '\0';
}

// Where a part of a word-by-word entry ends: at the end, an upper-case
// letter, a blank, '~', '#', a backslash, '/', ';' and, while sentence words
// remain, '&'; groups in braces or square brackets are passed over whole.
char* PartEnd(char* p, bool ampersandEnds) {
  while (*p != '\0') {
    const unsigned char c = U(*p);
    if (c == '{' || c == '[') {
      char* e = std::strchr(p, c == '{' ? '}' : ']');
      p = e != nullptr ? e + 1 : p + std::strlen(p);
      continue;
    }
    if (isupper_(c) || isruoemupper(c) || c == ' ' || c == '~' || c == '#' || c == '\\' || c == '/' ||
        c == ';' || (ampersandEnds && c == '&'))
      break;
    ++p;
  }
  return p;
}

// The key words of an entry, read as a lexer with the delimiters " *"
// reads them: blanks and stars between words are passed over, a word runs
// to the next of them, and is copied cut to the buffer.
class KeyWords {
 public:
  // The first word of text; null, with k empty, when there is none.
  const char* First(const char* text, char* k, std::size_t cap) {
    end_ = text;
    return Next(k, cap);
  }
  const char* Next(char* k, std::size_t cap) {
    k[0] = '\0';
    const char* t = end_;
    if (t == nullptr) return nullptr;
    while (*t == ' ' || *t == '*') ++t;
    if (*t == '\0') {
      end_ = nullptr;
      return nullptr;
    }
    const char* e = t;
    while (*e != '\0' && *e != ' ' && *e != '*') ++e;
    const std::size_t len = static_cast<std::size_t>(e - t);
    const std::size_t n = len < cap - 1 ? len : cap - 1;
    std::memcpy(k, t, n);
    k[n] = '\0';
    end_ = *e != '\0' ? e : nullptr;
    return t;
  }
  // The delimiter after the last word read, null at the end of the text.
  const char* LastEnd() const { return end_; }

 private:
  const char* end_ = nullptr;
};

bool IsGap(const char* k) { return k[0] == '~' && k[1] == '\0'; }


// Appends an entry of n bytes (its NUL included) to out as a word's models
// hold it: its size and its bytes.  (A dictionary line is far shorter than
// the size can tell.)
void AppendModelEntry(std::string* out, const char* text, std::size_t n) {
  const std::uint16_t size = static_cast<std::uint16_t>(n);
  out->append(reinterpret_cast<const char*>(&size), sizeof size);
  out->append(text, n);
}

// The code letter of the first reading of an information text that writes
// `word` as it stands (the text of the variant is the word itself), or 0;
// a first variant without its code letter is read as `code`'s.
char ReadingWritingTheWord(const char* info, const std::string& word, char code) {
  auto isCode = [](unsigned char c) { return c >= 'A' && c <= 'Z'; };
  const char* p = info;
  if (p == nullptr) return 0;
  if (isCode(U(*p))) code = *p++;
  for (;;) {
    const char* begin = p;
    while (*p != '\0' && *p != '\\' && *p != '#' && !isCode(U(*p))) ++p;
    if (word.compare(0, std::string::npos, begin, static_cast<std::size_t>(p - begin)) == 0) return code;
    if (!isCode(U(*p))) return 0;
    code = *p++;
  }
}

// An article or a possessive determiner ("her" is left out).
bool IsNounDeterminer(const in_word* w) {
  if (w->type == 'T') return true;
  if (w->type != 'O') return false;
  static const char* const kPossessives[] = {"my", "your", "his", "its", "our", "their"};
  for (const char* p : kPossessives)
    if (plat::StrICmp(w->text, p) == 0) return true;
  return false;
}

// The word before a combination's first word is an article or a
// possessive determiner ("her" is left out: it is an object as often).
// An -ing form there is a gerund that keeps the combination ("his coming
// home", "the setting off").
bool AfterDeterminer(const in_word* before, const in_word* w) {
  if (before == nullptr || before == w || before->kind != 'W' || NextWord(before) != w) return false;
  const std::size_t n = std::strlen(w->text);
  if (n > 4 && std::strcmp(w->text + n - 3, "ing") == 0) return false;
  return IsNounDeterminer(before);
}

// The word before a combination's first word is an adjective, and before
// it, adjectives and commas between, stands an article or a possessive
// determiner: a first word that may be a noun is then the head of the noun
// phrase ("the heavy boxes up the stairs", "his old bags out"), not a verb
// with its particle.  The sentence's records are walked from its start,
// since a record knows only the one after it.
bool AfterDeterminerAndAdjectives(const QueHead* que, const in_word* before, const in_word* w) {
  if (que == nullptr || before == nullptr || before == w || before->kind != 'W' || before->type != 'A' ||
      NextWord(before) != w)
    return false;
  // An adjective that may be a noun may be the head itself, with the verb
  // after it ("let your fancy run away").
  if (before->tran != nullptr && (std::strchr(before->tran, 'N') != nullptr || std::strchr(before->tran, 'V') != nullptr ||
                                  std::strchr(before->tran, 'Z') != nullptr))
    return false;
  if (w->type != 'N' && w->type != 'n' && w->type != 'Z' && w->type != 'z') return false;
  const in_word* chain[kMaxSentenceWords];
  int n = 0;
  for (const in_word* r = static_cast<const in_word*>(que->head); r != nullptr && r != before; r = NextWord(r)) {
    if (n == kMaxSentenceWords) return false;
    chain[n++] = r;
  }
  int k = n - 1;
  while (k >= 0 && chain[k]->kind == 'W' && chain[k]->type == 'A') --k;
  while (k >= 0 && chain[k]->kind != 'W' && chain[k]->text[0] == ',' && k > 0 && chain[k - 1]->type == 'A') {
    --k;
    while (k >= 0 && chain[k]->kind == 'W' && chain[k]->type == 'A') --k;
  }
  const std::size_t len = std::strlen(w->text);
  if (len > 4 && std::strcmp(w->text + len - 3, "ing") == 0) return false;
  return k >= 0 && chain[k]->kind == 'W' && IsNounDeterminer(chain[k]);
}

// A later key word of a verb combination met as a plural noun whose
// singular the key names: the noun of an idiom keeps its number ("take
// part", but "take parts from stock" are pieces).  The entry is handed on
// from the key words after the first word's.
bool PluralForNoun(const char* entry, const in_word* w, const in_word* last) {
  const char* star = std::strchr(entry, '*');
  if (star == nullptr) return false;
  const char* k = entry;
  for (const in_word* p = w; p != last;) {
    p = NextWord(p);
    if (p == nullptr) return false;
    while (k < star && *k == ' ') ++k;
    const char* e = k;
    while (e < star && *e != ' ') ++e;
    if (e == k || (e - k == 1 && *k == '~')) return false;
    bool same = std::strlen(p->text) == static_cast<std::size_t>(e - k);
    for (std::size_t i = 0; same && k + i < e; ++i) same = (U(p->text[i]) | 0x20) == (U(k[i]) | 0x20);
    if (!same && (p->type == 'N' || p->type == 'Z') && p->number == 1) return true;
    k = e;
  }
  return false;
}

// The combination's first word is written in small letters and a later
// key word with a capital and then a small letter, where the entry writes
// it in small letters: a name, not the common word of the phrase ("on
// Earth", the planet, not "on earth", at all).  A name of several words
// capitalises its first word too ("New York", "the United States"), as
// does a title, and a title written with capitals has them on the words
// around the phrase too ("Go Around in Circles", "Tips for Better
// Driving"): a word before it other than the sentence's first, or the word
// after it, written with a capital leaves the combination.  `rest` holds
// the entry's key words after the first word's.  A key with a gap is left
// as it is.
bool WrittenWithCapital(const in_word* w) { return w != nullptr && w->kind == 'W' && SourceFirstIsCapital(w); }

bool LaterKeyWordAsName(const QueHead* que, const char* rest, const in_word* before, const in_word* w,
                        const in_word* last) {
  if (SourceFirstIsCapital(w) || WrittenWithCapital(NextWord(last))) return false;
  if (before != nullptr && before != w && NextWord(before) == w && WrittenWithCapital(before)) {
    // The sentence's first word takes its capital from the sentence.
    const in_word* first = que != nullptr ? static_cast<const in_word*>(que->head) : nullptr;
    while (first != nullptr && first->kind != 'W') first = NextWord(first);
    if (first != before) return false;
  }
  const in_word* p = w;
  const char* k = rest;
  while (p != last) {
    while (*k == ' ') ++k;
    if (*k == '\0' || *k == '*' || *k == '~') return false;
    p = NextWord(p);
    if (p == nullptr) return false;
    // English names begin with a letter of A to Z (an accented capital is
    // the key's letter for the looser comparison of the second pass).
    const char c = static_cast<char>(p->text[0] | 0x20);
    if (p->kind == 'W' && c >= 'a' && c <= 'z' && SourceFirstIsCapital(p) && islower_(U(p->text[1])) != 0 &&
        *k >= 'a' && *k <= 'z')
      return true;
    while (*k != '\0' && *k != ' ' && *k != '*') ++k;
  }
  return false;
}

// A combination that is no verb, whose key ends in an article or a
// possessive, adjectives between or not, and a noun, and that "of" follows:
// the noun heads the noun phrase that "of" goes on ("on the side of the
// warehouse", "in the end of the street", "in the long run of houses", "on
// the other hand of the clock"), not the phrase's adverb ("on the side",
// besides).  The noun is known by an article before it: the words after a
// combination's first word are looked up after it.  An idiom of a verb
// keeps "of" ("get the hang of").
bool NounBeforeOf(unsigned char code, const char* rest, const in_word* last) {
  const in_word* after = NextWord(last);
  if (code == 'V' || after == nullptr || after->kind != 'W' || plat::StrICmp(after->text, "of") != 0) return false;
  // The key words before the entry's '*', the last one left out.
  std::vector<std::string> words;
  for (const char* k = rest; *k != '\0' && *k != '*';) {
    if (*k == ' ') {
      ++k;
      continue;
    }
    const char* e = k;
    while (*e != '\0' && *e != ' ' && *e != '*') ++e;
    words.emplace_back(k, static_cast<std::size_t>(e - k));
    k = e;
  }
  if (!words.empty()) words.pop_back();
  static const char* const kDeterminers[] = {"the", "a", "an", "one's", "his", "her", "my", "their", "its", "our", "your"};
  for (const std::string& det : words)
    for (const char* d : kDeterminers)
      if (det == d) return true;
  return false;
}

// The key of a word as the dictionary writes a phrase's words: A-Z in
// small letters.
void AppendKeyWord(std::string* key, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) *key += (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c + ('a' - 'A')) : *c;
}

// The word is "in", "on" or "at", the particles that may be a phrase's
// preposition instead.
bool InOnOrAt(const in_word* w) {
  return plat::StrICmp(w->text, "in") == 0 || plat::StrICmp(w->text, "on") == 0 || plat::StrICmp(w->text, "at") == 0;
}

// The last key word of a verb combination is "in", "on" or "at" and begins,
// with the one to three words after it, an adverbial phrase of the
// dictionary (an adverb's or an adjective's entry: "on purpose", "in the
// end", "at once"; a possessive determiner stands in the slot of the
// phrase's article: "on his way").  The particle is then the phrase's
// preposition and the verb is meant by itself ("went on purpose", "came in
// the end"), not as the combination ("go on" => continue, "come in" =>
// enter).  The dictionaries' memory of their last hit is left as it was.
bool ParticleBeginsPhrase(DictionarySystem* dicsys, const in_word* last) {
  if (dicsys == nullptr || last == nullptr || last->kind != 'W') return false;
  if (!InOnOrAt(last)) return false;
  std::string key;
  AppendKeyWord(&key, last->text);
  const in_word* p = last;
  for (int k = 1; k <= 3; ++k) {
    p = NextWord(p);
    if (p == nullptr || p->kind != 'W' || p->text[0] == '\0' || std::strchr(p->text, ' ') != nullptr) return false;
    key += ' ';
    static const char* const kPossessives[] = {"my", "your", "his", "her", "its", "our", "their"};
    bool possessive = false;
    for (const char* d : kPossessives) possessive = possessive || (k == 1 && plat::StrICmp(p->text, d) == 0);
    AppendKeyWord(&key, possessive ? "the" : p->text);
    // A phrase that ends in a pronoun or a determiner takes the particle as
    // a preposition with its object ("depend on it", "looked at all the
    // pictures"): no adverbial phrase.
    static const char* const kObjects[] = {"it", "that", "this", "all", "one", "them", "him", "her", "me", "us", "you"};
    bool object = false;
    for (const char* o : kObjects) object = object || plat::StrICmp(p->text, o) == 0;
    if (object) continue;
    const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
    if (star != nullptr && (star[1] == 'D' || star[1] == 'd' || star[1] == 'A')) return true;
  }
  return false;
}

// The code of a verb combination ending in "in", "on" or "at" none of
// whose senses takes an object ("go on", "fall in", "give in"); it sets no
// bit in a verb.
constexpr char kNoObjectCode = 'X';

// Whether the bracketed codes after an entry's '*' and type letter hold the
// code of a combination that takes no object.
bool TakesNoObject(const char* info) {
  if (info == nullptr || info[0] != '[') return false;
  const char* close = std::strchr(info, ']');
  return close != nullptr && std::memchr(info + 1, kNoObjectCode, static_cast<std::size_t>(close - info - 1)) != nullptr;
}

// A verb combination that takes no object, before a noun phrase: the
// particle is the preposition of that phrase and the verb is meant by itself
// ("go on strike", "went on a pilgrimage", "falls in blast furnace", "given
// in abundance"), not as the combination (go on => continue, fall in =>
// change).  A noun phrase begins with an article, a possessive or a
// demonstrative, a numeral, a word with a capital, or a word whose entry is
// a noun or noun-or-verb (not an -ing form: "go on talking").  "every" and
// "each" begin a phrase of time, after which the combination stands ("so
// much going on every day").  The dictionaries' memory of their last hit
// is left as it was.
bool NoObjectBeforeNounPhrase(DictionarySystem* dicsys, const char* info, const in_word* last) {
  if (dicsys == nullptr || last == nullptr || last->kind != 'W' || !TakesNoObject(info)) return false;
  if (!InOnOrAt(last)) return false;
  const in_word* p = NextWord(last);
  if (p == nullptr || p->kind != 'W' || p->text[0] == '\0' || std::strchr(p->text, ' ') != nullptr) return false;
  static const char* const kDeterminers[] = {"a",   "an",    "the", "my",   "your",  "his",  "its",
                                             "our", "their", "this", "these", "those", "some"};
  for (const char* d : kDeterminers)
    if (plat::StrICmp(p->text, d) == 0) return true;
  if ((p->text[0] >= '0' && p->text[0] <= '9') || SourceFirstIsCapital(p)) return true;
  std::string key;
  AppendKeyWord(&key, p->text);
  const std::size_t n = key.size();
  if (n > 4 && key.compare(n - 3, 3, "ing") == 0) return false;
  const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
  return star != nullptr && (star[1] == 'N' || star[1] == 'n' || star[1] == 'Z');
}

// The byte compares as the '*' that ends an entry's key.
bool StarLike(const LanguageFolds& folds, char c) {
  if (folds.russian) return c == '*';
  return folds.base[U(c)] == folds.base[U('*')];
}

// The codes of a noun combination are its own, not its first word's,
// where its head is its last word: a compound ("kitchen table", "graduate
// students") takes the codes its entry gives, and a compound of two nouns
// whose entry has none ("phone call", "income tax") takes none, never those
// of the modifier ("kitchen" a room, "phone" apparatus).  Empty brackets
// leave the first word's codes where they say what the whole is: an
// adjective before its noun ("bad weather"), a noun before a preposition
// or "and" ("cup of tea", "bread and butter").  The dictionaries' memory
// of their last hit is left as it was.
// An adverb or a preposition made of words ("close to", "let alone") is a
// word of its own: it takes its entry's codes alone, never those of its
// first word (close to is near, no ending; let alone allows nothing).
bool CodesOfOwnEntry(DictionarySystem* dicsys, unsigned char code, const char* info, const in_word* w,
                     const in_word* end) {
  if (code == 'P' || code == 'D') {
    // ...unless it is a verb too ("close up*D[]Dclose upVclose up"): the
    // verb's codes are those of its first word.
    const char* close = std::strchr(info, ']');
    return close != nullptr && std::strchr(close, 'V') == nullptr;
  }
  // A verb combination with codes of its own takes them alone: the data
  // give it its first word's beside them where its sense is that word's
  // ("pick up"), and leave them out where it is not ("give up" abandons,
  // "leave out" omits).  Empty brackets keep the first word's.
  // The code of a combination that takes no object alone is no code.
  if (code == 'V')
    return info[0] == '[' && info[1] != ']' && info[1] != '\0' && !(info[1] == kNoObjectCode && info[2] == ']');
  if (code != 'N' && code != 'n') return false;
  if (info[0] == '[' && info[1] != ']' && info[1] != '\0') return true;
  static const char* const kHeadFirst[] = {"of", "in", "at", "on", "for", "from", "to", "and"};
  for (const in_word* r = NextWord(w); r != nullptr && r != end; r = NextWord(r))
    for (const char* h : kHeadFirst)
      if (plat::StrICmp(r->text, h) == 0) return false;
  if (dicsys == nullptr) return false;
  std::string key;
  AppendKeyWord(&key, w->text);
  const char* star = dic_entry_star(dic_find_aside(dicsys, key.c_str()), key.c_str(), key.size());
  return star != nullptr && star[1] != '\0' && std::strchr("NnZz", star[1]) != nullptr;
}

}  // namespace

// ---- Models -------------------------------------------------------------------

short CFinder::GetModel(in_word* w, const char* text) {
  if (text == nullptr) return 0;
  return KeepModel(w, text, std::strrchr(text, '*'), text + std::strlen(text));
}

short CFinder::KeepModel(in_word* w, const char* text, const char* star, const char* end) {
  if (w == nullptr || w->kind != 'W' || text == nullptr) return 0;
  if (*text == ' ') ++text;
  if (*text == '\0') return 0;
  if (star == nullptr) return 1;
  if (star[1] == '$') {
    if (w->nmodels >= kMaxModels) return 1;  // a 31st model is dropped
    if (w->models == nullptr) {
      w->models = static_cast<ModelEntry*>(std::calloc(kMaxModels, sizeof(ModelEntry)));
      if (w->models == nullptr) return 0;
    }
    ModelEntry& m = w->models[w->nmodels];
    const std::string pattern(text, static_cast<std::size_t>(star - text));
    WordFieldCopy(m.pattern, pattern.c_str());
    WordFieldCopy(m.result, star + 2);
    ++w->nmodels;
    return 1;
  }
  if (star[1] == 'w') return 1;
  return AppendModel(w, text, static_cast<std::size_t>(end - text) + 1);
}

namespace {

// The block of the word's models with room for n more bytes: the last one,
// or a new one; null when no memory is left.
ModelNode* ModelRoom(in_word* w, std::size_t n) {
  ModelNode* node = w->modelque.head != nullptr ? static_cast<ModelNode*>(w->modelque.tail) : nullptr;
  if (node == nullptr || node->room - node->used < n) {
    node = NewModelNode(n);
    if (node == nullptr) return nullptr;
    enque(&w->modelque, node);
  }
  return node;
}

}  // namespace

short CFinder::AppendModel(in_word* w, const char* text, std::size_t n) {
  if (n > UINT16_MAX) return 1;
  ModelNode* node = ModelRoom(w, kModelEntryHead + n);
  if (node == nullptr) return 0;
  const std::uint16_t size = static_cast<std::uint16_t>(n);
  std::memcpy(node->entry + node->used, &size, sizeof size);
  std::memcpy(node->entry + node->used + sizeof size, text, n);
  node->used += static_cast<std::uint32_t>(kModelEntryHead + n);
  return 1;
}

short CFinder::AppendModels(in_word* w, const char* entries, std::size_t n) {
  ModelNode* node = ModelRoom(w, n);
  if (node == nullptr) return 0;
  std::memcpy(node->entry + node->used, entries, n);
  node->used += static_cast<std::uint32_t>(n);
  return 1;
}

short CFinder::AppendShared(in_word* w, const SharedModels& run) {
  ModelNode* node = ModelRoom(w, kSharedModelsRef);
  if (node == nullptr) return 0;
  const std::uint16_t size = 0;
  std::memcpy(node->entry + node->used, &size, sizeof size);
  std::memcpy(node->entry + node->used + sizeof size, &run, sizeof run);
  node->used += static_cast<std::uint32_t>(kSharedModelsRef);
  return 1;
}

void CFinder::ShareModels(CombinationLines* lines) {
  // Calls f with the first byte of each entry of a run.
  auto firsts = [](const char* p, const char* stop, auto&& f) {
    std::uint16_t size = 0;
    for (; p < stop; p += kModelEntryHead + size) {
      std::memcpy(&size, p, sizeof size);
      f(p[kModelEntryHead]);
    }
  };
  const char* models = lines->models.data();
  bool told = true;
  firsts(models, models + lines->models.size(),
         [&](char c) { told = told && c != '\0' && lines->letters.find(c) != std::string::npos; });
  lines->modelsFirsts = told ? static_cast<std::uint32_t>(lines->letters.size()) : kAnyFirst;
  for (CombinationLines::Shape& shape : lines->shapes) {
    if (shape.groupBytes == 0) continue;
    const char* run = lines->models.data() + shape.groupAt;
    firsts(run, run + shape.groupBytes, [&](char c) {
      if (shape.groupFirsts == 0xFF) return;
      for (std::uint8_t i = 0; i < shape.groupFirsts; ++i)
        if (shape.groupFirst[i] == c) return;
      if (shape.groupFirsts == 2) {
        shape.groupFirsts = 0xFF;
      } else {
        shape.groupFirst[shape.groupFirsts++] = c;
      }
    });
  }
  lines->kept = true;
}

// ---- Matching -----------------------------------------------------------------

inline bool CFinder::LettersEqual(bool loose, char word, char key) {
  std::unique_ptr<std::uint8_t[]>& row = letterPairs[(loose ? 256 : 0) + U(word)];
  if (row == nullptr) row = std::make_unique<std::uint8_t[]>(256);
  std::uint8_t& known = row[U(key)];
  if (known == 0) {
    const char letters[2][2] = {{word, '\0'}, {key, '\0'}};
    const bool equal =
        loose ? stroemaicmp(letters[0], letters[1], folds) == 0 : stricmp(letters[0], letters[1]) == 0;
    known = equal ? 1 : 2;
  }
  return known == 1;
}

// Inline in its callers (all in this file): most calls end at the first
// letters.
[[gnu::always_inline]] inline in_word* CFinder::MatchKeyWords(in_word* w, const char* text, in_word** gapOut,
                                                              bool loose, const char* lastStar, const char* end) {
  if (gapOut != nullptr) *gapOut = nullptr;
  if (w == nullptr || text == nullptr) return nullptr;
  // A model is kept and never applied, whatever follows in the sentence.
  if (!loose && lastStar != nullptr && lastStar[1] == '$') {
    KeepModel(w, text, lastStar, end);
    return nullptr;
  }
  // Most entries fail at their first key word, and most of those at its
  // first letter: the comparison of the first letters alone, where it tells
  // the words apart, answers before any key word is read.
  const char* first = text;
  while (*first == ' ') ++first;
  const bool firstIsGap = first[0] == '~' && (first[1] == ' ' || first[1] == '*' || first[1] == '\0');
  if (*first != '\0' && *first != '*' && !firstIsGap) {
    const in_word* next = NextWord(w);
    if (next == nullptr) return nullptr;  // the sentence ended before the key
    const bool lemma = loose && next->kind == 'W' && next->lemma != nullptr && next->lemma[0] == *first;
    if (!lemma && !LettersEqual(loose, next->text[0], *first)) {
      if (!loose) KeepModel(w, text, lastStar, end);
      return nullptr;
    }
  }
  return MatchAllKeyWords(w, text, gapOut, loose, lastStar, end);
}

in_word* CFinder::MatchAllKeyWords(in_word* w, const char* text, in_word** gapOut, bool loose, const char* lastStar,
                                   const char* end) {
  auto equal = [&](const in_word* p, const char* k) {
    if (!loose) return stricmp(p->text, k) == 0;
    if (stroemaicmp(p->text, k, folds) == 0) return true;
    return p->kind == 'W' && p->lemma != nullptr && std::strcmp(p->lemma, k) == 0;
  };
  auto mismatch = [&]() -> in_word* {
    if (!loose) KeepModel(w, text, lastStar, end);
    return nullptr;
  };
  char k[kWordTextSize];
  KeyWords lexer;
  const char* tok = lexer.First(text, k, sizeof k);
  // No key word before the first star: nothing to match.
  if (tok == nullptr || std::memchr(text, '*', static_cast<std::size_t>(tok - text)) != nullptr) return nullptr;
  bool ended = KeyEnded(lexer.LastEnd());
  in_word* p = NextWord(w);
  in_word* pred = w;
  in_word* gap = nullptr;
  in_word* gapPred = nullptr;
  in_word* last = nullptr;
  for (;;) {
    if (p == nullptr) return nullptr;  // the sentence ended before the key
    if (IsGap(k)) {
      if (ended) return mismatch();  // no key word after the gap
      gap = p;
      gapPred = pred;
      lexer.Next(k, sizeof k);
      ended = KeyEnded(lexer.LastEnd());
      if (equal(p, k)) {
        gap = nullptr;
      } else {
        in_word* after = NextWord(p);
        if (after == nullptr) return nullptr;
        if (!equal(after, k)) return mismatch();
        pred = p;
        p = after;
      }
    } else if (!equal(p, k)) {
      return mismatch();
    }
    last = p;
    if (ended) break;
    if (lexer.Next(k, sizeof k) == nullptr) break;
    ended = KeyEnded(lexer.LastEnd());
    pred = p;
    p = NextWord(p);
  }
  if (gap != nullptr) {
    FinderUnlink(gapPred, gap);
    gap->mark = 'W';
  }
  if (gapOut != nullptr) *gapOut = gap;
  return last;
}

in_word* CFinder::FindWc(in_word* w, const char* text, in_word** gap) {
  if (text == nullptr) return MatchKeyWords(w, text, gap, false, nullptr, nullptr);
  return MatchKeyWords(w, text, gap, false, std::strrchr(text, '*'), text + std::strlen(text));
}

in_word* CFinder::FindWcw(in_word* w, const char* text, in_word** gap) {
  return MatchKeyWords(w, text, gap, true, nullptr, nullptr);
}

// ---- The walk over the entries -----------------------------------------------

void CFinder::ReadCombinationLines(char* e, const char* k, short n, CombinationLines* out) {
  out->runs.clear();
  out->text.clear();
  out->shapes.clear();
  out->byLetters = true;
  out->letters.clear();
  out->models.clear();
  out->complete = true;
  if (n < 0) n = 0;
  // A match makes the key the matched entry's key words and a blank.  When
  // the key holds a byte that compares as the '*', that key is shorter and
  // the walk may go on over lines that do not begin with this one: the
  // lines are read up to that byte, and compared with the key as they are
  // walked.
  for (short i = 0; i < n; ++i) {
    if (StarLike(folds, k[i])) {
      n = i;
      break;
    }
  }
  out->readLen = n;
  for (;;) {
    CombinationLines::Run run{};
    FinderHitPair(run.hit);
    run.first = out->size();
    DicHandler* d = FinderHitDic();
    for (; e != nullptr && stroemancmp(e, k, static_cast<std::size_t>(n), folds) == 0; e = d != nullptr ? dicnext(d) : nullptr) {
      const std::size_t size = std::strlen(e);
      CombinationLines::Shape shape{};
      shape.lineAt = static_cast<std::uint32_t>(out->text.size());
      shape.lineSize = static_cast<std::uint32_t>(size);
      out->shapes.push_back(shape);
      out->text.append(e, size + 1);
    }
    if (zr_dict_dic_errno() == DIC_ERR_IO) out->complete = false;
    run.end = out->size();
    // A run without lines changes nothing the walk does.
    if (run.end > run.first) out->runs.push_back(run);
    DicHandler* next = dic_get_next(dicsys, dicque);
    if (next == nullptr) break;
    e = dicfind(next, k, 1);
    if (zr_dict_dic_errno() == DIC_ERR_IO) out->complete = false;
  }
  FinderHitPair(out->after);
  for (CombinationLines::Shape& shape : out->shapes) {
    const std::string_view line(out->text.data() + shape.lineAt, shape.lineSize);
    auto place = [](std::size_t at) {
      return at == std::string::npos ? CombinationLines::kNone : static_cast<std::uint32_t>(at);
    };
    shape.keyEnd = place(line.find('*'));
    shape.lastStar = place(line.rfind('*'));
    // As MatchKeyWords and KeepModel read the line from the key's end on.
    const std::size_t at = static_cast<std::size_t>(n) < line.size() ? static_cast<std::size_t>(n) : line.size();
    const char* e = line.data();
    const char* lastStar = shape.lastStar != CombinationLines::kNone && shape.lastStar >= at ? e + shape.lastStar : nullptr;
    if (lastStar == nullptr || lastStar[1] != '$') {
      const char* first = e + at;
      while (*first == ' ') ++first;
      const bool firstIsGap = first[0] == '~' && (first[1] == ' ' || first[1] == '*' || first[1] == '\0');
      if (*first != '\0' && *first != '*' && !firstIsGap) {
        shape.first = *first;
        const std::size_t length = std::strcspn(first, " *");
        if (length < kWordTextSize - 1) shape.firstLength = static_cast<std::uint8_t>(length);
      }
      const char* text = e + at;
      if (*text == ' ') ++text;
      if (*text != '\0' && lastStar != nullptr && lastStar[1] != 'w') {
        shape.modelAt = static_cast<std::uint32_t>(text - e);
        shape.modelBytes = static_cast<std::uint32_t>(line.size() - shape.modelAt + 1);
      }
    }
    // A line the walk refuses counts for nothing.
    if (shape.keyEnd == CombinationLines::kNone || shape.keyEnd + 2 >= kFinderEntrySize) continue;
    if (shape.first == 0) {
      out->byLetters = false;
    } else if (out->letters.find(shape.first) == std::string::npos) {
      out->letters += shape.first;
    }
    // The models of the lines counted are side by side: a stretch's are a
    // part of them (GroupLines).
    shape.groupAt = static_cast<std::uint32_t>(out->models.size());
    if (shape.modelBytes != 0) AppendModelEntry(&out->models, e + shape.modelAt, shape.modelBytes);
  }
  if (!out->byLetters) out->letters.clear();
  GroupLines(out);
}

void CFinder::GroupLines(CombinationLines* out) {
  std::vector<CombinationLines::Shape>& shapes = out->shapes;
  // A line the walk passes over by its first letter alone.
  auto byLetter = [&](std::size_t i) {
    const CombinationLines::Shape& s = shapes[i];
    return s.keyEnd != CombinationLines::kNone && s.keyEnd + 2 < kFinderEntrySize && s.first != 0;
  };
  // The bytes of a line's model as a word's models hold it.
  auto kept = [&](std::size_t t) { return shapes[t].modelBytes != 0 ? kModelEntryHead + shapes[t].modelBytes : 0; };
  for (const CombinationLines::Run& run : out->runs) {
    for (std::size_t i = run.first; i < run.end;) {
      std::size_t j = i + 1;
      if (byLetter(i)) {
        // A stretch's models fit a kept model node, as one line's mostly do.
        std::size_t bytes = kept(i);
        while (j < run.end && byLetter(j) && shapes[j].first == shapes[i].first && bytes + kept(j) <= kKeptNodeEntry) {
          bytes += kept(j);
          ++j;
        }
      }
      for (std::size_t t = i; t < j; ++t) shapes[t].groupEnd = static_cast<std::uint32_t>(j);
      if (j - i > 1) {
        // Each line's models from its own on: a suffix of the stretch's, all
        // of them lines the walk counts, whose models follow each other.
        const std::size_t end = shapes[j - 1].groupAt + kept(j - 1);
        for (std::size_t t = i; t < j; ++t) shapes[t].groupBytes = static_cast<std::uint32_t>(end - shapes[t].groupAt);
      }
      i = j;
    }
  }
}

in_word* CFinder::WalkCombinations(const CombinationLines& lines, char* k, short n, char* buffer, in_word* w,
                                   in_word** prev, short mode) {
  if (k == nullptr || w == nullptr) return nullptr;
  char local[kFinderEntrySize];
  if (buffer == nullptr) buffer = local;
  in_word* cur = w;
  in_word* best = nullptr;
  in_word* gap = nullptr;
  short m = 0;
  if (n < 0) n = 0;
  // The lines are compared with the key when it changed with a match, or
  // when they were read with a part of it.
  bool compare = lines.readLen < n;
  // Until a line matches, the lines are read where they were read first: a
  // line whose first key word begins with another letter than the next
  // word only leaves its model.
  const in_word* next = NextWord(w);
  const bool asRead = next != nullptr && n == lines.readLen && w->kind == 'W';
  int nextLength = -1;  // of the next word's text, once needed
  if (asRead && lines.byLetters) {
    bool ruledOut = true;
    for (std::size_t i = 0; ruledOut && i < lines.letters.size(); ++i)
      ruledOut = !LettersEqual(false, next->text[0], lines.letters[i]);
    if (ruledOut) {
      if (!lines.models.empty()) {
        if (lines.kept)
          AppendShared(w, SharedModels{lines.models.data(), static_cast<std::uint32_t>(lines.models.size()),
                                       lines.modelsFirsts, lines.letters.data()});
        else
          AppendModels(w, lines.models.data(), lines.models.size());
      }
      FinderSetHitPair(lines.after);
      return nullptr;
    }
  }
  for (const CombinationLines::Run& run : lines.runs) {
    for (std::size_t i = run.first; i < run.end; ++i) {
      const CombinationLines::Shape& shape = lines.shapes[i];
      const char* e = lines.Line(i);
      if (gap != nullptr || (compare && stroemancmp(e, k, static_cast<std::size_t>(n), folds) != 0)) break;
      // An entry whose key and code do not fit the entry buffer is refused.
      if (shape.keyEnd != CombinationLines::kNone && shape.keyEnd + 2 < kFinderEntrySize) {
        if (asRead && best == nullptr && shape.first != 0 && !LettersEqual(false, next->text[0], shape.first)) {
          // The rest of the stretch that begins with this letter goes too.
          if (shape.groupEnd > i + 1) {
            if (shape.groupBytes != 0) {
              if (lines.kept)
                AppendShared(w, SharedModels{lines.models.data() + shape.groupAt, shape.groupBytes,
                                             shape.groupFirsts == 0xFF ? kAnyFirst : shape.groupFirsts,
                                             shape.groupFirst});
              else
                AppendModels(w, lines.models.data() + shape.groupAt, shape.groupBytes);
            }
            i = shape.groupEnd - 1;
          } else if (shape.modelBytes != 0) {
            AppendModel(w, e + shape.modelAt, shape.modelBytes);
          }
          continue;
        }
        const char* star = e + shape.keyEnd;
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(n), shape.lineSize);
        const char* lastStar = shape.lastStar != CombinationLines::kNone && shape.lastStar >= at ? e + shape.lastStar : nullptr;
        if (asRead && best == nullptr && shape.firstLength != 0) {
          // The next word, of another length than the first key word, is not
          // equal to it (stricmp compares byte by byte): the line only
          // leaves its model, as MatchKeyWords would.
          if (nextLength < 0) nextLength = static_cast<int>(std::strlen(next->text));
          if (nextLength != shape.firstLength) {
            KeepModel(w, e + at, lastStar, e + shape.lineSize);
            continue;
          }
        }
        in_word* g = nullptr;
        in_word* r = MatchKeyWords(cur, e + at, &g, false, lastStar, e + shape.lineSize);
        if (r != nullptr) {
          best = r;
          cur = r;
          m = n;
          gap = g;
          WordFieldCopy(buffer, kFinderEntrySize, e);
          const std::size_t klen = static_cast<std::size_t>(star - e);
          std::memcpy(k, e, klen);
          k[klen] = ' ';
          k[klen + 1] = '\0';
          n = static_cast<short>(klen + 1);
          compare = true;
        }
      }
    }
    if (best != nullptr) {
      FinderSetHitPair(run.hit);
      curdic = FinderHitDic();
      return HandleWc(buffer + m, w, prev, best, gap, mode);
    }
  }
  FinderSetHitPair(lines.after);
  return nullptr;
}

in_word* CFinder::FindWordComb(char* e, char* k, short n, char* buffer, in_word* w, in_word** prev, const char*,
                               short mode) {
  if (k == nullptr || w == nullptr) return nullptr;
  CombinationLines lines;
  ReadCombinationLines(e, k, n, &lines);
  return WalkCombinations(lines, k, n, buffer, w, prev, mode);
}

in_word* CFinder::HandleWc(char*, in_word* w, in_word**, in_word*, in_word* gap, short) {
  // Nothing is applied: a gap word the match took out goes back.
  if (gap != nullptr) FinderRestoreGap(w, gap);
  return nullptr;
}

// ---- The second pass ----------------------------------------------------------

in_word* CFinder::FindWordw(short passArg, in_word* w, in_word** prev) {
  in_word* local = nullptr;
  if (prev == nullptr) prev = &local;
  if (w == nullptr) return nullptr;
  pass = passArg;
  if (w->modelque.head == nullptr) {  // most words begin no combination
    *prev = w;
    return NextWord(w);
  }
  in_word* best = nullptr;
  in_word* bestGap = nullptr;
  const char* bestEntry = nullptr;
  // Most entries begin with their first key word, whose first letter tells
  // them apart from the next word (or its lemma) as MatchKeyWords would.
  const in_word* next = NextWord(w);
  const int lemma0 = next != nullptr && next->kind == 'W' && next->lemma != nullptr ? U(next->lemma[0]) : -1;
  auto ruledOut = [&](char c) {
    return next != nullptr && c != ' ' && c != '*' && c != '\0' && c != '~' && U(c) != lemma0 &&
           !LettersEqual(true, next->text[0], c);
  };
  // A first key word equals the next word or its lemma only at their
  // length (stroemaicmp and strcmp compare byte by byte).
  const std::size_t nextLength = next != nullptr ? std::strlen(next->text) : 0;
  const std::size_t lemmaLength = lemma0 >= 0 ? std::strlen(next->lemma) : 0;
  auto lengthRuledOut = [&](const char* e) {
    if (next == nullptr || e[0] == ' ' || e[0] == '*' || e[0] == '\0' || e[0] == '~') return false;
    const std::size_t length = std::strcspn(e, " *");
    return length < kWordTextSize - 1 && length != nextLength && (lemma0 < 0 || length != lemmaLength);
  };
  // One entry: false on a match with a gap word, which ends the walk and is
  // taken.
  auto entry = [&](const char* e) {
    if (ruledOut(e[0]) || lengthRuledOut(e)) return true;
    in_word* g = nullptr;
    in_word* r = MatchKeyWords(w, e, &g, true, nullptr, nullptr);
    if (r == nullptr) return true;
    if (g != nullptr) {
      best = r;
      bestGap = g;
      bestEntry = e;
      return false;
    }
    if (r->id > 0 && (best == nullptr || r->id > best->id)) {
      best = r;
      bestEntry = e;
    }
    return true;
  };
  // The entries from p to stop; a shared run (size 0) is passed over whole
  // when none of its entries' first bytes fits.
  auto walk = [&](const char* p, const char* const stop) {
    std::uint16_t size = 0;
    for (; p < stop; p += kModelEntryHead + size) {
      std::memcpy(&size, p, sizeof size);
      if (size != 0) {
        if (!entry(p + kModelEntryHead)) return false;
        continue;
      }
      SharedModels run;
      std::memcpy(&run, p + kModelEntryHead, sizeof run);
      size = static_cast<std::uint16_t>(sizeof run);
      bool open = run.nfirsts == kAnyFirst;
      for (std::uint32_t i = 0; !open && i < run.nfirsts; ++i) open = !ruledOut(run.firsts[i]);
      if (!open) continue;
      std::uint16_t own = 0;
      for (const char* r = run.entries; r < run.entries + run.bytes; r += kModelEntryHead + own) {
        std::memcpy(&own, r, sizeof own);
        if (!entry(r + kModelEntryHead)) return false;
      }
    }
    return true;
  };
  for (QUE* q = w->modelque.head; q != nullptr && bestGap == nullptr; q = q->next) {
    const ModelNode* node = static_cast<const ModelNode*>(q);
    if (!walk(node->entry, node->entry + node->used)) break;
  }
  if (best != nullptr) {
    char copy[kMaxCombinationEntry + 1];
    WordFieldCopy(copy, bestEntry);
    if (in_word* r = HandleWc(copy, w, prev, best, bestGap, 2)) return r;
  }
  *prev = w;
  return NextWord(w);
}

short CFinder::FindWordsw(short passArg, QueHead* queue) {
  QueHead* saved = que;
  if (queue != nullptr) que = queue;
  if (que != nullptr) {
    in_word* r = static_cast<in_word*>(que->head);
    in_word* prev = r;
    for (long visits = 0; r != nullptr && visits < 64L * kMaxSentenceWords; ++visits) {
      if (r->kind == 'W' && r->mark != 'w' && r->mark != 'W') {
        r = FindWordw(passArg, r, &prev);
      } else {
        prev = r;
        r = NextWord(r);
      }
    }
  }
  que = saved;
  return 1;
}

// ---- The German/English applier -----------------------------------------------

in_word* CDeFinder::HandleWc(char* text, in_word* w, in_word** prev, in_word* last, in_word* gap, short mode) {
  in_word* local = nullptr;
  if (prev == nullptr) prev = &local;
  char* star = text != nullptr ? std::strchr(text, '*') : nullptr;
  if (w == nullptr || last == nullptr || star == nullptr || star[1] == '\0') {
    // An entry without a code is not applied.
    if (gap != nullptr) FinderRestoreGap(w, gap);
    return nullptr;
  }
  in_word* s = NextWord(last);  // the walk goes on here
  const unsigned char x = U(star[1]);
  if ((x == 'V' && ((prev != nullptr && (AfterDeterminer(*prev, w) || AfterDeterminerAndAdjectives(que, *prev, w))) ||
                    PluralForNoun(text, w, last) || ParticleBeginsPhrase(dicsys, last) ||
                    NoObjectBeforeNounPhrase(dicsys, star + 2, last))) ||
      LaterKeyWordAsName(que, text, prev != nullptr ? *prev : nullptr, w, last) || NounBeforeOf(x, text, last)) {
    // After an article or a possessive, adjectives between or not, the
    // first word is a noun ("the smoke out of the room", "the look on his
    // face", "the heavy boxes up the stairs"), and a particle that
    // begins an adverbial phrase, or a noun phrase after a combination that
    // takes no object, is its preposition: no verb combination.
    // A name among the later words, or a last noun that "of" follows, is
    // no part of a phrase either.
    if (gap != nullptr) FinderRestoreGap(w, gap);
    return nullptr;
  }
  bool gapPlaced = false;
  in_word* gapPrev = nullptr;

  if (x != 'W' && x != 'w') {
    // A. The words become one record.
    // A combination reached through an inflected form of its first word
    // ("relied on", "went out", "going on" for "rely on", "go out", "go
    // on") is written as the source has it where its tag has no reading of
    // its own, as the form is alone, when the form has a reading that
    // writes it as it stands (a past's F, an -ing form's N).  Only a mark
    // says so: a reading added to the information would be read by the
    // rules and the concept table too.
    char asWritten = 0;
    if (mode != 0) {
      std::string written = w->text;
      stroemlwr(written.data());
      asWritten = ReadingWritingTheWord(w->tran, written, static_cast<char>(w->prevtag));
    }
    if (x == 'b') w->feat_c = 0;
    if (mode == 1 && x == 'e' && (w->prevtag == 'V' || w->prevtag == 'G')) w->tense = 0;
    w->prevtag = w->etype = x;
    if (mode == 0)
      w->type = x;
    else if (w->type == 'X' && (x == 'V' || x == 'U'))
      w->type = x;
    const std::size_t tl = std::strlen(w->text);
    if (w->type == 'V' && (tl == 0 || w->text[tl - 1] != '\'')) w->number = 0;
    w->mark = 'w';
    FinderEmptyTran(w);
    if (CodesOfOwnEntry(dicsys, x, star + 2, w, s)) {
      w->egram = GramBlock{};
      w->sem = 0;
    }
    char* info = GetGram(star + 2, w, w->type, 0);
    const bool translit = w->mark == '=' || w->mark == '%';
    for (in_word* r = NextWord(w); r != nullptr && r != s;) {
      in_word* next = NextWord(r);
      FinderMergeInto(w, r);
      r = next;
    }
    w->next = s;
    if (s == nullptr && que != nullptr) que->tail = w;
    w->writtenmark = w->tranbuf[0] != '\0' && !translit ? static_cast<unsigned char>(asWritten) : 0;
    if (pass == 0 && translit) {
      XLiterate(info, w->tranbuf, sizeof w->tranbuf, w->text);
      w->tran = w->tranbuf;
      if (!FinderTransliterate() || w->tranbuf[0] == '\0') w->status = 0;
    }
    // The walk goes on after the merged record.
    *prev = w;
  } else {
    // B. Word by word.
    in_word* first = w;
    const int oldType = w->type;
    const int oldNumber = w->number;
    int selNumber = 0;
    int selTense = 0;
    if (oldType == 'X' || oldType == 'Y') {
      selNumber = w->number;
      selTense = w->tense;
    }
    in_word* cur = w;
    if (x == 'w') {
      *prev = w;
      cur = NextWord(w);
    }
    char* p = star + 2;
    int counter = 0;
    in_word* handled = nullptr;  // the last word that received a part
    int endch = 0;
    bool failed = false;
    auto remain = [&]() { return cur != nullptr && cur != s && !FinderIsFrame(cur); };
    for (;;) {
      const unsigned char c = U(*p);
      if (c == '\0' || c == '/' || c == ';' || c == '\\') {
        endch = c;
        break;
      }
      if (c == '~') {
        ++p;
        // The gap word goes here, once.
        if (gap != nullptr && !gapPlaced && *prev != nullptr) {
          gap->id = static_cast<short>(counter & 0xFF);
          ++counter;
          gapPrev = *prev;
          FinderLinkAfter(gapPrev, gap);
          *prev = gap;
          gapPlaced = true;
        }
        continue;
      }
      const int code = (FinderIsCapital(c) || c == '#') ? c : 'w';
      ++p;
      const bool existing = remain();
      std::string part;
      if (code == '#') {
        char* e = std::strchr(p, '#');
        part.assign(p, e != nullptr ? static_cast<std::size_t>(e - p) : std::strlen(p));
        p = e != nullptr ? e + 1 : p + std::strlen(p);
      } else {
        char* e = PartEnd(p, existing);
        part.assign(p, static_cast<std::size_t>(e - p));
        p = e;
      }
      char buf[kFinderEntrySize];
      if (existing) {
        WordFieldCopy(buf, part.c_str());
        cur->status = 2;
        FinderEmptyTran(cur);
        GetGram(buf, cur, code, 0);
        cur->type = WcMorphCorr(code, cur, oldType, oldNumber, selNumber, selTense);
        cur->id = static_cast<short>(counter & 0xFF);
        ++counter;
        if (cur->mark == 0 || cur->mark == ' ') cur->mark = 'w';
        if (cur->type != 0xEA && cur->type != 0xE8) cur->prevtag = cur->type;
        if (code == '#') {
          WordFieldCopy(cur->text, cur->tranbuf);
          cur->len = static_cast<short>(std::strlen(cur->text));
        }
        *prev = cur;
        handled = cur;
        cur = NextWord(cur);
      } else {
        // More parts than words: a new record between prev and the rest.
        in_word* r = *prev != nullptr ? enque_word(nullptr, code, part.c_str()) : nullptr;
        if (r == nullptr) {
          if (s != nullptr) s->status = 255;
          failed = true;
          break;
        }
        // The record keeps the part as its text for the translation:
        // GetGram may take a short Latin part for a synonym code and leave
        // nothing of it.  A part with grammar codes is read into an empty
        // buffer, which then receives the text after the codes.
        if (part[0] == '[') FinderEmptyTran(r);
        r->id = static_cast<short>(counter & 0xFF);
        ++counter;
        r->mark = 'w';
        r->status = 2;
        WordFieldCopy(buf, part.c_str());
        GetGram(buf, r, code, 0);
        r->type = WcMorphCorr(code, r, oldType, oldNumber, selNumber, selTense);
        r->prevtag = r->type;
        if (code == '#') {
          WordFieldCopy(r->text, r->tranbuf);
          r->len = static_cast<short>(std::strlen(r->text));
        }
        r->pos = static_cast<short>((*prev)->pos + (*prev)->len);
        FinderLinkAfter(*prev, r);
        *prev = r;
        handled = r;
      }
    }
    if (!failed && remain() && *prev != nullptr) {
      // Fewer parts than words: the rest is merged into the first word.
      in_word* p0 = *prev;
      in_word* r = NextWord(p0);
      if (r == first) {  // never merge the first word into itself
        p0 = first;
        r = NextWord(first);
      }
      while (r != nullptr && r != s) {
        in_word* next = NextWord(r);
        if (r == gap) {
          gapPlaced = false;
          gap = nullptr;
        }
        FinderMergeInto(first, r);
        r = next;
      }
      p0->next = s;
      if (s == nullptr && que != nullptr) que->tail = p0;
    }
    if (!failed && (endch == '/' || endch == ';' || endch == '\\')) {
      // What follows the parts: alternatives, a variant, a source form.
      char* rest = p + 1;
      if (endch == '\\' && *rest == '\\') ++rest;
      if (*rest == '{') {
        char* e = std::strchr(rest, '}');
        rest = e != nullptr ? e + 1 : rest + std::strlen(rest);
      }
      if (endch == ';' || *rest == ';') {
        if (*rest == ';') ++rest;
        in_word* t = handled != nullptr ? handled : first;
        if (*rest != '\0') {
          FinderAppend(t->tranbuf, sizeof t->tranbuf, ";");
          FinderAppend(t->tranbuf, sizeof t->tranbuf, rest);
        }
      } else if (endch == '/') {
        if (*rest != '\0') {
          FinderAppend(first->tranbuf, sizeof first->tranbuf, "/");
          FinderAppend(first->tranbuf, sizeof first->tranbuf, rest);
        }
      } else {
        const char* e = std::strchr(rest, '\\');
        const std::size_t n = e != nullptr ? static_cast<std::size_t>(e - rest) : std::strlen(rest);
        if (n > 0) FinderSetLemma(first, std::string_view(rest, n));
      }
    }
  }

  // C. A gap word that found no place is released.
  if (gap != nullptr && !gapPlaced) {
    free_wrd(gap);
    std::free(gap);
    gap = nullptr;
  }
  if (gapPlaced) {
    *prev = gapPrev;
    return gap;
  }
  return s;
}
