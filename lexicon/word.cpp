// The word record: creation, copies, release, the rebuild of the word array
// and the edits by index.
#include "lexicon/word.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/codepage.h"
#include "lexicon/labels.h"

namespace {

short g_max_words = 512;

// Released blocks of one size kept for the next ones: a sentence makes and
// releases its word records and model nodes by the hundred, and taking a
// kept block is much cheaper than malloc and free.  Every block is a
// malloc'd block of the size, so that one released with free() elsewhere,
// or made with calloc() by a caller, is as good.  Under the address
// sanitizer nothing is kept, so that a use after release is still found.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// ZeroKept: a block is cleared when it is kept, not when it is taken again,
// so that Take() hands it out as it lies.  A record is cleared right after
// its release has read its owned pointers, while its lines are still in the
// cache; cleared when taken again, a sentence later, every line of it
// missed the cache once more for the clearing alone, lines the new record
// never touches among them.
template <std::size_t Size, std::size_t Most, bool ZeroKept = false>
class KeptBlocks {
 public:
  // A block released after the end of the thread's blocks (by a record
  // released at the process's exit) goes to free().
  ~KeptBlocks() {
    for (std::size_t i = 0; i < count_; ++i) std::free(blocks_[i]);
    count_ = 0;
    closed_ = true;
  }
  // A zero-filled block, or null when memory runs out.
  void* Take() {
    if (count_ == 0) return std::calloc(1, Size);
    void* b = blocks_[--count_];
    if (!ZeroKept) Clear(b, Size);
    return b;
  }
  // A block whose first `zeroed` bytes are zero (all of a new one), or null
  // when memory runs out: for a block whose rest is written before it is read.
  void* Take(std::size_t zeroed) {
    if (count_ == 0) return std::calloc(1, Size);
    void* b = blocks_[--count_];
    if (!ZeroKept) std::memset(b, 0, zeroed < Size ? zeroed : Size);
    return b;
  }
  void Give(void* b) {
    if (kKeepBlocks && !closed_ && b != nullptr && count_ < Most) {
      if (ZeroKept) Clear(b, Size);
      blocks_[count_++] = b;
    } else {
      std::free(b);
    }
  }

 private:
  static void Clear(void* b, std::size_t size) {
    // The size goes through a register the optimizer cannot see into, so
    // that the library's vector fill runs instead of an inline `rep stos`
    // of one step per 8 bytes.
    __asm__("" : "+r"(size));
    std::memset(b, 0, size);
  }

 private:
  void* blocks_[Most];
  std::size_t count_ = 0;
  bool closed_ = false;
};

thread_local KeptBlocks<sizeof(in_word), 1024, true> kept_records;
// Model nodes asked for at most kKeptNodeEntry bytes are made with that
// room (the entries of most words fit one) and kept.
thread_local KeptBlocks<sizeof(ModelNode) + kKeptNodeEntry, 1024> kept_nodes;

// free() of a block a record may own: most of a record's text slots are
// empty, and a call of free() for each of them costs more than the test.
inline void Release(void* p) {
  if (p != nullptr) std::free(p);
}

// The `variants` arrays of the records the generator works on.
thread_local KeptBlocks<sizeof(VariantEntry) * kVariantSlots + kVariantTextRoom, 1024> kept_variants;

// The short texts records own (lemmas, variant texts): slots of one block
// made at the first use, handed out and taken back through a free list, so
// that a sentence's texts cost neither malloc nor free.  A text too long
// for a slot, or one made when every slot is taken, is a malloc'd block; so
// may be a text a caller made itself.  The release tells them apart by the
// address.
class TextSlots {
 public:
  static constexpr std::size_t kSlot = 64;
  static constexpr std::size_t kSlots = 4096;

  ~TextSlots() {
    std::free(base_);
    closed_ = true;
  }
  char* Take(std::size_t bytes) {
    if (kKeepBlocks && bytes <= kSlot && !closed_) {
      if (free_ != nullptr) {
        char* s = free_;
        std::memcpy(&free_, s, sizeof free_);
        return s;
      }
      if (base_ == nullptr) base_ = static_cast<char*>(std::malloc(kSlot * kSlots));
      if (base_ != nullptr && fresh_ < kSlots) return base_ + kSlot * fresh_++;
    }
    return static_cast<char*>(std::malloc(bytes));
  }
  void Give(char* s) {
    if (s == nullptr) return;
    // Addresses compared as numbers: a malloc'd text lies in no array of ours.
    const auto at = reinterpret_cast<std::uintptr_t>(s);
    const auto base = reinterpret_cast<std::uintptr_t>(base_);
    if (base_ != nullptr && at >= base && at - base < kSlot * kSlots) {
      // A slot released after the end of the thread's slots (by a record
      // released at the process's exit) went with the block.
      if (closed_) return;
      std::memcpy(s, &free_, sizeof free_);
      free_ = s;
    } else {
      std::free(s);
    }
  }

 private:
  char* base_ = nullptr;
  char* free_ = nullptr;  // released slots, each holding the next one's address
  std::size_t fresh_ = 0;  // slots never handed out begin here
  bool closed_ = false;
};

thread_local TextSlots text_slots;

in_word* NewRecord() { return static_cast<in_word*>(kept_records.Take()); }

// The code page's case of every byte, copied once from its functions: the
// case walks below read a letter or two of every word written.
struct CaseTable {
  unsigned char upper[256];  // the capital of the byte
  unsigned char is[256];     // kCapital, kSmall
};
constexpr unsigned char kCapital = 1;
constexpr unsigned char kSmall = 2;

CaseTable MakeCases() {
  CaseTable t{};
  for (int c = 0; c < 256; ++c) {
    t.upper[c] = static_cast<unsigned char>(tooemupper(c));
    t.is[c] = static_cast<unsigned char>((isoemupper(c) != 0 ? kCapital : 0) | (isoemlower(c) != 0 ? kSmall : 0));
  }
  return t;
}

// The code page's tables are constants, ready before this one is made.
const CaseTable kCases = MakeCases();


// The queue's tail becomes its last record (the QueHead itself when empty,
// as initque leaves it).
void FixTail(QueHead* queue) {
  if (queue == nullptr) return;
  if (queue->head == nullptr) {
    queue->tail = reinterpret_cast<QUE*>(queue);
    return;
  }
  QUE* q = queue->head;
  while (q->next != nullptr) q = q->next;
  queue->tail = q;
}

bool IsSpecialType(int t) { return t == '#' || t == '?' || t == 'H'; }

// The length of the tag string, at most the array's size.
short TagCount(const char* tags) {
  if (tags == nullptr) return 0;
  return static_cast<short>(strnlen(tags, kMaxSentenceWords));
}

// Every entry from..to (inclusive) is set and follows its predecessor in
// the chain: the array still describes the chain there.
bool LinksOk(in_word** words, int from, int to) {
  if (words == nullptr || from < 1) return false;
  if (words[from - 1] == nullptr) return false;
  for (int x = from; x <= to; ++x) {
    if (words[x] == nullptr || words[x - 1]->next != words[x]) return false;
  }
  return true;
}

bool InChain(const QueHead* queue, const QUE* rec) {
  if (queue == nullptr) return false;
  for (const QUE* q = queue->head; q != nullptr; q = q->next) {
    if (q == rec) return true;
  }
  return false;
}

in_word* CopyWord(CEngineCore* engine, in_word* word, const char* text, int variant, bool latin) {
  if (word == nullptr) return nullptr;
  in_word* c = NewRecord();
  if (c == nullptr) return nullptr;
  std::memcpy(static_cast<void*>(c), static_cast<const void*>(word), sizeof(in_word));
  c->altcount = 0;
  c->variant = static_cast<unsigned char>(variant);
  c->alttext = nullptr;
  c->lemma = nullptr;
  c->alts = nullptr;
  c->models = nullptr;
  c->tran = c->tranbuf;
  c->variants = nullptr;
  c->next = nullptr;
  c->next2 = nullptr;
  // A copy owns only its alttext: it must not share what the original owns
  // and frees (members, model nodes, the other texts).
  initque(&c->members);
  initque(&c->modelque);
  c->nmodels = 0;
  c->graminfo = nullptr;
  WordFieldCopy(c->tranbuf, text != nullptr ? text : "");
  if (latin)
    skipsemr(engine, c, &c->labmask, 0);
  else
    skipsem(engine, c, &c->labmask, 0);
  return c;
}

}  // namespace

char* NewWordText(const char* text, std::size_t n) {
  char* s = text_slots.Take(n + 1);
  if (s == nullptr) return nullptr;
  if (n > 0) std::memcpy(s, text, n);
  s[n] = '\0';
  return s;
}

void ReleaseWordText(char* text) { text_slots.Give(text); }

std::size_t WordFieldCopy(char* field, std::size_t size, const char* src) {
  if (field == nullptr || size == 0) return 0;
  std::size_t n = src != nullptr ? strnlen(src, size - 1) : 0;
  if (n > 0 && field != src) std::memmove(field, src, n);
  field[n] = '\0';
  return n;
}

namespace {

// Copies n bytes (no NUL among them) into a field, cut at its size.
template <std::size_t N>
std::size_t FieldCopyOf(char (&field)[N], const char* src, std::size_t n) {
  if (n > N - 1) n = N - 1;
  if (n > 0) std::memmove(field, src, n);
  field[n] = '\0';
  return n;
}

}  // namespace

in_word* enque_word(QueHead* queue, int type, const char* text, std::size_t n) {
  in_word* w = NewRecord();
  if (w == nullptr) return nullptr;
  w->kind = 'W';
  w->type = static_cast<unsigned char>(type);
  w->syncode[0] = static_cast<char>(type);
  w->code_no = -1;
  w->tran = w->tranbuf;
  if (text == nullptr) return w;
  if (IsSpecialType(w->type)) {
    // 79 characters or more make a special token cut to 79.
    const std::size_t copied = FieldCopyOf(w->text, text, n);
    w->len = static_cast<short>(copied);
    if (copied >= kWordTextSize - 1) w->type = '#';
  }
  if (queue != nullptr) enque(queue, w);
  if (!IsSpecialType(type & 0xFF)) {
    // A record made with a ready translation: the text goes to tranbuf and
    // len counts what it holds.
    w->len = static_cast<short>(FieldCopyOf(w->tranbuf, text, n));
  }
  return w;
}

in_word* enque_word(QueHead* queue, int type, const char* text) {
  // No field takes more than the longer of the two fields can hold.
  constexpr std::size_t kRead = std::max(kWordTextSize, sizeof(in_word::tranbuf)) - 1;
  return enque_word(queue, type, text, text != nullptr ? strnlen(text, kRead) : 0);
}

void SetTextFirstCase(in_word* w, bool upper) {
  if (w == nullptr || w->text[0] == '\0') return;
  const unsigned char c = static_cast<unsigned char>(w->text[0]);
  const unsigned char to = static_cast<unsigned char>(upper ? tooemupper(c) : tooemlower(c));
  if (to == c) return;
  if (w->srccase == 0) w->srccase = isoemupper(c) ? 'U' : 'l';
  w->text[0] = static_cast<char>(to);
}

bool SourceFirstIsCapital(const in_word* w) {
  if (w == nullptr) return false;
  if (w->srccase != 0) return w->srccase == 'U';
  return isoemupper(static_cast<unsigned char>(w->text[0])) != 0;
}

void SourceText(const in_word* w, char (&out)[kWordTextSize]) {
  out[0] = '\0';
  if (w == nullptr) return;
  WordFieldCopy(out, w->text);
  if (w->srccase != 0 && out[0] != '\0') {
    const unsigned char c = static_cast<unsigned char>(out[0]);
    out[0] = static_cast<char>(w->srccase == 'U' ? tooemupper(c) : tooemlower(c));
  }
}

void UpperAll(char* s) {
  const CaseTable& cases = kCases;
  for (; *s != '\0'; ++s) *s = static_cast<char>(cases.upper[static_cast<unsigned char>(*s)]);
}

bool AllCapitals(const char* s) {
  const CaseTable& cases = kCases;
  int caps = 0;
  for (; *s != '\0'; ++s) {
    const unsigned char is = cases.is[static_cast<unsigned char>(*s)];
    if ((is & kSmall) != 0) return false;
    caps += (is & kCapital) != 0 ? 1 : 0;
  }
  return caps >= 2;
}

bool CaseLikeSource(char* text, const char* src) {
  if (text == nullptr || src == nullptr) return false;
  const CaseTable& cases = kCases;
  const auto* t = reinterpret_cast<unsigned char*>(text);
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  std::size_t n = 0;
  while (s[n] != '\0' && t[n] != '\0' && cases.upper[t[n]] == cases.upper[s[n]]) ++n;
  // The source word itself, whatever its case.
  if (n > 0 && s[n] == '\0' && t[n] == '\0') {
    for (std::size_t k = 0; k < n; ++k) {
      if ((cases.is[s[k]] & kCapital) != 0) text[k] = static_cast<char>(cases.upper[t[k]]);
    }
    return AllCapitals(src);
  }
  if (AllCapitals(src)) {
    UpperAll(text);
    return true;
  }
  if ((cases.is[s[0]] & kCapital) != 0 && text[0] != '\0') text[0] = static_cast<char>(cases.upper[t[0]]);
  return false;
}

in_word* enque_dlm(QueHead* queue, int dlm, int spacing) {
  in_word* w = NewRecord();
  if (w == nullptr) return nullptr;
  w->type = static_cast<unsigned char>(dlm);
  w->syncode[0] = static_cast<char>(dlm);
  w->tran = w->tranbuf;
  w->len = 1;
  w->text[0] = static_cast<char>(dlm);
  w->dlm = static_cast<unsigned char>(spacing);
  w->kind = 'D';
  if (queue != nullptr) enque(queue, w);
  return w;
}

in_word* enque_word2(CEngineCore* engine, in_word* word, const char* text, int variant) {
  return CopyWord(engine, word, text, variant, false);
}

in_word* enque_word2r(CEngineCore* engine, in_word* word, const char* text, int variant) {
  return CopyWord(engine, word, text, variant, true);
}

ModelNode* NewModelNode(std::size_t entryBytes) {
  if (entryBytes <= kKeptNodeEntry) {
    // The entries are read only up to `used`: the header and an empty first
    // entry are zeroed.
    ModelNode* node = static_cast<ModelNode*>(kept_nodes.Take(sizeof(ModelNode) + 1));
    if (node != nullptr) {
      node->kept = 1;
      node->room = kKeptNodeEntry;
    }
    return node;
  }
  if (entryBytes > UINT32_MAX) return nullptr;
  ModelNode* node = static_cast<ModelNode*>(std::calloc(1, sizeof(ModelNode) + entryBytes));
  if (node != nullptr) node->room = static_cast<std::uint32_t>(entryBytes);
  return node;
}

VariantEntry* NewVariants() {
  return static_cast<VariantEntry*>(kept_variants.Take(sizeof(VariantEntry) * kVariantSlots));
}

void ReleaseModelNode(ModelNode* node) {
  if (node != nullptr && node->kept) {
    kept_nodes.Give(node);
  } else {
    std::free(node);
  }
}

void free_mm(in_word* word) {
  if (word == nullptr) return;
  in_word* a = word->alts;
  while (a != nullptr) {
    in_word* next = a->alts;
    Release(a->alttext);
    kept_records.Give(a);
    a = next;
  }
  word->alts = nullptr;
  Release(word->alttext);
  word->alttext = nullptr;
}

void clrwque(in_word* word) {
  if (word == nullptr) return;
  Release(word->models);
  word->models = nullptr;
  word->nmodels = 0;
  QUE* node = word->modelque.head;
  initque(&word->modelque);
  while (node != nullptr) {
    QUE* next = node->next;
    ReleaseModelNode(static_cast<ModelNode*>(node));
    node = next;
  }
  if (word->lemma != nullptr) ReleaseWordText(word->lemma);
  word->lemma = nullptr;
}

void free_wrd(in_word* word) {
  if (word == nullptr) return;
  // Most records have no alternatives.
  if (word->alts != nullptr || word->alttext != nullptr) free_mm(word);
  clrwque(word);
  Release(word->graminfo);
  word->graminfo = nullptr;
  if (VariantEntry* v = word->variants; v != nullptr) {
    // Most variant texts lie in the array's room: the entries are first
    // read without a branch for one that owns its text.
    bool owned = false;
    for (int i = 0; i < kVariantSlots; ++i) owned |= (v[i].text != nullptr) & (v[i].inRoom == 0);
    if (owned) {
      for (int i = 0; i < kVariantSlots; ++i) {
        if (v[i].text == nullptr || v[i].inRoom != 0) continue;
        ReleaseWordText(v[i].text);
        v[i].text = nullptr;
      }
    }
    kept_variants.Give(v);
    word->variants = nullptr;
  }
  // The records grouped under a segment head belong to it.
  if (word->members.head != nullptr) {
    while (QUE* m = deque(&word->members)) ReleaseRecord(static_cast<in_word*>(m));
  }
  initque(&word->members);
}

void ReleaseRecord(in_word* word) {
  free_wrd(word);
  kept_records.Give(word);
}

void clrmque(QueHead* queue) {
  if (queue == nullptr) return;
  for (QUE* q = queue->head; q != nullptr; q = q->next) {
    // Most records have no models: their line is only read.
    in_word* w = static_cast<in_word*>(q);
    if (w->models != nullptr) {
      std::free(w->models);
      w->models = nullptr;
    }
  }
}

void clrque(QueHead* queue) {
  // The records of a token queue own nothing as a rule; release what they
  // might own all the same, so that nothing is lost.
  clrtrans(queue);
}

void clrtrans(QueHead* queue) {
  if (queue == nullptr) return;
  QUE* q = queue->head;
  while (q != nullptr) {
    QUE* next = q->next;
    ReleaseRecord(static_cast<in_word*>(q));
    q = next;
  }
  initque(queue);
}

const char* KeptWordsToWrite(const in_word* w, const char* written) {
  if (w == nullptr || w->keptwords[0] == '\0') return "";
  const char* first = w->pretext[0] != '\0' ? w->pretext : written != nullptr ? written : "";
  while (*first == ' ') ++first;
  const std::size_t n = strnlen(w->keptwords, kWordKeptSize);
  std::size_t i = 0;
  for (; i < n && first[i] != '\0'; ++i) {
    if (tooemlower(static_cast<unsigned char>(first[i])) != tooemlower(static_cast<unsigned char>(w->keptwords[i])))
      break;
  }
  // All of them with their blank: the written text goes on after them.  A
  // text that is the kept word alone is the word written twice ("had
  // had").
  if (i == n) return "";
  return w->keptwords;
}

std::string WithoutNegation(const in_word* w, const char* src) {
  const std::size_t n = std::strlen(src);
  const bool negation = n >= 4 && tooemlower(static_cast<unsigned char>(src[n - 3])) == 'n' &&
                        src[n - 2] == '\'' && tooemlower(static_cast<unsigned char>(src[n - 1])) == 't';
  if (!negation || w->tran == nullptr || w->tran[0] == '\0') return src;
  char verb[kWordTextSize];
  WordFieldCopy(verb, w->tran);
  CaseLikeSource(verb, src);
  return verb;
}

void DeletedWords::Take(const in_word* w) {
  if (w == nullptr || w->kind != 'W') return;
  pending_.append(w->keptwords, strnlen(w->keptwords, kWordKeptSize));
  if (w->wordno != 0 && w->joinedmark == 0) {
    char src[kWordTextSize];
    SourceText(w, src);
    const std::string word = src[0] != '\0' ? WithoutNegation(w, src)
                             // A word split off a counted word ("had" of
                             // "we'd") has only its translation.
                             : w->tran != nullptr ? std::string(w->tran) : std::string();
    if (!word.empty()) {
      // A word written without a blank before it ("'s") clings to the word
      // before it, kept or not.
      if (w->dlm != 0) {
        if (pending_.empty()) {
          clings_ = true;
        } else if (pending_.back() == ' ') {
          pending_.pop_back();
        }
      }
      pending_ += word;
      pending_ += ' ';
    }
  }
  // The words kept after it are written after it, so after its own text.
  const char* after = w->keptafter;
  if (*after == ' ') ++after;
  if (*after != '\0') {
    pending_.append(after, strnlen(after, kWordKeptAfterSize));
    pending_ += ' ';
  }
}

void DeletedWords::Drop(const in_word* deleted, in_word* next, in_word* pred) {
  Take(deleted);
  if (next == nullptr || next->type != ' ') Place(next, pred);
}

void DeletedWords::Place(in_word* next, in_word* pred) {
  if (pending_.empty()) return;
  const bool clings = clings_;
  clings_ = false;
  if (clings && pred != nullptr && pred->kind == 'W') {
    // After the word before them, with no blank: "Charles" "'s".
    std::string all = pred->keptafter;
    all.append(pending_, 0, pending_.size() - 1);
    if (all.size() < kWordKeptAfterSize) std::memcpy(pred->keptafter, all.c_str(), all.size() + 1);
  } else if (next != nullptr && next->kind == 'W') {
    const std::string all = pending_ + next->keptwords;
    if (all.size() < kWordKeptSize) std::memcpy(next->keptwords, all.c_str(), all.size() + 1);
  } else if (pred != nullptr && pred->kind == 'W') {
    std::string all = pred->keptafter;
    all += ' ';
    all.append(pending_, 0, pending_.size() - 1);
    if (all.size() < kWordKeptAfterSize) std::memcpy(pred->keptafter, all.c_str(), all.size() + 1);
  }
  pending_.clear();
}

short copysynw(QueHead* queue, in_word** words, char* tags) {
  ++g_wordArrayEdits;
  short count = 0;
  if (queue != nullptr) {
    QUE* pred = nullptr;
    QUE* q = queue->head;
    DeletedWords deleted;
    while (q != nullptr && count < kMaxSentenceWords) {
      in_word* w = static_cast<in_word*>(q);
      QUE* next = q->next;
      if (w->type == ' ') {
        deleted.Drop(w, static_cast<in_word*>(next), static_cast<in_word*>(pred));
        if (pred == nullptr)
          queue->head = next;
        else
          pred->next = next;
        if (queue->tail == q) queue->tail = pred != nullptr ? pred : reinterpret_cast<QUE*>(queue);
        ReleaseRecord(w);
      } else {
        if (words != nullptr) words[count] = w;
        if (tags != nullptr) tags[count] = static_cast<char>(w->type);
        ++count;
        pred = q;
      }
      q = next;
    }
  }
  if (words != nullptr) words[count] = nullptr;
  if (tags != nullptr) tags[count] = '\0';
  return count;
}

void swab1(in_word* pa, in_word* a, in_word* pb, in_word* b) {
  if (pa == nullptr || a == nullptr || pb == nullptr || b == nullptr) return;
  QUE* an = a->next;
  QUE* bn = b->next;
  pa->next = b;
  pb->next = a;
  a->next = bn;
  b->next = (a == pb) ? a : an;
}

short change_wrd(in_word** words, char* tags, short i, short j) {
  const short n = TagCount(tags);
  if (words == nullptr || i <= 0 || j <= 0 || i >= n || j >= n || i == j) return n;
  // The exchange is symmetric; the relinking wants the earlier index first.
  if (i > j) {
    const short t = i;
    i = j;
    j = t;
  }
  if (!LinksOk(words, i, j)) return n;
  // Without the queue the tail cannot follow: the last record stays put.
  if (words[j]->next == nullptr) return n;
  const char t = tags[i];
  tags[i] = tags[j];
  tags[j] = t;
  ++g_wordArrayEdits;
  swab1(words[i - 1], words[i], words[j - 1], words[j]);
  in_word* w = words[i];
  words[i] = words[j];
  words[j] = w;
  return n;
}

short change_seg(QueHead* queue, in_word** words, char* tags, short i, short j, short k) {
  if (k == 1) return change_wrd(words, tags, i, j);
  const int n = TagCount(tags);
  const int ii = i, jj = j, kk = k;
  if (queue != nullptr && words != nullptr && kk >= 2 && ii > 0 && ii < jj && jj < n &&
      jj + kk - 1 < n && ii + kk - 1 < jj && LinksOk(words, ii, jj + kk - 1)) {
    in_word* pa = words[ii - 1];
    in_word* first1 = words[ii];
    in_word* last1 = words[ii + kk - 1];
    in_word* first2 = words[jj];
    in_word* last2 = words[jj + kk - 1];
    QUE* after2 = last2->next;
    if (jj == ii + kk) {
      // The second segment directly follows the first.
      pa->next = first2;
      last2->next = first1;
      last1->next = after2;
    } else {
      QUE* after1 = last1->next;
      in_word* pb = words[jj - 1];
      pa->next = first2;
      last2->next = after1;
      pb->next = first1;
      last1->next = after2;
    }
    FixTail(queue);
  }
  return copysynw(queue, words, tags);
}

short insert_wrd(QueHead* queue, in_word** words, char* tags, in_word* word, short i) {
  const short n = TagCount(tags);
  if (word != nullptr) {
    const bool linked = InChain(queue, word);
    if (queue != nullptr && words != nullptr && !linked && i > 1 && i < n && LinksOk(words, i, i)) {
      words[i - 1]->next = word;
      word->next = words[i];
    } else if (!linked) {
      // Refused: the record is released here, so it is neither lost nor
      // freed twice.
      ReleaseRecord(word);
    }
  }
  return copysynw(queue, words, tags);
}

short move_seg(QueHead* queue, in_word** words, char* tags, short i, short j, short k) {
  const int n = TagCount(tags);
  const int ii = i, jj = j, kk = k;
  // i inside j..j+k would link the segment into itself.
  if (queue != nullptr && words != nullptr && kk >= 1 && ii > 0 && ii < n && jj > 0 && jj < n &&
      jj + kk - 1 < n && (ii < jj || ii > jj + kk) && LinksOk(words, 1, (ii > jj + kk - 1 ? ii : jj + kk - 1))) {
    in_word* last = words[jj + kk - 1];
    QUE* after = last->next;
    words[jj - 1]->next = after;
    last->next = words[ii];
    words[ii - 1]->next = words[jj];
    FixTail(queue);
  }
  return copysynw(queue, words, tags);
}

std::uint32_t wrdsemcmp(const in_word* a, const in_word* b) {
  if (a == nullptr || b == nullptr) return 0;
  return a->sem & b->sem;
}

short in_wordlex() { return 0; }

short zr_wrds_set_max_words(short value) {
  g_max_words = value;
  return g_max_words;
}

short zr_wrds_get_max_words() { return g_max_words; }
