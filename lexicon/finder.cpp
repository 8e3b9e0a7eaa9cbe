// The word finder: the class, its default hooks and the lookup pipeline of
// one word (FindWord) and of a sentence (FindWords).
#include "lexicon/finder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/language.h"
#include "foundation/listfile.h"
#include "foundation/util.h"
#include "lexicon/dicfile.h"
#include "lexicon/dicsys.h"
#include "lexicon/engine_core.h"
#include "lexicon/gramcode.h"
#include "lexicon/newwords.h"
#include "lexicon/settings.h"
#include "lexicon/tranparts.h"

namespace {

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// The unknown-word tag of the base finder.
constexpr unsigned char kUnknownTag = 0x89;
// Rounds of one word (each follows a prefix strip or a split, which shorten
// the word) and records visited by one walk over a sentence; both far above
// anything a sentence needs, they only keep a broken chain from looping.
constexpr int kMaxRounds = 100;
constexpr long kMaxVisits = 64L * kMaxSentenceWords;

// How the candidates of a combination search are found.
enum CandidateStyle {
  kCandNext = 0,    // the entries after the one just found, in its dictionary
  kCandLookup = 1,  // a prefix lookup from the first dictionary of the queue
  kCandAuto = 2,    // the first with one dictionary in the queue, else the second
};

// The bytes of combination lines the finder keeps before it reads them
// afresh: 4 MiB, which holds the lines of a whole novel (austen.txt)
// and bounds the peak memory of a longer text.
constexpr std::size_t kCombinationLinesBytes = std::size_t{4} << 20;
// The bytes of exact lookups the finder keeps before it searches afresh.
constexpr std::size_t kFormLookupBytes = std::size_t{2} << 20;

// The pair of remembered dictionaries of the queue's group (dicsys.h).
DicHandler** HitPair(DictionarySystem* sys, const QueHead* q) {
  if (q == &sys->ques[3]) return sys->hit[1];
  if (q == &sys->ques[2]) return sys->hit[2];
  return sys->hit[0];
}

// Appends a place in a dictionary (dicwhere; -2 for none) in seven bits a
// byte, the last byte's high bit clear: the places are far smaller than
// their eight bytes tell, and a short key is kept in less room.
void AppendPlace(std::string* key, std::int64_t at) {
  auto v = static_cast<std::uint64_t>(at + 2);
  for (; v >= 0x80; v >>= 7) key->push_back(static_cast<char>(0x80 | (v & 0x7F)));
  key->push_back(static_cast<char>(v));
}

// A word of the sentence that still needs the lookup.
bool Candidate(CFinder* f, const in_word* r) {
  return r->kind == 'W' && (r->type == '?' || r->status == 1) && r->len >= 1 &&
         r->len <= kMaxLookupLength && f->IsValidWordBegin(r->text) != 0;
}

// The key of an entry line: the text before its first '*'.
std::string KeyOf(const std::string& line) {
  std::size_t star = line.find('*');
  return star == std::string::npos ? line : line.substr(0, star);
}

// The key of an entry as the stem walk reads it: cut at its last '*' and,
// for a key of several words, at its first blank.
std::string WalkKey(const std::string& line, std::string* info, bool* several) {
  std::size_t star = line.rfind('*');
  std::string k = star == std::string::npos ? line : line.substr(0, star);
  if (info) *info = star == std::string::npos ? std::string() : line.substr(star + 1);
  std::size_t blank = k.find(' ');
  if (several) *several = blank != std::string::npos;
  if (blank != std::string::npos) k.resize(blank);
  return k;
}

// Copies at most the text up to its first backslash.
std::string UpToBackslash(const char* s) {
  if (s == nullptr) return std::string();
  const char* e = std::strchr(s, '\\');
  return e ? std::string(s, static_cast<std::size_t>(e - s)) : std::string(s);
}

}  // namespace

// ---- Helpers ----------------------------------------------------------------

void CFinder::FinderAppend(char* dst, std::size_t cap, const char* src) {
  if (dst == nullptr || cap == 0 || src == nullptr) return;
  std::size_t n = strnlen(dst, cap);
  if (n >= cap) {
    dst[cap - 1] = '\0';
    return;
  }
  WordFieldCopy(dst + n, cap - n, src);
}

void CFinder::FinderSetLemma(in_word* word, std::string_view text) {
  if (word == nullptr) return;
  const std::size_t len = text.size();
  if (word->lemma != nullptr && len <= std::strlen(word->lemma)) {
    // The lemma's own block holds the new one (most often the same text).
    std::memmove(word->lemma, text.data(), len);
    word->lemma[len] = '\0';
    return;
  }
  ReleaseWordText(word->lemma);
  word->lemma = NewWordText(text.data(), len);
}

void CFinder::FinderEmptyTran(in_word* word) {
  word->tranbuf[0] = '\0';
  word->tran = word->tranbuf;
}

bool CFinder::FinderIsCapital(int c) { return isupper_(c) != 0 || isruoemupper(c) != 0; }

DicHandler* CFinder::FinderHitDic() const {
  if (dicsys == nullptr || dicque == nullptr) return nullptr;
  return HitPair(dicsys, dicque)[0];
}

DicHandler* CFinder::FinderNextDic(DicHandler* dic) const {
  if (dic == nullptr) return nullptr;
  bool second = dicsys != nullptr && dicque == &dicsys->ques[0];
  return static_cast<DicHandler*>(second ? dic->next2 : dic->next);
}

void CFinder::FinderSetHit(DicHandler* dic) {
  if (dicsys == nullptr || dicque == nullptr) return;
  DicHandler** pair = HitPair(dicsys, dicque);
  pair[0] = dic;
  pair[1] = FinderNextDic(dic);
}

void CFinder::FinderClearHit() { FinderSetHit(nullptr); }

void CFinder::FinderHitPair(DicHandler* pair[2]) const {
  pair[0] = pair[1] = nullptr;
  if (dicsys == nullptr || dicque == nullptr) return;
  DicHandler** hit = HitPair(dicsys, dicque);
  pair[0] = hit[0];
  pair[1] = hit[1];
}

void CFinder::FinderSetHitPair(DicHandler* const pair[2]) {
  if (dicsys == nullptr || dicque == nullptr) return;
  DicHandler** hit = HitPair(dicsys, dicque);
  hit[0] = pair[0];
  hit[1] = pair[1];
}

int CFinder::FinderDicCount() const {
  if (dicque == nullptr) return 0;
  int n = 0;
  for (DicHandler* d = static_cast<DicHandler*>(dicque->head); d != nullptr; d = FinderNextDic(d)) ++n;
  return n;
}

void CFinder::FinderLinkAfter(in_word* after, in_word* word) {
  word->next = after->next;
  after->next = word;
  if (que != nullptr && que->tail == after) que->tail = word;
}

void CFinder::FinderUnlink(in_word* pred, in_word* word) {
  pred->next = word->next;
  if (que != nullptr && que->tail == word) que->tail = pred;
}

void CFinder::FinderMergeInto(in_word* into, in_word* word) {
  FinderAppend(into->text, sizeof into->text, " ");
  FinderAppend(into->text, sizeof into->text, word->text);
  const int textLen = static_cast<int>(std::strlen(into->text));
  int len = word->pos - into->pos + word->len;
  // The length covers the merged words but never runs past the text.
  if (len < 0 || len > textLen) len = textLen;
  into->len = static_cast<short>(len);
  free_wrd(word);
  std::free(word);
}

void CFinder::FinderRestoreGap(in_word* first, in_word* gap) {
  if (first == nullptr || gap == nullptr) return;
  for (in_word* r = first; r != nullptr; r = NextWord(r)) {
    if (r->next == gap->next && r != gap) {
      r->next = gap;
      if (gap->mark == 'W') gap->mark = 0;
      return;
    }
  }
}

bool CFinder::FinderTransliterate() const { return settings != nullptr && settings->transliterate != 0; }
bool CFinder::FinderNoTranslate() const { return settings != nullptr && settings->noTranslate != 0; }
bool CFinder::FinderLogUnknown() const { return settings != nullptr && settings->logUnknown != 0; }
const char* CFinder::FinderDirection() const { return settings != nullptr ? settings->direction : lang; }

// ---- Object -----------------------------------------------------------------

CFinder::CFinder(const char* language) {
  if (language != nullptr) WordFieldCopy(lang, language);
  folds = FoldsFor(lang);
}

CFinder::~CFinder() { ReleaseBuffers(); }

void CFinder::ReleaseBuffers() {
  for (char*& w : work) {
    std::free(w);
    w = nullptr;
  }
  std::free(key);
  std::free(combkey);
  std::free(stemkey);
  std::free(spare);
  key = combkey = stemkey = spare = nullptr;
  opened = 0;
}

short CFinder::OpenFinder(CEngineCore* e) {
  if (opened) CloseFinder();
  if (e == nullptr) {
    CloseFinder();
    return 0;
  }
  engine = e;
  dicsys = e->dicsys;
  settings = e->settings;
  que = &e->queues[0];
  bool ok = true;
  for (char*& w : work) ok = ok && (w = static_cast<char*>(std::calloc(kFinderEntrySize, 1))) != nullptr;
  ok = ok && (key = static_cast<char*>(std::calloc(kFinderKeySize, 1))) != nullptr;
  ok = ok && (combkey = static_cast<char*>(std::calloc(kFinderKeySize, 1))) != nullptr;
  ok = ok && (stemkey = static_cast<char*>(std::calloc(kFinderKeySize, 1))) != nullptr;
  ok = ok && (spare = static_cast<char*>(std::calloc(kFinderSpareSize, 1))) != nullptr;
  if (!ok) {
    CloseFinder();
    return 0;
  }
  opened = 1;
  return 1;
}

void CFinder::CloseFinder() { ReleaseBuffers(); }

// ---- Small hooks ------------------------------------------------------------

short CFinder::IsValidWordBegin(const char* text) { return zr_dict_is_valid_en_word_begin(text); }

short CFinder::stricmp(const char* a, const char* b) {
  const int r = stroemicmp(a, b);
  return static_cast<short>(r == 0 ? 0 : (r < 0 ? -1 : 1));
}

void CFinder::DefUnknownWord(in_word* w) {
  if (w == nullptr) return;
  if (w->len > 1 && w->len < 5 && w->text[0] == w->text[1]) w->type = '#';
  if (isoemupper(U(w->text[0])) && isoemlower(U(w->text[1]))) w->type = kUnknownTag;
  w->prevtag = w->etype = kUnknownTag;
  w->person = 3;
  w->feat_g = 1;
}

short CFinder::SetDicMode() { return 1; }
short CFinder::ContinueSearchAfterMorphAnalys(in_word*) { return 1; }
short CFinder::DefineFindWc(const char*, int, short) { return 1; }

void CFinder::SetDicQue() { dicque = dicsys != nullptr ? &dicsys->ques[1] : nullptr; }

char* CFinder::StrLwr(char* text) { return stroemlwr(text); }

char* CFinder::GetSource(char* info, char** source, short keep) {
  if (info == nullptr) return nullptr;
  char* b = std::strchr(info, '\\');
  if (b == nullptr) return nullptr;
  const bool pair = b[1] == '\\';
  if (!keep) *b = '\0';
  if (pair) {
    if (source) *source = b + 2;
    return nullptr;
  }
  char* src = b + 1;
  if (source) *source = src;
  char* e = std::strchr(src, '\\');
  if (e != nullptr) {
    *e = '\0';
    if (e[1] == '\\' && source) *source = e + 2;
    if (keep) *e = '\\';
  }
  return src;
}

void CFinder::SetAccent(short value) { accents = value; }
short CFinder::GetAccent() { return accents; }

short CFinder::ConvertAccent(const char* source, char* destination) {
  if (destination == nullptr) return 0;
  if (source == nullptr) {
    destination[0] = '\0';
    return 0;
  }
  if (source != destination) std::memmove(destination, source, std::strlen(source) + 1);
  return 0;
}

char* CFinder::ContrAnalys(char*, short, in_word*) { return nullptr; }
char* CFinder::MorphAnalys(char*, short, in_word*, char*) { return nullptr; }
void CFinder::MorphMerge(int, in_word*, in_word*) {}
unsigned char CFinder::MorphCorr(int, int, in_word* w, const char*) { return w != nullptr ? w->type : 0; }

void CFinder::MorphCorr1(int, short, in_word* w) {
  if (w != nullptr && w->type == 'A' && w->feat_g == 0) w->feat_g = 1;
}

unsigned char CFinder::WcMorphCorr(int code, in_word*, int, int, int, int) {
  return static_cast<unsigned char>(code);
}

short CFinder::IsSynMorphOk(int, int) { return 1; }
short CFinder::WordMorphFlexFound(int, const char*, const char*, const char*) { return -1; }
void CFinder::PrefAnalysCorr(const char*, in_word*) {}

char* CFinder::PrefAnalys(char* k, in_word* w) {
  if (engine == nullptr || engine->prefixList == nullptr || k == nullptr || w == nullptr) return nullptr;
  tagLIST_ITEM* item = engine->prefixList->Find(k, 0);
  if (item == nullptr || item->word == nullptr) return nullptr;
  short n = item->len;
  if (w->len == n) {  // the word is a bare prefix
    WordFieldCopy(w->tranbuf, item->to != nullptr ? item->to : "");
    w->tran = w->tranbuf;
    w->type = 'D';
    w->status = 2;
    return nullptr;
  }
  const std::size_t klen = std::strlen(k);
  if (static_cast<std::size_t>(n) >= klen || n >= w->len) return nullptr;
  if (k[n] != '-' && std::strchr(k + n, '-') != nullptr) return nullptr;
  // What a prefix leaves is a word of three letters at least: two letters
  // after it are a clipped ending ("outta", "inna"), not a word with a
  // prefix (the symbol "ta").
  if (k[n] != '-' && klen - static_cast<std::size_t>(n) < 3) return nullptr;
  if (item->to != nullptr) FinderAppend(w->pretext, sizeof w->pretext, item->to);
  if (k[n] == '-') {
    ++n;
    FinderAppend(w->pretext, sizeof w->pretext, "-");
  } else {
    PrefAnalysCorr(item->word, w);
  }
  // Move the prefix from the text into `prefix`.
  const std::size_t tlen = std::strlen(w->text);
  const std::size_t cut = static_cast<std::size_t>(n) < tlen ? static_cast<std::size_t>(n) : tlen;
  std::string head(w->text, cut);
  FinderAppend(w->prefix, sizeof w->prefix, head.c_str());
  std::memmove(w->text, w->text + cut, tlen - cut + 1);
  w->len = static_cast<short>(w->len - n < 0 ? 0 : w->len - n);
  const std::size_t kcut = static_cast<std::size_t>(n) < klen ? static_cast<std::size_t>(n) : klen;
  std::memmove(k, k + kcut, klen - kcut + 1);
  w->status = 1;
  return item->word;
}

void CFinder::XLiterate(const char* info, char* destination, std::size_t cap, const char*) {
  if (info == nullptr || info[0] != '=' || destination == nullptr || cap == 0) return;
  WordFieldCopy(destination, cap, info + 1);
}

// Whether the translation already ends with ';' before its first capital,
// '#' or backslash (groups and a leading 'W' part passed over).
static bool EndsWithAlternativeMark(const char* t) {
  const char* p = t;
  if (*p == 'W') {
    const char* slash = std::strchr(p, '/');
    p = slash != nullptr ? slash + 1 : p + std::strlen(p);
  }
  while (*p != '\0' && !(isupper_(U(*p)) || isruoemupper(U(*p))) && *p != '#' && *p != '\\') {
    if (*p == '{' || *p == '[') {
      const char* e = std::strchr(p, *p == '{' ? '}' : ']');
      p = e != nullptr ? e + 1 : p + std::strlen(p);
    } else {
      ++p;
    }
  }
  return p > t && p[-1] == ';';
}

char* CFinder::GetGram(char* info, in_word* w, int code, short mode) {
  if (w == nullptr) return info;
  code &= 0xFF;
  if (info != nullptr && info[0] == '[') {
    if (!(w->status != 0 && w->prevtag == 'Z')) {
      info = re_get_wgram(2, info, w, code);
      if ((w->tran == nullptr || w->tran[0] == '\0') && !FinderNoTranslate()) {
        FinderEmptyTran(w);
        WordFieldCopy(w->tranbuf, info != nullptr ? info : "");
      }
    }
  } else if (w->status == 0 && islower_(code)) {
    re_set_rgram(w, code);
  }
  if (!FinderNoTranslate() && info != nullptr) {
    if (info[0] == '=') {
      if (w->mark != 'w') {
        XLiterate(info, w->tranbuf, sizeof w->tranbuf, w->text);
        w->tran = w->tranbuf;
      }
      if (info[1] != '\0' || FinderTransliterate()) w->status = 3;
      w->mark = '=';
    } else {
      w->status = 3;
      if (w->type == '#' && w->mark != 'w') w->mark = '=';
      if (w->tranbuf[0] == '\0') {
        WordFieldCopy(w->tranbuf, info);
        w->tran = w->tranbuf;
      } else if (EndsWithAlternativeMark(w->tranbuf)) {
        FinderAppend(w->tranbuf, sizeof w->tranbuf, info[0] == ';' ? info + 1 : info);
      }
    }
  }
  if (mode == 0) {
    w->syncode[0] = static_cast<char>(w->type);
    if (std::strcmp(w->syncode, "WW") == 0) {
      w->syncode[1] = '\0';
      get_tran_wcr(w, w);
    }
  }
  if (w->type == 'v' && w->prevtag == 'U') w->type = 'U';
  return info;
}

char* CFinder::strflx(const char* word, const char* form, char* buffer, std::size_t cap) {
  if (buffer == nullptr || cap == 0) return buffer;
  buffer[0] = '\0';
  if (word == nullptr || form == nullptr) return buffer;
  std::size_t i = 0;
  while (word[i] != '\0' && word[i] == form[i]) ++i;
  std::string out = std::string(form + i) + "*" + (word + i);
  WordFieldCopy(buffer, cap, out.c_str());
  return buffer;
}

short CFinder::lexcmp(const char* text, const char* pattern, const char* vowels) {
  if (text == nullptr || pattern == nullptr) return 0;
  const char* dir = FinderDirection();
  for (std::size_t i = 0; pattern[i] != '\0'; ++i) {
    const unsigned char t = U(text[i]);
    if (t == 0) return 0;  // the text ended before the pattern
    const unsigned char p = U(pattern[i]);
    if (p == '?') continue;
    if (p == '&' && vowels != nullptr) {
      if (std::strchr(vowels, t) == nullptr) return 0;
      continue;
    }
    if (p == t) continue;
    if (vowels != nullptr && std::strchr(vowels, p) != nullptr && std::strchr(vowels, t) != nullptr &&
        zr_codr_base_member(p, dir) == zr_codr_base_member(t, dir))
      continue;
    return 0;
  }
  return 1;
}

// ---- The sentence walk --------------------------------------------------------

short CFinder::FindWords(short passArg, QueHead* queue) {
  QueHead* saved = que;
  if (queue != nullptr) que = queue;
  // The words of the sentence before, which referred to them, have had
  // their second pass.
  combForgotten.clear();
  if (que != nullptr) {
    unsigned short counter = 0;
    in_word* r = static_cast<in_word*>(que->head);
    in_word* prev = r;
    for (long visits = 0; r != nullptr && visits < kMaxVisits; ++visits) {
      r->id = static_cast<short>(counter & 0xFF);
      ++counter;
      if (Candidate(this, r)) {
        r = FindWord(passArg, r, &prev);
      } else {
        prev = r;
        r = NextWord(r);
      }
    }
  }
  que = saved;
  return 1;
}

// ---- One word -----------------------------------------------------------------

void CFinder::ReadAccentVariant(char** info, in_word* w) {
  // The first "|^" (most entries hold no '|').
  char* mark = std::strchr(*info, '|');
  while (mark != nullptr && mark[1] != '^') mark = std::strchr(mark + 1, '|');
  if (accents == 0) {
    if (mark != nullptr) *mark = '\0';
  } else if (mark != nullptr) {
    *info = mark + 2;
  } else {
    w->sense = '^';
  }
}

void CFinder::OfferUnknown(in_word* w) {
  char text[kWordTextSize];
  WordFieldCopy(text, w->prefix);
  FinderAppend(text, sizeof text, w->text);
  save_new(engine, text);
}

char* CFinder::LookupForm(const char* k, FormLookup** memo) {
  *memo = nullptr;
  DicHandler* pair[2];
  FinderHitPair(pair);
  const bool ours = dicsys != nullptr && dicque >= &dicsys->ques[0] && dicque < &dicsys->ques[6];
  if (!ours || pair[0] != nullptr || pair[1] != nullptr) return dic_find(dicsys, dicque, k, 0);
  if (formsGeneration != dicsys->generation || formsBytes > kFormLookupBytes) {
    for (FormTable& queue : forms) queue.Clear();
    formsBytes = 0;
    formsGeneration = dicsys->generation;
  }
  FormTable& known = forms[dicque - &dicsys->ques[0]];
  const std::string_view form(k);
  const std::uint64_t hash = FormTable::Hash(form);
  if (FormLookup* at = known.Find(form, hash)) {
    FinderSetHitPair(at->hit);
    *memo = at;
    return at->found ? at->line.data() : nullptr;
  }
  char* e = dic_find(dicsys, dicque, k, 0);
  if (zr_dict_dic_errno() != DIC_OK) return e;  // a failed read is not kept
  FormLookup f;
  f.key = k;
  f.found = e != nullptr;
  if (e != nullptr) f.line = e;
  FinderHitPair(f.hit);
  if (f.hit[0] != nullptr && !dicwhere(f.hit[0], &f.at[0], &f.at[1])) f.at[0] = f.at[1] = -2;
  formsBytes += 128 + 2 * form.size() + f.line.size();
  known.Add(hash, std::move(f));
  return e;
}

CFinder::FormLookup* CFinder::FormTable::Find(std::string_view form, std::uint64_t hash) const {
  if (slots.empty()) return nullptr;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots[i];
    if (s.entry == nullptr) return nullptr;
    if (s.hash == hash && s.entry->key == form) return s.entry;
  }
}

CFinder::FormLookup* CFinder::FormTable::Add(std::uint64_t hash, FormLookup entry) {
  if (2 * (entries.size() + 1) > slots.size()) {
    // Twice the slots (1024 at first): every entry is placed again.
    std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots.size()));
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& s : old) {
      if (s.entry == nullptr) continue;
      std::size_t i = static_cast<std::size_t>(s.hash) & mask;
      while (slots[i].entry != nullptr) i = (i + 1) & mask;
      slots[i] = s;
    }
  }
  FormLookup* placed = &entries.emplace_back(std::move(entry));
  const std::size_t mask = slots.size() - 1;
  std::size_t i = static_cast<std::size_t>(hash) & mask;
  while (slots[i].entry != nullptr) i = (i + 1) & mask;
  slots[i] = Slot{hash, placed};
  return placed;
}

void CFinder::FormTable::Clear() {
  slots.clear();
  entries.clear();
}

inline const KeptCombinations* CFinder::KeptLines(const FormLookup* placed) const {
  const bool current = placed->lines != nullptr && dicsys != nullptr && placed->linesEpoch == combEpoch &&
                       combGeneration == dicsys->generation;
  return current ? placed->lines : nullptr;
}

inline const KeptCombinations* CFinder::KeptFrom(std::string_view text, const FormLookup* placed) const {
  const KeptCombinations* kept = placed != nullptr ? KeptLines(placed) : nullptr;
  return kept != nullptr && placed->key == text ? kept : nullptr;
}

bool CFinder::BeginsNoCombination(const char* text, const FormLookup* placed) const {
  // The lines' absence first: the tests of the whole entry cost more.
  return placed != nullptr && placed->lines != nullptr && placed->lines->lines == nullptr &&
         KeptFrom(text, placed) != nullptr;
}

in_word* CFinder::CombinationFrom(const char* text, in_word* w, in_word** prev, short mode, int style,
                                  FormLookup* placed) {
  // The key: the text, cut to leave room for a blank after it.
  char k[kFinderKeySize];
  const std::size_t len = strnlen(text, sizeof k - 2);
  std::memcpy(k, text, len);
  k[len] = ' ';
  k[len + 1] = '\0';
  const short n = static_cast<short>(len + 1);
  // The walk from a form's line met again reads the lines it read before.
  // (A text cut by the key's room is no form's.)
  const bool cache = placed != nullptr && style == kCandAuto && dicsys != nullptr && len < sizeof k - 2 &&
                     placed->key == std::string_view(text, len);
  if (const KeptCombinations* kept = cache ? KeptLines(placed) : nullptr)
    return WalkKept(*kept, k, n, w, prev, mode);
  // The lines the walk reads are the same every time it begins with the
  // same key at the same place, while the dictionaries stay: they are read
  // once for each.  The place: after the line just found in the hit
  // dictionary (where it reads on, the hit pair), or a lookup from the
  // first dictionary.
  DicHandler* d = nullptr;
  std::string& place = combPlace;
  place.assign(1, 'L');
  if (style == kCandNext || (style == kCandAuto && FinderDicCount() == 1)) {
    DicHandler* pair[2];
    FinderHitPair(pair);
    d = pair[0];
    std::int64_t at[2] = {-2, -2};  // nothing to read on from
    if (placed != nullptr) {
      at[0] = placed->at[0];
      at[1] = placed->at[1];
    } else if (d != nullptr) {
      dicwhere(d, &at[0], &at[1]);
    }
    place.assign(1, 'N');
    place.append(reinterpret_cast<const char*>(pair), sizeof pair);
    AppendPlace(&place, at[0]);
    AppendPlace(&place, at[1]);
  }
  place += k;
  if (dicsys == nullptr || combGeneration != dicsys->generation || combBytes > kCombinationLinesBytes) {
    // The words of the sentence looked up may still refer to the lines'
    // models: they go with the next sentence's lookup.
    if (!combLines.empty()) combForgotten.push_back(std::move(combLines));
    combLines.clear();
    ++combEpoch;
    combBytes = 0;
    if (dicsys != nullptr) combGeneration = dicsys->generation;
  }
  auto at = combLines.find(place);
  if (at == combLines.end()) {
    char* cand = nullptr;
    if (place[0] == 'N') {
      if (placed != nullptr && d != nullptr) {
        // The lookup was answered from the memo: move the dictionary to its
        // line, as the search leaves it.
        DicHandler* pair[2];
        FinderHitPair(pair);
        FinderClearHit();
        dic_find(dicsys, dicque, placed->key.c_str(), 0);
        FinderSetHitPair(pair);
      }
      cand = d != nullptr ? dicnext(d) : nullptr;
    } else {
      FinderClearHit();
      cand = dic_find(dicsys, dicque, k, 1);
    }
    auto read = std::make_unique<CombinationLines>();
    ReadCombinationLines(cand, k, n, read.get());
    // Lines whose read failed are walked once and not kept.
    if (!read->complete) return WalkCombinations(*read, k, n, work[0], w, prev, mode);
    KeptCombinations kept;
    kept.after[0] = read->after[0];
    kept.after[1] = read->after[1];
    // What the entry takes with the allocator's own bytes (about 16 a
    // block, and the table's slot).
    auto heap = [](std::size_t bytes) { return bytes != 0 ? bytes + 16 : 0; };
    auto text = [&](const std::string& s) { return s.capacity() > 15 ? heap(s.capacity() + 1) : 0; };
    if (read->size() != 0) {
      read->runs.shrink_to_fit();
      read->text.shrink_to_fit();
      read->shapes.shrink_to_fit();
      read->models.shrink_to_fit();
      ShareModels(read.get());
      combBytes += heap(sizeof(CombinationLines)) + heap(read->runs.capacity() * sizeof(CombinationLines::Run)) +
                   heap(read->shapes.capacity() * sizeof(CombinationLines::Shape)) + text(read->text) +
                   text(read->models) + text(read->letters);
      kept.lines = std::move(read);
    }
    at = combLines.emplace(place, std::move(kept)).first;
    combBytes += heap(sizeof(void*) + sizeof(std::string) + sizeof(KeptCombinations) + sizeof(std::size_t)) +
                 sizeof(void*) + text(at->first);
  }
  if (cache) {
    placed->lines = &at->second;
    placed->linesEpoch = combEpoch;
  }
  return WalkKept(at->second, k, n, w, prev, mode);
}

in_word* CFinder::WalkKept(const KeptCombinations& kept, char* k, short n, in_word* w, in_word** prev, short mode) {
  if (kept.lines != nullptr) return WalkCombinations(*kept.lines, k, n, work[0], w, prev, mode);
  // A walk over no lines leaves the hit pair it ended with.
  if (w != nullptr) FinderSetHitPair(kept.after);
  return nullptr;
}

// The lemma of a word whose entry is final, and the entry of its source
// form: own is what is left of the word's own information, source the
// source form (or null), srcptr the text the lemma is taken from without
// one, search the search text.
in_word* CFinder::LemmaAndSource(in_word* w, const char* own, char* source, char* srcptr,
                                 const char* search, int style, in_word** prev, bool* returned) {
  *returned = false;
  if (source == nullptr || source[0] == '\0') {
    // The lemma: the text up to its first backslash.
    if (srcptr == nullptr) {
      FinderSetLemma(w, "");
    } else {
      std::size_t n = 0;  // a key of a few letters: one scan, no calls
      while (srcptr[n] != '\0' && srcptr[n] != '\\') ++n;
      FinderSetLemma(w, std::string_view(srcptr, n));
    }
    return nullptr;
  }
  std::string src = UpToBackslash(source);
  std::string folded(src.size() + 1, '\0');
  ConvertAccent(src.c_str(), folded.data());
  folded.resize(std::strlen(folded.c_str()));
  if (folded == (search != nullptr ? search : "")) {
    FinderSetLemma(w, src.c_str());
    return nullptr;
  }
  // A search from the first dictionary of the queue goes as one from none:
  // the lookup of a form, answered from the memo when it was met before.
  FormLookup* memo = nullptr;
  char* found = nullptr;
  DicHandler* pair[2];
  FinderHitPair(pair);
  DicHandler* head = dicque != nullptr ? static_cast<DicHandler*>(dicque->head) : nullptr;
  if (head != nullptr && pair[0] == head && pair[1] == FinderNextDic(head)) {
    FinderClearHit();
    found = LookupForm(folded.c_str(), &memo);
  } else {
    found = dic_find(dicsys, dicque, folded.c_str(), 0);
  }
  if (found == nullptr) {
    FinderSetLemma(w, src.c_str());
    return nullptr;
  }
  // The source form's entry: its grammar and, where the word has none, its
  // code and translation.
  WordFieldCopy(work[1], kFinderEntrySize, found);
  char* star = std::strchr(work[1], '*');
  char* finfo = star != nullptr ? star + 1 : work[1] + std::strlen(work[1]);
  if (own == nullptr || own[0] == '\0') w->prevtag = U(finfo[0]);
  char* fsrcptr = nullptr;
  char* fsource = GetSource(finfo, &fsrcptr, 1);
  if (fsource != nullptr && fsource[0] != '\0' && fsource[0] != '\\') {
    std::string lemma = UpToBackslash(fsource);
    FinderSetLemma(w, lemma.c_str());
  } else {
    FinderSetLemma(w, src.c_str());
  }
  // The source text of the entry is not part of its translation.
  if (char* b = std::strchr(finfo, '\\')) *b = '\0';
  if (finfo[0] != '\0') GetGram(finfo + 1, w, w->type, 0);
  if (!FinderIsFrame(NextWord(w))) {
    in_word* r = CombinationFrom(src.c_str(), w, prev, 1, style, memo);
    if (r != nullptr) {
      *returned = true;
      return r;
    }
  }
  return nullptr;
}

namespace {

// Whether a word after this record begins with a capital for the sentence's
// sake: first in the sentence, or after a full stop, a colon, a quote, a
// bracket or a dash.  After a word or a comma, a capital marks a name.
bool CapitalIsDue(const in_word* before) {
  if (before == nullptr || before->dlm == '*') return true;
  if (before->kind == 'W') return false;
  return std::strchr(".!?:;\"'([-", before->text[0]) != nullptr && before->text[0] != '\0';
}

}  // namespace

in_word* CFinder::FindWord(short passArg, in_word* w, in_word** prev) {
  in_word* local = nullptr;
  if (prev == nullptr) prev = &local;
  if (w == nullptr) return nullptr;
  pass = passArg;
  SetDicQue();
  if (!opened || key == nullptr) {
    *prev = w;
    return NextWord(w);
  }
  int redirects = 0;
  // A name whose prefix was stripped, as it was written (step 7).
  struct Unstripped {
    std::string text, prefix, pretext;
    short len = 0;
    unsigned char status = 0;
    bool kept = false;
  } unstripped;
  for (int round = 0; round < kMaxRounds; ++round) {
    // 1. Preparation.
    char k[kFinderKeySize];
    const short textLen = static_cast<short>(strnlen(w->text, sizeof w->text));
    if (w->len > textLen || w->len < 0) w->len = textLen;
    // The text is far shorter than k and key.
    static_assert(sizeof w->text < kFinderKeySize);
    std::memcpy(k, w->text, static_cast<std::size_t>(textLen));
    k[textLen] = '\0';
    // Lowering and folding map byte to byte: k keeps the text's length.
    StrLwr(k);
    FinderSetLemma(w, std::string_view(k, static_cast<std::size_t>(textLen)));
    accents = ConvertAccent(k, k);
    std::memcpy(key, k, static_cast<std::size_t>(textLen) + 1);
    k[w->len] = '\0';
    short len = w->len;
    bool contSeen = false;
    bool combs = true;
    bool contrTried = false;
    FinderClearHit();

    bool toShort = false;  // go on with step 4
    for (;;) {
      // 2. Exact lookup.
      FormLookup* memo = nullptr;
      char* e = LookupForm(k, &memo);
      while (e != nullptr) {
        curdic = FinderHitDic();
        WordFieldCopy(work[2], kFinderEntrySize, e);
        char* star = std::strchr(work[2], '*');
        if (star != nullptr && star[1] == '=') {
          // A redirect; a chain of them is followed only so far.
          if (++redirects > kMaxRedirects || star[2] == '\0') {
            e = nullptr;
            break;
          }
          WordFieldCopy(w->text, star + 2);
          w->len = static_cast<short>(std::strlen(w->text));
          len = w->len;
          WordFieldCopy(k, sizeof k, w->text);
          WordFieldCopy(key, kFinderKeySize, w->text);
          contSeen = false;
          combs = true;
          memo = nullptr;
          e = dic_find(dicsys, dicque, k, 0);
          continue;
        }
        char* info = work[2] + std::strlen(work[2]);
        if (star != nullptr) {
          *star = '\0';
          info = star + 1;
        }
        bool final = true;
        char* source = nullptr;
        char* srcptr = work[2];
        char* own = info;
        if (info[0] != '\0') {
          ReadAccentVariant(&info, w);
          own = info;
          if (info[0] != '\0') {
            const unsigned char code = U(info[0]);
            w->type = w->prevtag = w->etype = code;
            ++info;
            if (info[0] == ':' || code == ':') {
              final = false;
              if (contSeen)
                combs = false;
              else
                contSeen = true;
            } else {
              source = GetSource(info, &srcptr, 0);
              own = GetGram(info, w, w->prevtag, 0);
            }
          }
        }
        // 2.4 The combinations that begin with the word (a walk over no
        // lines would only move the hit dictionary, set again here).
        if (combs && !FinderIsFrame(NextWord(w)) && !BeginsNoCombination(key, memo)) {
          in_word* r = CombinationFrom(key, w, prev, 0, kCandAuto, memo);
          if (r != nullptr) return r;
          FinderSetHit(curdic);
        }
        if (final) {
          bool returned = false;
          in_word* r = LemmaAndSource(w, own, source, srcptr, k, kCandAuto, prev, &returned);
          if (returned) return r;
          MorphCorr1(w->type, accents, w);
          *prev = w;
          return NextWord(w);
        }
        // 2.6 A continuation: the dictionaries after this one.
        e = nullptr;
        for (DicHandler* d = FinderNextDic(curdic); d != nullptr; d = FinderNextDic(d)) {
          if (char* line = dicfind(d, k, 0)) {
            FinderSetHit(d);
            e = line;
            break;
          }
        }
        memo = nullptr;
        if (e == nullptr) {
          toShort = true;
          break;
        }
      }
      if (toShort) break;
      // 3. Not found: a combination that begins with a word the dictionary
      // does not hold alone; then the contraction hook, once.
      if (!FinderIsFrame(NextWord(w))) {
        in_word* r = CombinationFrom(k, w, prev, 0, kCandLookup);
        if (r != nullptr) return r;
      }
      if (contrTried) break;
      contrTried = true;
      if (ContrAnalys(key, w->len, w) == nullptr) break;
      WordFieldCopy(k, sizeof k, key);
      len = w->len;
      if (len >= 0 && static_cast<std::size_t>(len) < sizeof k) k[len] = '\0';
    }

    // 4. Short words and abbreviations.
    const bool dashOrSlash = std::strpbrk(k, "-/") != nullptr;
    const bool dot = std::strchr(k, '.') != nullptr;
    if ((len < 3 && !dashOrSlash) || dot) {
      *prev = w;
      if (pass == 0 && FinderLogUnknown()) OfferUnknown(w);
      if (dot || contSeen || len < 3) w->type = '#';
      PrefAnalys(k, w);
      w->person = 3;
      w->feat_g = 1;
      curdic = nullptr;
      return NextWord(w);
    }

    // 5. Endings.
    char* stem = nullptr;
    if (!(len < 3 || key[0] == key[1])) stem = MorphAnalys(key, len, w, nullptr);
    if (!ContinueSearchAfterMorphAnalys(w)) {
      *prev = w;
      return NextWord(w);
    }

    // 6. The stem.
    if (stem != nullptr) {
      bool returned = false;
      in_word* r = StemLookup(w, stem, k, prev, &returned);
      if (returned) return r;
    }

    // 7. A prefix.  A word written as a name (a capital, then a small
    // letter) that the dictionary lacks is a name where the capital is not
    // the sentence's ("said Overton", "Mr. Unterberg"): it keeps its
    // prefix.  Where a capital is due, the prefix is stripped, and put back
    // when what remains is unknown too.
    char* prefix = nullptr;
    if (std::strchr(k, '/') == nullptr) {
      const bool name = round == 0 && isoemupper(U(w->text[0])) && isoemlower(U(w->text[1]));
      const bool due = name && CapitalIsDue(*prev);
      // A prefix before a hyphen ("Over-Exposed") and a word that is a
      // prefix and nothing else are read as ever.  (The prefix list is
      // searched here only for a name that keeps its prefix; PrefAnalys
      // searches it for the rest.)
      bool keep = false;
      if (name && !due && engine != nullptr && engine->prefixList != nullptr) {
        const tagLIST_ITEM* item = engine->prefixList->Find(k, 0);
        keep = item != nullptr && item->len < w->len && k[item->len] != '-';
      }
      Unstripped before;
      if (due) before = Unstripped{w->text, w->prefix, w->pretext, w->len, w->status, true};
      if (!keep) prefix = PrefAnalys(k, w);
      if (due && prefix != nullptr) unstripped = std::move(before);
    }

    // 8. Unknown, or split at '-' or '/'.
    bool split = false;
    if (prefix == nullptr && unstripped.kept && std::strpbrk(k, "-/") == nullptr) {
      // The name is unknown as it was written.
      WordFieldCopy(w->text, unstripped.text.c_str());
      WordFieldCopy(w->prefix, unstripped.prefix.c_str());
      WordFieldCopy(w->pretext, unstripped.pretext.c_str());
      w->len = unstripped.len;
      w->status = unstripped.status;
      WordFieldCopy(k, sizeof k, w->text);
      StrLwr(k);
      FinderSetLemma(w, k);
    }
    if (prefix == nullptr) split = SplitWord(w, k);
    if (split) unstripped.kept = false;  // the word is no longer the name as written

    // 9. A shortened word is looked up anew.
    if (!split && prefix == nullptr) {
      *prev = w;
      return NextWord(w);
    }
  }
  *prev = w;
  return NextWord(w);
}

bool CFinder::SplitWord(in_word* w, const char* k) {
  const char* d = std::strpbrk(k, "-/");
  if (d == nullptr) {
    if (FinderLogUnknown()) OfferUnknown(w);
    DefUnknownWord(w);
    curdic = nullptr;
    return false;
  }
  if (pass == 0 && FinderLogUnknown()) OfferUnknown(w);
  const std::size_t at = static_cast<std::size_t>(d - k);
  const char c = *d;
  const bool twoHyphens = c == '-' && d[1] == '-';
  const std::size_t tlen = std::strlen(w->text);
  const std::size_t restAt = at + (twoHyphens ? 2 : 1);
  std::string rest = restAt <= tlen ? std::string(w->text + restAt) : std::string();
  in_word* dl = enque_dlm(nullptr, U(c), 0);
  if (dl != nullptr) {
    dl->mark = twoHyphens ? '!' : '/';
    if (twoHyphens) {
      dl->text[1] = '-';
      dl->text[2] = '\0';
      dl->len = 2;
    }
    FinderLinkAfter(w, dl);
  }
  if (c == '/') w->mark = '/';
  if (at < sizeof w->text) w->text[at] = '\0';
  w->len = static_cast<short>(std::strlen(w->text));
  if (dl != nullptr) dl->pos = static_cast<short>(w->pos + w->len);
  if (w->type == 'A' && w->tense != 0) {
    w->tense = 0;
    w->mark = 0;
  }
  w->type = '?';
  w->number = 0;
  w->person = 0;
  if (in_word* nw = enque_word(nullptr, '?', rest.c_str())) {
    nw->wordno = w->wordno;  // a part of the same counted word
    in_word* after = dl != nullptr ? dl : w;
    nw->pos = static_cast<short>(after->pos + static_cast<short>(std::strlen(after->text)));
    FinderLinkAfter(after, nw);
  }
  return true;
}

// The stem walk: the entries that begin with the stem, dictionary by
// dictionary, each compared with the stem and the flexions of the ending.
in_word* CFinder::StemLookup(in_word* w, const char* stemText, char* k, in_word** prev, bool* returned) {
  *returned = false;
  std::string stem(stemText);
  const std::size_t stemLen = stem.size();
  const int cls = w->type;
  short mode = SetDicMode();
  if (mode == 1 && stemLen == 2) mode = 2;
  bool combs = true;
  bool sw = false;  // a single-word key matched in the last walked dictionary
  int redirects = 0;
  DicHandler* first = dicque != nullptr ? static_cast<DicHandler*>(dicque->head) : nullptr;

  FinderClearHit();
  char* e = dic_find(dicsys, dicque, stem.c_str(), mode);
  DicHandler* d = e != nullptr ? FinderHitDic() : nullptr;
  while (d != nullptr) {
    if (e != nullptr) {
      // The walk over one dictionary, read ahead: the search of a
      // combination reuses the dictionary's buffer.
      std::string walkText = stem;
      std::vector<std::string> lines;
      auto read = [&](char* line) {
        lines.clear();
        for (; line != nullptr; line = dicnext(d)) {
          if (stroemancmp(line, walkText.c_str(), walkText.size(), folds) != 0) break;
          lines.emplace_back(line);
        }
      };
      read(e);
      sw = false;
      bool swFull = false;   // ... with the result 2 or 3
      bool mwFirst = false;  // a key of several words matched first
      short f = -1;
      std::string kept;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string info;
        bool several = false;
        const std::string ekey = WalkKey(lines[i], &info, &several);
        const int code = info.empty() ? 0 : U(info[0]);
        const char* rest = ekey.c_str() + (stemLen < ekey.size() ? stemLen : ekey.size());
        if (!several && !IsSynMorphOk(code, cls))
          f = -1;
        else
          f = WordMorphFlexFound(cls, info.c_str(), rest, key);
        if (f != -1) {
          if (!several) {
            if (code == '=' && info.size() > 1 && redirects < kMaxRedirects) {
              // A redirect: the walk goes on over the entries of the new text.
              ++redirects;
              WordFieldCopy(w->text, info.c_str() + 1);
              w->len = static_cast<short>(std::strlen(w->text));
              WordFieldCopy(key, kFinderKeySize, w->text);
              WordFieldCopy(k, kFinderKeySize, w->text);
              walkText = w->text;
              sw = swFull = mwFirst = false;
              kept.clear();
              f = -1;
              read(dicfind(d, walkText.c_str(), mode == 0 ? 1 : mode));
              i = static_cast<std::size_t>(-1);
              continue;
            }
            sw = true;
            if (f >= 2) swFull = true;
            kept = lines[i];
            if (f == 2 || f == 3) WordFieldCopy(key, kFinderKeySize, ekey.c_str());
          } else if (!sw) {
            mwFirst = true;
          }
          WordFieldCopy(combkey, kFinderKeySize, ekey.c_str());
          WordFieldCopy(stemkey, kFinderKeySize, ekey.c_str());
        }
        if (combs) combs = DefineFindWc(key, code, f) != 0;
        if (combs && (sw || mwFirst) && !FinderIsFrame(NextWord(w))) {
          FinderAppend(combkey, kFinderKeySize, " ");
          const std::string ck(combkey);
          char* cand = nullptr;
          if (FinderDicCount() == 1 || d == first) {
            if (i + 1 < lines.size()) {
              cand = dicfind(d, KeyOf(lines[i + 1]).c_str(), 0);
              FinderSetHit(d);
            }
          } else {
            FinderClearHit();
            cand = dic_find(dicsys, dicque, combkey, mode);
          }
          in_word* r = FindWordComb(cand, combkey, static_cast<short>(std::strlen(combkey)), work[0], w,
                                    prev, nullptr, 0);
          if (r != nullptr) {
            FinderSetLemma(w, stemkey);
            w->type = MorphCorr(w->prevtag, cls, w, stemkey);
            *returned = true;
            return r;
          }
          // The combinations of this key did not match: pass over them.
          while (i + 1 < lines.size() && stroemancmp(lines[i + 1].c_str(), ck.c_str(), ck.size(), folds) == 0) ++i;
          if (i + 1 < lines.size()) {
            const std::string next = WalkKey(lines[i + 1], nullptr, nullptr);
            WordFieldCopy(combkey, kFinderKeySize, next.c_str());
            WordFieldCopy(stemkey, kFinderKeySize, next.c_str());
          } else {
            WordFieldCopy(combkey, kFinderKeySize, ck.c_str());
            combkey[ck.empty() ? 0 : ck.size() - 1] = '\0';
          }
          mwFirst = false;
          if (f == 3 && sw) {
            combs = false;
            break;
          }
        }
        if (f == 3 && swFull) break;
      }
      if (sw && !kept.empty()) {
        // 6.7 The entry of the last single-word match.
        WordFieldCopy(work[2], kFinderEntrySize, kept.c_str());
        char* star = std::strchr(work[2], '*');
        char* info = work[2] + std::strlen(work[2]);
        if (star != nullptr) {
          *star = '\0';
          info = star + 1;
        }
        ReadAccentVariant(&info, w);
        const unsigned char code = U(info[0]);
        w->prevtag = code;
        if (code == '#') w->type = '#';
        w->etype = code;
        if (code != 0) ++info;
        const bool cont = info[0] == ':' || code == ':';
        if (!cont) {
          curdic = d;
          char* srcptr = work[2];
          char* source = GetSource(info, &srcptr, 0);
          FinderEmptyTran(w);
          w->type = MorphCorr(w->prevtag, cls, w, work[2]);
          char* own = GetGram(info, w, w->type, 0);
          in_word* after = NextWord(w);
          if (w->type == 'Z' && after != nullptr && after->kind == 'D' && (after->mark == '/' || after->mark == '!'))
            w->type = 'N';
          bool ret = false;
          in_word* r = LemmaAndSource(w, own, source, srcptr, k, kCandNext, prev, &ret);
          *returned = true;
          if (ret) return r;
          *prev = w;
          return NextWord(w);
        }
      }
    }
    // 6.8 The next dictionary of the queue.
    d = FinderNextDic(d);
    e = nullptr;
    if (d == nullptr) break;
    if (!sw) {
      for (; d != nullptr; d = FinderNextDic(d))
        if ((e = dicfind(d, stem.c_str(), mode)) != nullptr) break;
      if (d == nullptr) break;
    } else {
      e = dicfind(d, key, combs ? 1 : 0);
    }
    if (e != nullptr) FinderSetHit(d);
  }
  return nullptr;
}
