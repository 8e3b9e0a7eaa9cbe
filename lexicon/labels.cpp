// Semantic labels: the two label tables, skipping labels at the start of a
// translation, finding a label in a translation, the sentence's mask.
#include "lexicon/labels.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "lexicon/engine_core.h"
#include "lexicon/settings.h"
#include "lexicon/word.h"

namespace {

// The table and its count (clamped to what a table can hold), or null.
LabelEntry* Table(CEngineCore* engine, short table, int* count) {
  *count = 0;
  if (engine == nullptr || table < 0 || table > 1) return nullptr;
  LabelEntry* tab = engine->labTab[table];
  if (tab == nullptr) return nullptr;
  int n = engine->labCount[table];
  if (n < 0) n = 0;
  if (n > kMaxLabels) n = kMaxLabels;
  *count = n;
  return tab;
}

// Names are compared and kept with at most 8 characters (a longer name
// counts as its first 8).
bool SameName(const LabelEntry& e, const char* name) {
  return std::strncmp(e.name, name, kLabelNameMax) == 0;
}

// The mask of the N-th label of a table: 1, then 1 << N (bit 1 is never
// used); the shift is taken modulo 32, so the 32nd label gets 1 again.
std::uint32_t PositionMask(int n) {
  if (n == 1) return 1u;
  return 1u << (n % 32);
}

// lab_tab_find with the entry it settled on.
short FindEntry(CEngineCore* engine, short table, const char* name, std::uint32_t mask,
                short lookup_only, LabelEntry** found) {
  *found = nullptr;
  int count = 0;
  LabelEntry* tab = Table(engine, table, &count);
  if (tab == nullptr || name == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    if (SameName(tab[i], name)) {
      tab[i].count += 1;
      if (mask != 0) tab[i].mask = mask;
      *found = &tab[i];
      return tab[i].number;
    }
  }
  if (lookup_only) return 0;
  if (count >= kMaxLabels) return 0;  // full: a table never holds more than 32
  LabelEntry& e = tab[count];
  const int number = count + 1;
  e.number = static_cast<unsigned char>(number);
  e.mask = mask != 0 ? mask : PositionMask(number);
  std::memset(e.name, 0, sizeof e.name);
  std::strncpy(e.name, name, kLabelNameMax);
  e.count = 1;
  e.used = 1;
  engine->labCount[table] = number;
  *found = &e;
  return static_cast<short>(number);
}

bool LabelsOn(CEngineCore* engine) {
  return engine != nullptr && engine->settings != nullptr && engine->settings->useLabels != 0;
}

// The bytes a label name is made of: bit 0 a Latin letter, bit 1 a letter
// of the Russian page, bit 2 a digit or the ')' that ends the name.
struct LabelBytes {
  unsigned char of[256];
  LabelBytes() {
    for (int c = 0; c < 256; ++c)
      of[c] = static_cast<unsigned char>((isalpha_(c) != 0 ? 1 : 0) | (isruoemalpha(c) != 0 ? 2 : 0) |
                                         (isdigit_(c) != 0 || c == ')' ? 4 : 0));
  }
};
const LabelBytes kLabelBytes;

// Skips the labels at the start of text; *moved is set at each label.
char* SkipLabels(CEngineCore* engine, char* text, std::uint32_t* mask, short lookup_only,
                 bool latin, char** moved) {
  if (text == nullptr) return nullptr;
  char* s = text;
  char name[kLabelNameMax + 2];
  std::uint32_t collected = 0;
  const bool collect = LabelsOn(engine) && mask != nullptr;
  // A name's bytes: letters of the page, digits, and the ')' that ends it
  // (the end of the text and ';' are none of them).
  const unsigned char bits = latin ? 5 : 6;
  int i = 0;
  while (i < kLabelNameMax + 1) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if ((kLabelBytes.of[c] & bits) == 0) break;
    if (c == ')') {
      std::memcpy(name, s, static_cast<std::size_t>(i));
      name[i] = '\0';
      if (collect) collected |= GetLabMask(engine, name, lookup_only);
      s += i + 1;
      if (moved != nullptr) *moved = s;
      i = 0;
    } else {
      ++i;
    }
  }
  if (mask != nullptr) *mask |= collected;
  return s;
}

char* SkipWordLabels(CEngineCore* engine, in_word* word, std::uint32_t* mask, short lookup_only,
                     bool latin) {
  if (word == nullptr) return nullptr;
  if (word->tran == nullptr) return nullptr;
  return SkipLabels(engine, word->tran, mask, lookup_only, latin, &word->tran);
}

// Searches the text for the name followed by ')'.
char* FindLabel(char* text, const LabelEntry& e) {
  if (e.name[0] == '\0') return nullptr;
  char pattern[kLabelNameMax + 2];
  const std::size_t n = strnlen(e.name, kLabelNameMax);
  std::memcpy(pattern, e.name, n);
  pattern[n] = ')';
  pattern[n + 1] = '\0';
  return std::strstr(text, pattern);
}

void RebuildBehindLabel(CEngineCore* engine, char* label, in_word* word, bool latin) {
  if (word == nullptr) return;
  std::string work;
  if (label != nullptr) work.assign(label, strnlen(label, 255));
  // A "W" right after the last ';' or after a ')' asks for a '/' before the
  // translation that follows.
  const std::size_t semi = work.rfind(';');
  const std::size_t from = semi == std::string::npos ? 0 : semi + 1;
  bool has_w = false;
  for (std::size_t k = from; k < work.size(); ++k) {
    if (work[k] != 'W') continue;
    if ((k == from && semi != std::string::npos) || (k > from && work[k - 1] == ')')) {
      has_w = true;
      break;
    }
  }
  if (has_w && !work.empty() && work.back() != '/' && work.back() != ';') work += '/';
  if (work.empty() || work.back() != ';') work += ';';
  if (label != nullptr) label[0] = '\0';
  char* tran = word->tran != nullptr ? word->tran : word->tranbuf;
  if (*tran == '.') ++tran;
  tran = SkipLabels(engine, tran, nullptr, 0, latin, nullptr);
  work += tran;
  if (work.size() > 255) work.resize(255);
  // The translation buffer is smaller than the work area: cut at its size.
  WordFieldCopy(word->tranbuf, work.c_str());
  word->tran = word->tranbuf;
}

// A translated word record carrying labels in the sense of SetWordLabelMask.
bool Translated(const in_word* w) {
  return w->kind == 'W' && (w->status > 1 || w->mark == '=') && w->type != '?';
}

}  // namespace

short lab_tab_find(CEngineCore* engine, short table, const char* name, std::uint32_t mask,
                   short lookup_only) {
  LabelEntry* e = nullptr;
  return FindEntry(engine, table, name, mask, lookup_only, &e);
}

std::uint32_t GetLabMask(CEngineCore* engine, const char* name, short lookup_only) {
  if (name == nullptr || name[0] == '\0' || name[1] == '\0') return 0;
  if (engine == nullptr) return 0;
  std::uint32_t mask = 0;
  LabelEntry* e = nullptr;
  if (engine->labTab[0] != nullptr) {
    const short n0 = FindEntry(engine, 0, name, 0, lookup_only, &e);
    if (n0 >= 1 && n0 <= kMaxLabels && e != nullptr) mask = e->mask;
  }
  if (engine->labTab[1] == nullptr) return mask;
  const short n1 = FindEntry(engine, 1, name, mask, 0, &e);
  if (n1 >= 1 && n1 <= kMaxLabels && e != nullptr) return e->mask;
  return mask;
}

char* skipsem(CEngineCore* engine, in_word* word, std::uint32_t* mask, short lookup_only) {
  return SkipWordLabels(engine, word, mask, lookup_only, false);
}

char* skipsemr(CEngineCore* engine, in_word* word, std::uint32_t* mask, short lookup_only) {
  return SkipWordLabels(engine, word, mask, lookup_only, true);
}

char* skipsems(CEngineCore* engine, char* text, std::uint32_t* mask, short lookup_only) {
  return SkipLabels(engine, text, mask, lookup_only, false, nullptr);
}

char* skipsemsr(CEngineCore* engine, char* text, std::uint32_t* mask, short lookup_only) {
  return SkipLabels(engine, text, mask, lookup_only, true, nullptr);
}

char* sem_parse(char* text) {
  if (text == nullptr) return text;
  CEngineCore* engine = Kernel.engine;
  int count = 0;
  if (LabelEntry* tab = Table(engine, 1, &count); tab != nullptr) {
    for (int i = 0; i < count; ++i) {
      if (char* hit = FindLabel(text, tab[i])) {
        tab[i].count += 1;
        return hit;
      }
    }
  }
  if (LabelEntry* tab = Table(engine, 0, &count); tab != nullptr) {
    for (int i = 0; i < count; ++i) {
      if (char* hit = FindLabel(text, tab[i])) {
        tab[i].count += 1;
        if (i != 0 && tab[0].count > 0) tab[0].count -= 1;
        return hit;
      }
    }
  }
  return text;
}

void get_sem1(CEngineCore* engine, char* label, in_word* word) {
  RebuildBehindLabel(engine, label, word, false);
}

void get_sem1r(CEngineCore* engine, char* label, in_word* word) {
  RebuildBehindLabel(engine, label, word, true);
}

short SetWordLabelMask(QueHead* queue, std::uint32_t* mask) {
  if (queue == nullptr) return 0;
  int labelled = 0;
  int with_alts = 0;
  for (QUE* q = queue->head; q != nullptr; q = q->next) {
    const in_word* w = static_cast<const in_word*>(q);
    if (!Translated(w) || w->labmask == 0) continue;
    ++labelled;
    if (w->hasalts) ++with_alts;
  }
  if (labelled == with_alts && with_alts <= 1) return static_cast<short>(labelled);
  if (mask != nullptr) {
    for (QUE* q = queue->head; q != nullptr; q = q->next) {
      const in_word* w = static_cast<const in_word*>(q);
      if (Translated(w)) *mask |= w->labmask;
    }
  }
  return static_cast<short>(labelled);
}

short srt_tab(short table) {
  int count = 0;
  LabelEntry* tab = Table(Kernel.engine, table, &count);
  if (tab == nullptr || count == 0) return static_cast<short>(count);
  std::stable_sort(tab, tab + count,
                   [](const LabelEntry& a, const LabelEntry& b) { return a.count > b.count; });
  return static_cast<short>(count);
}

short print_tab(short table) {
  int count = 0;
  Table(Kernel.engine, table, &count);
  return static_cast<short>(count);
}

short lab_tab_index(CEngineCore* engine, short table, const char* name) {
  int count = 0;
  LabelEntry* tab = Table(engine, table, &count);
  if (tab == nullptr || name == nullptr) return 0;
  for (int i = 0; i < count; ++i) {
    if (SameName(tab[i], name)) return tab[i].number;
  }
  return 0;
}

short lab_tab_get(CEngineCore* engine, short table, short start, std::uint32_t mask) {
  int count = 0;
  LabelEntry* tab = Table(engine, table, &count);
  if (tab == nullptr) return 0;
  for (int i = start < 0 ? 0 : start; i < count; ++i) {
    if (tab[i].mask & mask) return tab[i].number;
  }
  return 0;
}

namespace {

// Whether a label list (entries of 9 bytes, an empty entry ends it) holds
// the name.
bool ListHolds(const char* list, const char* name) {
  for (std::size_t i = 0; i < kLabelListEntries; ++i) {
    const char* entry = list + i * kLabelListEntryWidth;
    if (entry[0] == '\0') break;
    const std::size_t n = strnlen(entry, kLabelListEntryWidth - 1);
    if (std::strlen(name) == n && std::strncmp(entry, name, n) == 0) return true;
  }
  return false;
}

}  // namespace

short lab_list_reject(CEngineCore* engine, const char* name) {
  if (engine == nullptr || engine->settings == nullptr) return 0;
  if (name == nullptr) name = "";
  const SettingsBlock* s = engine->settings;
  if (ListHolds(s->labelList2, name)) return 1;
  if (s->labelList[0] != '\0' && !ListHolds(s->labelList, name)) return 1;
  return 0;
}
