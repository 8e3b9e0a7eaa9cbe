// The generator: choice of translations.
//
// A translation as the finder leaves it in `tran` holds up to ten variants,
// one after the other.  A variant begins with its code letter (an upper-case
// letter or '#', optionally a 'W' before it for a word-by-word variant,
// optionally a '.' after it); its text runs to the next code letter, '#' or
// backslash, groups in braces and square brackets and a 'W' part up to its
// '/' being passed over.  Inside a text: label markers at its start, sense
// texts ("b)", a Cyrillic letter and a digit and ')', a label name and ')'),
// alternatives separated by ';', groups in braces, and a '/' that ends the
// part used.
#include "parser/gener.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "lexicon/dicsys.h"
#include "lexicon/engine_core.h"
#include "lexicon/gramcode.h"
#include "lexicon/labels.h"
#include "lexicon/settings.h"
#include "lexicon/tranparts.h"

namespace {

constexpr unsigned char kUnknownTag = 0x89;
constexpr unsigned char kSenseNoun = 0x88;    // sense of certain unknown nouns
constexpr unsigned char kSenseMark = 0xA8;    // a mark that asks for its own sense

inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

// A code letter that begins a variant: an ASCII capital or '#'.
bool IsCodeLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || c == '#'; }

bool HoldsAlternatives(const char* text) { return text != nullptr && std::strpbrk(text, "{;") != nullptr; }

// The closing character of a group that opens at p, or the NUL.
char* GroupEnd(char* p, char close) {
  char* q = std::strchr(p + 1, close);
  return q != nullptr ? q : p + std::strlen(p);
}

// Where the texts of a split go: the room after a new variant table while
// they fit, else a string of their own.
struct TextRoom {
  char* at = nullptr;
  std::size_t left = 0;
};

// Releases the text of v unless it lies in the room of its table.
void DropVariantText(VariantEntry& v) {
  if (v.inRoom == 0) ReleaseWordText(v.text);
  v.text = nullptr;
  v.inRoom = 0;
}

// Puts [begin, end) into v as its text; a ';', '+' or '/' that ends it is
// dropped.  The text is null when memory runs out.  Returns its length.
std::size_t PutVariantText(VariantEntry& v, const char* begin, const char* end, TextRoom& room) {
  std::size_t n = static_cast<std::size_t>(end - begin);
  if (n > 0 && (begin[n - 1] == ';' || begin[n - 1] == '+' || begin[n - 1] == '/')) --n;
  if (n >= room.left) {
    v.inRoom = 0;
    v.text = NewWordText(begin, n);
    return v.text != nullptr ? n : 0;
  }
  char* s = room.at;
  room.at += n + 1;
  room.left -= n + 1;
  v.inRoom = 1;
  v.text = s;
  std::memcpy(s, begin, n);
  s[n] = '\0';
  return n;
}

// The translation in the record's own buffer, cut at its size.
void SetTran(in_word* w, const char* text) {
  WordFieldCopy(w->tranbuf, text);
  w->tran = w->tranbuf;
}

// SetTran of a text of n bytes (no NUL among them).
void SetTranOf(in_word* w, const char* text, std::size_t n) {
  if (n > sizeof w->tranbuf - 1) n = sizeof w->tranbuf - 1;
  std::memmove(w->tranbuf, text, n);
  w->tranbuf[n] = '\0';
  w->tran = w->tranbuf;
}

// The bytes a label's name is made of besides its digits: bit 0 a Latin
// letter, bit 1 a letter of the Russian page (0x80 to 0xAF, 0xE0 to 0xF1),
// digits both; kCloseBit the ')' that ends a name.
struct NameBytes {
  static constexpr unsigned char kCloseBit = 4;
  unsigned char of[256] = {};
  constexpr NameBytes() {
    for (int c = 0; c < 256; ++c) {
      const bool latin = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      const bool russian = (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1);
      const bool digit = c >= '0' && c <= '9';
      of[c] = static_cast<unsigned char>((latin || digit ? 1 : 0) | (russian || digit ? 2 : 0) |
                                         (c == ')' ? kCloseBit : 0));
    }
  }
};
constexpr NameBytes kNameBytes;

// Whether text may begin with a label: a name of Latin letters (latin) or
// of letters of the Russian page, and digits, that ends with ')' within the
// first kLabelNameMax + 1 bytes.  The label functions leave a text without
// one, and the mask they add to, as they are: they are not called for it.
template <bool kLatin>
bool MayBeginWithLabel(const char* text) {
  constexpr unsigned char bit = kLatin ? 1 : 2;
  for (int i = 0; i <= kLabelNameMax; ++i) {
    const unsigned char f = kNameBytes.of[U(text[i])];
    if ((f & bit) == 0) return (f & NameBytes::kCloseBit) != 0;
  }
  return false;
}

// The tags whose words take the sense the sentence's labels point to.
bool ReadsLabels(unsigned char tag) {
  switch (tag) {
    case 'V': case 'E': case 'F': case 'G': case 'N': case 'A':
      return true;
    default:
      return false;
  }
}

bool IsVerbLike(unsigned char k) { return k == 'G' || k == 'F' || k == 'E' || k == 'e'; }

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

unsigned char FormClass(unsigned char etype) {
  const bool verb = etype == 'G' || etype == 'F' || etype == 'E' || etype == 'e' || etype == 'Z' || etype == 'v';
  return verb ? 'V' : etype;
}

unsigned char WrittenFormClass(const in_word* w) {
  const bool found = w->variants != nullptr && w->variant < kVariantSlots && (w->varflags & 1) == 0;
  const unsigned char code = found && w->variants[w->variant].used ? w->variants[w->variant].code : 0;
  return FormClass(code != 0 ? code : w->etype);
}

bool IsTranslatedWord(const in_word* w) {
  if (w == nullptr || w->kind != 'W') return false;
  if (!(w->status > 1 || w->mark == '=')) return false;
  if (w->type == '?') return false;
  if (w->type == '#' && w->mark != '=') return false;
  return true;
}

// ---- CGener -------------------------------------------------------------------

CGener::CGener(const char* l) {
  if (l != nullptr) {
    std::size_t i = 0;
    for (; i < sizeof(lang) - 1 && l[i] != '\0'; ++i) lang[i] = l[i];
    lang[i] = '\0';
  }
  code[0] = ' ';
  code[1] = '.';
  reserved3[0] = ' ';
  reserved3[1] = ' ';
}

CGener::~CGener() = default;

short CGener::OpenGener(CEngineCore* e) {
  if (opened) CloseGener();
  if (e != nullptr) {
    engine = e;
    dicsys = e->dicsys;
    settings = e->settings;
    que = &e->queues[0];
    opened = 1;
  }
  return opened;
}

void CGener::CloseGener() { opened = 0; }

void CGener::ChooseTranslations(short p) {
  pass = p;
  if (settings != nullptr && settings->labelSortCounter == 7) {
    settings->labelSortCounter = 0;
    srt_tab(0);
  }
  if (que == nullptr) return;

  splitWords.clear();
  for (QUE* q = que->head; q != nullptr; q = q->next) {
    in_word* r = static_cast<in_word*>(q);
    if (r->tran == nullptr) r->tran = r->tranbuf;
    if (r->type == kUnknownTag) {
      if (r->prevtag == 'Z' || r->prevtag == 'z') r->prevtag = 'N';
      if (r->prevtag == '?' || r->tran[0] == '\0') r->status = 0;
    }
    if (r->selector[0] == '\0' && MayBeginWithLabel<false>(r->tran))
      r->tran = skipsems(engine, r->tran, &r->labmask, 0);
    if (IsTranslatedWord(r)) {
      lastSplit = SplitWord{};
      SplitVariants(r, p);
      lastSplit.word = r;
      splitWords.push_back(lastSplit);
    }
  }

  std::uint32_t mask = 0;
  SetWordLabelMask(que, &mask);

  // The form lookups start with the first dictionary of their queues.
  if (dicsys != nullptr) {
    dicsys->hit[1][0] = dicsys->hit[1][1] = nullptr;
    dicsys->hit[2][0] = dicsys->hit[2][1] = nullptr;
  }

  // ChooseVariant may link the parts of a word-by-word translation after the
  // word; the walk reaches them in turn.
  // Copies linked in by ChooseVariant lie between the records split above.
  std::size_t next = 0;
  for (QUE* q = que->head; q != nullptr; q = q->next) {
    in_word* r = static_cast<in_word*>(q);
    const SplitWord* split = next < splitWords.size() && splitWords[next].word == r ? &splitWords[next] : nullptr;
    if (split != nullptr) ++next;
    if (r->kind != 'W') continue;
    if (r->type == 'H') {
      GenerateNumber(r);
    } else if (IsTranslatedWord(r)) {
      splitDone = split;
      ChooseVariant(r, mask);
      splitDone = nullptr;
    }
  }
}

void CGener::GenerateWord(in_word*) {}
void CGener::GenerateNumber(in_word*) {}
short CGener::IsChainGenerated() { return 0; }
short CGener::ChooseVariant(in_word*, std::uint32_t) { return 0; }
short CGener::SplitVariants(in_word*, short) { return 0; }

// ---- CEnGener -----------------------------------------------------------------

CEnGener::CEnGener() : CGener("EN") {}
CEnGener::~CEnGener() = default;

short CEnGener::IsChainGenerated() { return 1; }

short CEnGener::SplitVariants(in_word* w, short) {
  if (w == nullptr) return 0;
  if (w->tran == nullptr) w->tran = w->tranbuf;
  // Whether the whole translation holds alternatives: read once, and only
  // when a label lookup asks for it.
  const char* const whole = w->tran;
  short alts = -1;
  const auto holdsAlts = [&]() -> short {
    if (alts < 0) alts = HoldsAlternatives(whole) ? 1 : 0;
    return alts;
  };

  unsigned char k = w->type;
  if (k == kUnknownTag) {
    if (w->prevtag == 'N' && GramBit(w->egram, 8, 24)) {
      if (GramBit(w->egram, 7, 18)) w->sense = kSenseNoun;
    } else if (((w->sem >> 14) & 1u) != 0 && GramBit(w->egram, 7, 18)) {
      w->prevtag = 'N';
      w->sense = kSenseNoun;
    }
    k = w->prevtag;
  }
  if (k == 'V' && w->prevtag == 'z') w->number = 0;
  if (k == 'G' || k == 'F') {
    if (char* at = std::strchr(w->tran, static_cast<char>(k))) {
      w->tran = at;
    } else if (k == 'G' || w->writtenmark == 0) {
      k = 'V';
    }
  } else if (k == 'E' || k == 'e' || (k == 'A' && w->prevtag == 'F')) {
    k = 'V';
  }
  code[0] = static_cast<char>(k);
  code[1] = '.';
  code[2] = '\0';

  // A new table is zero-filled: it has no entries left from an earlier split.
  const bool fresh = w->variants == nullptr;
  if (fresh) w->variants = NewVariants();
  // Only a table made here is known to have its room.
  TextRoom room;
  if (fresh && w->variants != nullptr) {
    room.at = reinterpret_cast<char*>(w->variants + kVariantSlots);
    room.left = kVariantTextRoom;
  }

  if (w->variants == nullptr) {
    // No table: the variant of the code is located in the text itself.
    char* p = get_equ(w->tran, code);
    short notfound = 1;
    unsigned char kind = 0;
    if (p != nullptr) {
      if (p > w->tran && U(p[-1]) == k) {
        notfound = 0;
        if (p - 1 > w->tran && p[-2] == 'W') kind = 2;
      } else if (IsCodeLetter(U(*p))) {
        if (U(*p) == k) notfound = 0;
        if (p > w->tran && p[-1] == 'W') kind = 2;
        ++p;
      }
      if (*p == 'W') kind = 2;
      if (*p == '.') ++p;
      std::uint32_t mask = 0;
      p = skipsemsr(engine, p, &mask, 0);
      char* end = VariantTextEnd(p);
      std::string text(p, static_cast<std::size_t>(end - p));
      if (!text.empty() && (text.back() == ';' || text.back() == '+' || text.back() == '/')) text.pop_back();
      SetTran(w, text.c_str());
      w->labmask = mask;
    }
    w->variant = 0;
    w->varflags = static_cast<unsigned char>((notfound ? 1 : 0) | kind);
    return 0;
  }

  // Split into at most ten variants.  A label ends with ')' and
  // alternatives need a ';' or '{': a text with none of them (most are) is
  // split without the tests for them.
  char* p = w->tran;
  const bool plain = std::strpbrk(p, ");{") == nullptr;
  int n = 0;
  std::size_t lengths[kVariantSlots];  // of the texts put by this split
  while (n < kMaxVariants && *p != '\0' && *p != '\\') {
    VariantEntry& v = w->variants[n];
    v.code = 0;
    v.kind = 0;
    v.labmask = 0;
    if (*p == 'W') {  // a word-by-word variant
      v.kind = 2;
      ++p;
    }
    if (IsCodeLetter(U(*p))) {
      v.code = U(*p);
      ++p;
    }
    if (*p == '.') ++p;
    if (!plain && MayBeginWithLabel<true>(p)) p = skipsemsr(engine, p, &v.labmask, n == 0 ? 0 : holdsAlts());
    char* end = VariantTextEnd(p);
    if (!fresh) DropVariantText(v);
    lengths[n] = PutVariantText(v, p, end, room);
    v.used = v.text != nullptr ? 1 : 0;
    p = end;
    ++n;
  }
  // A combination reached through an inflected form has the source's
  // words as its variant F.
  int sourceWords = -1;
  if (w->writtenmark != 0 && n < kMaxVariants) {
    sourceWords = n;
    std::string written = w->text;
    stroemlwr(written.data());
    VariantEntry& v = w->variants[n];
    DropVariantText(v);
    v = VariantEntry{};
    v.code = 'F';
    lengths[n] = PutVariantText(v, written.data(), written.data() + written.size(), room);
    v.used = v.text != nullptr ? 1 : 0;
    if (v.used == 0) sourceWords = -1;
    ++n;
  }
  // Entries left from an earlier split of the same record hold nothing now.
  for (int i = fresh ? kVariantSlots : n; i < kVariantSlots; ++i) {
    VariantEntry& v = w->variants[i];
    const bool empty =
        v.text == nullptr && v.used == 0 && v.code == 0 && v.inRoom == 0 && v.kind == 0 && v.labmask == 0;
    if (empty) continue;  // a new table, or one split as short before
    DropVariantText(v);
    v = VariantEntry{};
  }

  // The variant of the code, else the source's words of a combination
  // (as a past or participle alone gives itself, its first variant F),
  // else the first one; it takes the code.
  int chosen = -1;
  for (int i = 0; i < n; ++i) {
    if (w->variants[i].used && w->variants[i].code == k) {
      chosen = i;
      break;
    }
  }
  const bool notfound = chosen < 0;
  if (notfound) {
    chosen = sourceWords >= 0 ? sourceWords : 0;
    w->variants[chosen].code = k;
  }
  // The source's words are no part of the text split: its flag is read
  // before the buffer that may hold it is overwritten.  A variant of the
  // text that holds alternatives proves the text holds them.
  const bool labels = settings != nullptr && settings->useLabels != 0;
  if (labels && chosen == sourceWords) holdsAlts();
  VariantEntry& v = w->variants[chosen];
  w->variant = static_cast<unsigned char>(chosen);
  if (v.text != nullptr) SetTranOf(w, v.text, lengths[chosen]);
  w->labmask = v.labmask;
  w->varflags = static_cast<unsigned char>((notfound ? 1 : 0) | v.kind);
  lastSplit.labelFree = v.text != nullptr && chosen != sourceWords;
  lastSplit.alts = (!plain || chosen == sourceWords) && HoldsAlternatives(w->tran);
  lastSplit.noClose = plain && lastSplit.labelFree;

  // The labels of the further alternatives count for the word too.
  if (labels && lastSplit.alts) {
    if (alts < 0) alts = 1;
    for (char* q = w->tran; *q != '\0' && *q != '/'; ++q) {
      if (*q == '{') {
        q = GroupEnd(q, '}');
        if (*q == '\0') break;
      } else if (*q == ';') {
        w->hasalts = 1;
        skipsemsr(engine, q + 1, &w->labmask, alts);
      }
    }
  }
  return static_cast<short>(n);
}

namespace {

// 1 when the tag filter of the settings admits the code letter.
bool TagFilterAdmits(const SettingsBlock* s, unsigned char c) {
  if (s == nullptr) return false;
  const std::size_t len = strnlen(s->tagFilter, sizeof(s->tagFilter));
  const bool holds = c != 0 && std::memchr(s->tagFilter, c, len) != nullptr;
  if (s->tagFilterOn != 0) return len == 0 || holds;
  return len != 0 && !holds;
}

// The position of the text made of `key` and ')' in tran, or null.
char* FindSense(char* tran, const char* key) {
  std::string pattern(key);
  pattern += ')';
  return std::strstr(tran, pattern.c_str());
}

// Sense letters are Latin; the Cyrillic senses of marks and unknown nouns
// are not searched as sense letters.
bool IsSenseLetter(unsigned char c) { return isalpha_(c) != 0; }

// The grammar codes inside r's translation, from open on.  The code is
// grammar, not text: it is taken out of the translation once it is
// decoded.  Out of line, as the look-up below: few words run it, and the
// code of PrepareVariant that all words run stays small.
[[gnu::noinline]] void TakeGrammarCodes(in_word* r, const char* open, unsigned char et) {
  // Decoded from a copy: the decoder may rewrite the translation buffer.
  std::string text(r->tran, static_cast<std::size_t>(open - r->tran));
  const std::string codes(open);
  const char* after = re_get_wgram(1, codes.c_str(), r, et);
  text += after != nullptr ? after : "";
  SetTran(r, text.c_str());
  r->status = 5;
}

// Looks form up, with the form class et, in the queue of other dictionaries:
// when found, r takes the entry's form class, grammar and text.  Returns the
// form class r has then.
[[gnu::noinline]] unsigned char LookUpForm(DictionarySystem* dicsys, const SettingsBlock* settings, in_word* r,
                                          const char* form, unsigned char et) {
  std::string key = form;
  key += '*';
  key += static_cast<char>(et);
  // The line lives in the dictionary system's buffer until the next search.
  const char* line = dic_find(dicsys, &dicsys->ques[3], key.c_str(), 1);
  if (line == nullptr) return et;
  const char* star = std::strrchr(line, '*');
  if (star == nullptr || star[1] == '\0') return et;
  const unsigned char letter = U(star[1]);
  r->etype = letter;
  std::string info(star + 2);
  if (!info.empty() && info[0] == '[') {
    std::string codes = info;
    const char* after = re_get_wgram(1, codes.c_str(), r, letter);
    info = after != nullptr ? after : "";
  }
  r->status = 5;
  if (settings != nullptr && settings->noParse != 0) {
    std::string joined;
    for (std::size_t i = 0; i < info.size(); ++i) {
      if (isdigit_(U(info[i]))) {
        joined += ';';
        while (i + 1 < info.size() && isdigit_(U(info[i + 1]))) ++i;
      } else {
        joined += info[i];
      }
    }
    info = joined;
  }
  SetTran(r, info.c_str());
  return letter;
}

}  // namespace

short CEnGener::ChooseVariant(in_word* w0, std::uint32_t) {
  if (w0 == nullptr) return 0;
  in_word* w = w0;
  if (w->tran == nullptr) w->tran = w->tranbuf;

  unsigned char k = w->type == kUnknownTag ? w->prevtag : w->type;
  if (IsVerbLike(k) || (k == 'A' && w->prevtag == 'F')) k = 'V';
  code[0] = static_cast<char>(k);
  code[1] = '.';
  code[2] = '\0';
  const short notfound = (w->varflags & 1) != 0 ? 1 : 0;
  short wordflag = (w->varflags & 2) != 0 ? 1 : 0;

  // The text of a variant found by its code went through the label check of
  // the split: while it stays as it is, it begins with no label.
  const char* labelFree = nullptr;
  if (splitDone != nullptr) {
    if (splitDone->labelFree) labelFree = w->tran;
  } else if (w->variants != nullptr && w->variant < kVariantSlots) {
    const VariantEntry& v = w->variants[w->variant];
    if (v.used && v.text != nullptr) SetTran(w, v.text);
  }

  bool found = false;
  int sense = 0;
  const bool labels = settings != nullptr && settings->useLabels != 0;
  const bool labelAlts = settings != nullptr && settings->labelAlternatives != 0;

  // A sense selector from the grammar code: Cyrillic letter and digit.
  if ((w->genflags & 2u) != 0 && isruoemalpha(U(w->selector[0])) && isdigit_(U(w->selector[1]))) {
    const char key[3] = {static_cast<char>(toruoemlower(U(w->selector[0]))), w->selector[1], '\0'};
    if (char* at = FindSense(w->tran, key)) {
      w->tran = at;
      w->genflags &= ~2u;
      w->selector[0] = w->selector[1] = '\0';
      found = true;
    }
  }

  // A sense letter set by the finder or the rules.  The rebuild behind the
  // label moves the chosen sense to the front, the others after it.
  auto trySense = [&](unsigned char letter) {
    const char key[2] = {static_cast<char>(letter), '\0'};
    char* at = FindSense(w->tran, key);
    if (at == nullptr) return false;
    if (labelAlts && at != w->tran) {
      get_sem1r(engine, at, w);
    } else {
      w->tran = at;
    }
    return true;
  };
  if (w->sense != 0 && IsSenseLetter(w->sense)) {
    if (trySense(w->sense)) {
      found = true;
      sense = w->sense;
    } else if (!GramBit(w->rgram, 7, 22)) {
      w->sense = 0;
    }
  }
  if (w->mark == kSenseMark) {
    w->sense = kSenseMark;
    if (trySense(kSenseMark)) {
      found = true;
      sense = kSenseMark;
    }
  }

  // The semantic labels met in the sentence and the run (the text is as
  // the split left it unless something was found).
  const bool selectorPending = (w->genflags & 2u) != 0;
  const bool noClose = splitDone != nullptr && splitDone->noClose;
  if (!found && !selectorPending && labels && !noClose && ReadsLabels(w->type)) {
    char* at = sem_parse(w->tran);
    if (at != w->tran) {
      w->tran = at;
      found = true;
    }
  }

  // The user's label list, in its order.
  if (!found && w->mark != 'w' && !labels && settings != nullptr) {
    for (std::size_t i = 0; i < kLabelListEntries; ++i) {
      const char* entry = settings->labelList + i * kLabelListEntryWidth;
      const std::size_t len = strnlen(entry, kLabelListEntryWidth - 1);
      if (len == 0) break;
      const std::string name(entry, len);
      char* at = FindSense(w->tran, name.c_str());
      if (at == nullptr) continue;
      if (labelAlts && at != w->tran) {
        get_sem1r(engine, at, w);
      } else {
        w->tran = at;
      }
      found = true;
      break;
    }
  }

  // Labels at the start, then the code character.
  if (found) labelFree = nullptr;
  if (w->tran != labelFree && MayBeginWithLabel<true>(w->tran)) skipsemr(engine, w, &w->sem, 0);
  int c = 0;
  if (*w->tran == '.') {
    c = '.';
    ++w->tran;
  } else if (IsCodeLetter(U(*w->tran))) {
    c = U(*w->tran);
    ++w->tran;
    if (*w->tran == '.') ++w->tran;
  }
  if (c == 'W' || *w->tran == 'W') wordflag = 1;

  // Alternatives: the first stays with the word, the others become copies.
  // (The code character passed over is neither '{' nor ';'.)
  in_word* cur = w;
  labelFreeText = labelFree;
  if (labelFree != nullptr ? !splitDone->alts : !HoldsAlternatives(w->tran)) {
    PrepareVariant(w0, w, notfound, c, wordflag, sense);
    labelFreeText = nullptr;
  } else {
    for (;;) {
      char* rest = nullptr;
      for (char* q = cur->tran; *q != '\0'; ++q) {
        if (*q == '/') {
          *q = '\0';
          break;
        }
        if (*q == '{') {
          char* close = GroupEnd(q, '}');
          *q = '\0';
          if (*close == '\0') break;
          q = close;
          continue;
        }
        if (*q == ';') {
          *q = '\0';
          if (sense == 0) {
            ++w0->altcount;
            rest = q + 1;
          }
          break;
        }
      }
      in_word* copy = nullptr;
      if (labelAlts && rest != nullptr && *rest != '\0') {
        copy = enque_word2r(engine, w0, rest, 1);
        if (copy != nullptr) {
          copy->id = w0->altcount;
          cur->alts = copy;
        }
      }
      PrepareVariant(w0, cur, notfound, c, wordflag, sense);
      labelFreeText = nullptr;
      if (copy == nullptr) break;
      cur = copy;
    }
  }

  // Multiple meanings: the other variants the tag filter admits become
  // alternative copies too (not prepared).
  const bool multiple =
      settings != nullptr && (settings->multipleMeanings != 0 || settings->noParse != 0);
  if (multiple && w0->variants != nullptr && TagFilterAdmits(settings, k) && w0->type != 'w' &&
      cur->mark != 'w' && cur->mark != 'W') {
    for (int i = 0; i < kMaxVariants; ++i) {
      const VariantEntry& v = w0->variants[i];
      if (i == w0->variant || !v.used || v.text == nullptr) continue;
      if (!TagFilterAdmits(settings, v.code)) continue;
      std::string text(v.text);
      std::size_t pos = 0;
      for (int n = 0; n < 2 && pos < text.size() && isruoemupper(U(text[pos])); ++n) ++pos;
      for (int n = 0; n < 3 && pos < text.size() && isdigit_(U(text[pos])); ++n) ++pos;
      if (pos < text.size() && text[pos] == ',') ++pos;
      if (pos < text.size() && text[pos] == ' ') ++pos;
      if (pos < text.size() && text[pos] == '[') {
        const std::size_t close = text.find(']', pos);
        pos = close == std::string::npos ? text.size() : close + 1;
      }
      std::string part;
      auto flush = [&]() {
        if (!part.empty()) {
          if (in_word* copy = enque_word2r(engine, w0, part.c_str(), 0)) {
            copy->id = w0->altcount;
            cur->alts = copy;
            cur = copy;
          }
        }
        part.clear();
      };
      for (; pos < text.size(); ++pos) {
        const char ch = text[pos];
        if (ch == '/') break;
        if (ch == '{') {
          const std::size_t close = text.find('}', pos);
          if (close == std::string::npos) break;
          pos = close;
          continue;
        }
        if (ch == ';') {
          flush();
          ++w0->altcount;
          continue;
        }
        part += ch;
      }
      flush();
    }
  }
  return 1;
}

void CEnGener::PrepareVariant(in_word* w0, in_word* r, short notfound, int c, short wordflag, int) {
  if (r == nullptr) return;
  if (r->tran == nullptr) r->tran = r->tranbuf;
  unsigned char cd = r->type;
  if (r->tran != labelFreeText && MayBeginWithLabel<true>(r->tran)) skipsemr(engine, r, nullptr, 0);

  if (r == w0 && (*r->tran == 'W' || c == 'W' || wordflag != 0)) {
    const short t = get_tran_wcr(w0, r);
    if (t == 0) return;
    cd = static_cast<unsigned char>(t);
  }
  if (r->type != '#') r->status = 4;

  bool lookup = true;
  bool formLookup = false;
  switch (cd) {
    case '#':
      if (settings != nullptr && settings->transliterate != 0 && r->tran[0] == '\0') r->status = 0;
      if (r->feat_g == 0) r->feat_g = 1;
      r->person = 3;
      lookup = false;
      break;
    case 'A': case 'E': case 'F': case 'G': case 'V': case 'Z': case 'e': case 'v': {
      const unsigned char pt = r->prevtag;
      const bool verbBefore = pt == 'E' || pt == 'e' || pt == 'V' || pt == 'G';
      if (cd == 'A' && (!verbBefore || notfound == 0)) {
        if (pt == '#' || pt == '?' || pt == 'H') {
          r->status = 1;
        } else if (pt != 'I' && std::strlen(r->tran) > 2 && notfound == 0) {
          r->prevtag = 'A';
        }
      }
      if (cd == 'E' || (cd == 'V' && r->tense == 1)) formLookup = true;
      break;
    }
    case 'N': case 'z':
      break;
    default:
      lookup = false;
      break;
  }

  unsigned char et = WrittenFormClass(r);

  if (const char* open = std::strchr(r->tran, '[')) {
    TakeGrammarCodes(r, open, et);
    return;
  }
  if (!lookup || r->code_no == 126) return;

  // A phrase after the word is kept aside while the form is looked up: the
  // particle of a phrasal verb ("give up"), the phrase after a noun ("piece
  // of cake").  The word looked up is the one the inflection changes, the
  // word before the phrase ("give", as "give up" becomes "gives up").
  std::string kept;
  static const char* const kPhraseWords[] = {"of ", "in ", "for ", "with ", "at "};
  char* blank = std::strchr(r->tran, ' ');
  bool phrase = et == 'V' && blank != nullptr;
  if (et == 'N' && blank != nullptr) {
    for (const char* word : kPhraseWords) phrase = phrase || StartsWith(blank + 1, word);
  }
  // The word looked up runs from here to the end of the translation.
  const char* form = r->tran;
  if (phrase) {
    kept = blank;
    *blank = '\0';
  } else if (et == 'N' && blank != nullptr) {
    form = std::strrchr(r->tran, ' ') + 1;
  }

  if (formLookup && form[0] != '\0' && (isoemalnum(U(r->tran[0])) != 0 || isdigit_(U(r->tran[0])) != 0) &&
      dicsys != nullptr) {
    et = LookUpForm(dicsys, settings, r, form, et);
  }
  if ((et == 'V' || et == 'N') && !kept.empty()) SetTran(r, (std::string(r->tran) + kept).c_str());
}
