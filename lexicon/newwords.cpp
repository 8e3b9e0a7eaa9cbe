// Collected word lists: unknown words and dictionary entries met during the
// run, each kept once.
#include "lexicon/newwords.h"

#include <cstdio>
#include <cstring>

#include "lexicon/engine_core.h"
#include "lexicon/settings.h"
#include "platform/strings.h"

namespace {

// The formatted texts are built in an area of this size: a word of 79
// characters and the additions fit.
constexpr std::size_t kFormatArea = 88;

// Null for a null engine, a list number outside 0-4, or a slot without array; the range test runs
// before the slot is read.
WordListEntry* List(CEngineCore* engine, short list) {
  if (engine == nullptr || list < 0 || list >= kWordListSlots) return nullptr;
  return static_cast<WordListEntry*>(engine->wordLists[list]);
}

// True only when the engine and its settings exist and collectNew is nonzero; save_rus relies on
// it before reading settings->direction.
bool Collecting(const CEngineCore* engine) {
  return engine != nullptr && engine->settings != nullptr && engine->settings->collectNew != 0;
}

}  // namespace

short save_list_insert(CEngineCore* engine, short list, const char* text) {
  WordListEntry* entries = List(engine, list);
  if (entries == nullptr || text == nullptr) return 0;
  const int cap = engine->wordListCap[list];
  int count = engine->wordListCount[list];
  // Clamping the stored count to 0..cap keeps the scan and the write inside the array whatever the
  // count holds.
  if (count < 0) count = 0;
  if (count > cap) count = cap;
  // Linear scan of the filled entries: a text already present returns 1 without a second copy,
  // even when the list is full.
  for (int i = 0; i < count; ++i) {
    if (entries[i].text != nullptr && std::strcmp(entries[i].text, text) == 0) return 1;
  }
  // A full list takes nothing more; nothing is written past its capacity.
  if (count >= cap) return 0;
  char* copy = plat::StrDup(text);
  if (copy == nullptr) return 0;
  entries[count].flag = 1;
  entries[count].text = copy;
  engine->wordListCount[list] = count + 1;
  return 1;
}

short save_list_add(CEngineCore* engine, short list, const char* text) {
  WordListEntry* entries = List(engine, list);
  // Empty texts are never stored through this path; save_entry, save_new and save_rus all go
  // through it.
  if (entries == nullptr || text == nullptr || text[0] == '\0') return 0;
  if (engine->wordListCount[list] >= engine->wordListCap[list]) return 0;
  return save_list_insert(engine, list, text);
}

short save_entry(CEngineCore* engine, char* text, int type) {
  // Only the low byte counts: 0x157 is taken as 'W'.
  type &= 0xFF;
  bool wanted = type == 0 || type == 'W' || type == 'w';
  if (!wanted) {
    const char* types =
        engine != nullptr && engine->settings != nullptr ? engine->settings->entryTypes : "";
    const std::size_t n = strnlen(types, kTagFilterWidth);
    wanted = n == 0 || (n == 3 && plat::StrNICmp(types, "all", 3) == 0) ||
             std::memchr(types, type, n) != nullptr;
  }
  if (!wanted) return 0;
  return save_list_add(engine, 0, text);
}

short save_new(CEngineCore* engine, const char* word) {
  if (!Collecting(engine) || word == nullptr) return 0;
  char area[kFormatArea];
  // A word of up to 86 characters keeps its '*' in the 88-byte area; a longer one is cut and loses
  // it.
  std::snprintf(area, sizeof area, "%s*", word);
  return save_list_add(engine, 1, area);
}

short save_rus(CEngineCore* engine, const char* word, int c) {
  if (!Collecting(engine) || word == nullptr) return 0;
  if (engine->settings->direction[0] == 'R') return 0;
  char area[kFormatArea];
  // Up to 85 characters of word keep both '*' and c.
  std::snprintf(area, sizeof area, "%s*%c", word, c);
  return save_list_add(engine, 2, area);
}
