/*
 * Keeps the open dictionaries of a system in queues and searches them. dic_load opens a file
 * through dicopensys and links the handle into queue 0 (every dictionary, through next2) and into
 * one kind queue (through next), chosen by kind 'C' or a direction beginning with 'R'. Each search
 * remembers, per queue group, the handle that hit and its successor, so that dic_find asks it
 * first and dic_get_next and dic_find_rest go on from there. Loading, unloading and clearing bump
 * generation, and both closing paths call Forget before dicclose so no remembered pair or cursor
 * keeps a freed handle.
 */
#include "lexicon/dicsys.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

DicHandler* AsDic(QUE* q) { return static_cast<DicHandler*>(q); }

// Queue 0 links its dictionaries through next2, the others through next.
DicHandler* Successor(DicHandler* h, bool second) { return AsDic(second ? h->next2 : h->next); }

DicHandler* Head(QueHead* q) { return AsDic(q->head); }

// The remembered pair of the queue's group.
DicHandler** Group(DictionarySystem* sys, QueHead* q) {
  // Queue 3 maps to hit[1] and queue 2 to hit[2]; queues 0, 1, 4 and 5 all share hit[0], so
  // searches of queue 0 and queue 1 overwrite each other's memory.
  if (q == &sys->ques[3]) return sys->hit[1];
  if (q == &sys->ques[2]) return sys->hit[2];
  return sys->hit[0];
}

// pair[1] is the successor as it stood at the hit; dic_get_next moves to it without walking the
// queue, which is why Forget must patch it when that successor closes.
void Remember(DicHandler** pair, DicHandler* h, bool second) {
  pair[0] = h;
  pair[1] = h ? Successor(h, second) : nullptr;
}

// The file name of a path: the part after its last '/' or '\\'.
const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

// A dictionary about to be closed: the remembered hits and the iteration
// cursor must not keep it.  Called while its links are still intact.
void Forget(DictionarySystem* sys, DicHandler* h) {
  // Example: chain A -> h -> B with pair {A, h}: pair[1] becomes B, taken from whichever link of A
  // points at h.
  for (auto& pair : sys->hit) {
    if (pair[0] == h) {
      pair[0] = pair[1] = nullptr;
    } else if (pair[1] == h) {
      // Its successor takes its place in the chain the pair was taken from.
      if (pair[0] && pair[0]->next == h)
        pair[1] = AsDic(h->next);
      else if (pair[0] && pair[0]->next2 == h)
        pair[1] = AsDic(h->next2);
      else
        pair[1] = nullptr;
    }
  }
  if (sys->cursor == h) sys->cursor = nullptr;
}

// Unlinks h from queue 0 (the chain of next2).
void UnlinkAll(QueHead* q, DicHandler* h) {
  QUE* prev = nullptr;
  for (QUE* p = q->head; p; prev = p, p = p->next2) {
    if (p != h) continue;
    if (prev)
      prev->next2 = p->next2;
    else
      q->head = p->next2;
    // When p was the tail, prev becomes the tail; when the queue is left empty, initque resets it
    // whole.
    if (q->tail == p) {
      if (q->head)
        q->tail = prev;
      else
        initque(q);
    }
    return;
  }
}

// Unlinks h from the kind queue that holds it.
void UnlinkKind(DictionarySystem* sys, DicHandler* h) {
  for (int i = 1; i < 6; ++i) {
    // For the head element prev equals p itself, and delque receives that pair.
    QUE* prev = sys->ques[i].head;
    for (QUE* p = sys->ques[i].head; p; prev = p, p = p->next) {
      if (p == h) {
        delque(&sys->ques[i], p, prev);
        return;
      }
    }
  }
}

// A file whose status cannot be read counts as changed, so a vanished dictionary is never reused.
bool SameMtime(const char* path, std::int64_t mtime) {
  plat::FileStatus st;
  return plat::Stat(path, &st) == 0 && static_cast<std::int64_t>(st.mtime) == mtime;
}

}  // namespace

DictionarySystem* CreateDictionarySystem(short mode, const char* direction) {
  DictionarySystem* sys = new (std::nothrow) DictionarySystem{};
  if (!sys) return nullptr;
  for (QueHead& q : sys->ques) initque(&q);
  sys->mode = static_cast<unsigned char>(mode);
  sys->sharedBuffers = static_cast<unsigned char>(mode);
  if (direction) std::strncpy(sys->direction, direction, 4);
  sys->direction[4] = 0;
  // Mode 0 leaves the three buffers null, and vq_dic_get_gbuf and vq_dic_get_ebuf then return
  // null.
  if (mode != 0) {
    sys->chunkBuffer = static_cast<char*>(std::calloc(kDicChunkSize + 16, 1));
    sys->gbuf = static_cast<char*>(std::calloc(kDicSysBufferSize, 1));
    sys->ebuf = static_cast<char*>(std::calloc(kDicSysBufferSize, 1));
    if (!sys->chunkBuffer || !sys->gbuf || !sys->ebuf) {
      // Frees whichever buffers were allocated; std::free ignores the null ones.
      DestroyDictionarySystem(sys);
      return nullptr;
    }
  }
  return sys;
}

void DestroyDictionarySystem(DictionarySystem* sys) {
  if (!sys) return;
  clr_dic_que(sys);
  std::free(sys->chunkBuffer);
  std::free(sys->gbuf);
  std::free(sys->ebuf);
  delete sys;
}

void clr_dic_que(DictionarySystem* sys) {
  if (!sys) return;
  ++sys->generation;
  for (QUE* p = sys->ques[0].head; p;) {
    DicHandler* h = AsDic(p);
    // The successor is read before dicclose frees h.
    p = p->next2;
    Forget(sys, h);
    dicclose(h);
  }
  // Queues 4 and 5 are not reset here; nothing is ever linked into them.
  for (int i = 0; i < 4; ++i) initque(&sys->ques[i]);
}

DicHandler* dic_unload(DictionarySystem* sys, const char* path, short loadType) {
  if (!sys || !path) return nullptr;
  ++sys->generation;
  const char* name = BaseName(path);
  // Only the first handle whose base name matches is looked at; directories and case are ignored,
  // so files of one name in two directories count as the same dictionary.
  for (QUE* p = sys->ques[0].head; p; p = p->next2) {
    DicHandler* h = AsDic(p);
    if (!h->fileName || plat::StrICmp(BaseName(h->fileName), name) != 0) continue;
    // Load type 0 never reuses and always closes the match; load type 6 reuses a handle of any
    // mode when the file's modification time is unchanged.
    if (loadType != 0 && (loadType == h->mode || loadType == 6) && SameMtime(path, h->mtime)) return h;
    Forget(sys, h);
    UnlinkAll(&sys->ques[0], h);
    UnlinkKind(sys, h);
    dicclose(h);
    return nullptr;
  }
  return nullptr;
}

DicHandler* dic_load(DictionarySystem* sys, unsigned char prio, const char* path, short loadType) {
  if (!sys) return nullptr;
  // dic_unload either hands back a reusable handle or has closed the old one, so the file is not
  // reopened beside it.
  if (DicHandler* loaded = dic_unload(sys, path, loadType)) return loaded;
  ++sys->generation;
  DicHandler* h = dicopensys(sys, path, loadType);
  if (!h) return nullptr;
  h->id = prio;
  h->prio = prio;
  QueHead* q = h->kind[0] == 'C' ? &sys->ques[1] : h->direction[0] == 'R' ? &sys->ques[2] : &sys->ques[3];
  enque_prio(q, h);
  enque_prio_back(&sys->ques[0], h);
  return h;
}

char* dic_find(DictionarySystem* sys, QueHead* queue, const char* key, short mode) {
  if (!sys || !queue) return nullptr;
  DicHandler** pair = Group(sys, queue);
  bool second = queue == &sys->ques[0];
  // The last hit is asked first and skipped in the loop below, so no dictionary is searched twice.
  DicHandler* last = pair[0];
  if (last) {
    if (char* line = dicfind(last, key, mode)) {
      Remember(pair, last, second);
      return line;
    }
  }
  for (DicHandler* d = Head(queue); d; d = Successor(d, second)) {
    if (d == last) continue;
    if (char* line = dicfind(d, key, mode)) {
      Remember(pair, d, second);
      return line;
    }
  }
  // A miss clears the pair, so the next dic_find starts at the queue's head.
  Remember(pair, nullptr, second);
  return nullptr;
}

char* dic_find_aside(DictionarySystem* sys, const char* key) {
  if (!sys) return nullptr;
  DicHandler* hit[3][2];
  // All three pairs are saved, since the search of ques[1] overwrites hit[0].
  std::memcpy(hit, sys->hit, sizeof hit);
  char* line = dic_find(sys, &sys->ques[1], key, 0);
  std::memcpy(sys->hit, hit, sizeof hit);
  return line;
}

const char* dic_entry_star(const char* line, const char* key, std::size_t keyLen) {
  // Example: key "cat" with keyLen 3 and line "cat*feline" gives a pointer to the '*'; "cats*..."
  // fails because line[3] is 's'.
  if (line == nullptr || std::strncmp(line, key, keyLen) != 0 || line[keyLen] != '*') return nullptr;
  return line + keyLen;
}

char* dic_find_rest(DictionarySystem* sys, QueHead* queue, const char* key, short mode) {
  if (!sys || !queue) return nullptr;
  DicHandler** pair = Group(sys, queue);
  bool second = queue == &sys->ques[0];
  // With no remembered dictionary the loop does not run and the result is null.
  for (DicHandler* d = pair[0]; d; d = Successor(d, second)) {
    if (char* line = dicfind(d, key, mode)) {
      Remember(pair, d, second);
      return line;
    }
  }
  Remember(pair, nullptr, second);
  return nullptr;
}

DicHandler* dic_get_next(DictionarySystem* sys, QueHead* queue) {
  if (!sys || !queue) return nullptr;
  DicHandler** pair = Group(sys, queue);
  // Without a successor nothing moves and null comes back.
  if (!pair[0] || !pair[1]) return nullptr;
  Remember(pair, pair[1], queue == &sys->ques[0]);
  return pair[0];
}

DicHandler* dic_que_first(DictionarySystem* sys, short queue) {
  if (!sys) return nullptr;
  sys->cursorQueue = queue;
  // A queue number outside 0 to 3 leaves the cursor null.
  sys->cursor = queue >= 0 && queue <= 3 ? Head(&sys->ques[queue]) : nullptr;
  return sys->cursor;
}

DicHandler* dic_que_next(DictionarySystem* sys) {
  if (!sys) return nullptr;
  // Follows next, which fits queues 1 to 3; queue 0 is walked with dic_que_next_back.
  if (sys->cursor) sys->cursor = Successor(sys->cursor, false);
  return sys->cursor;
}

DicHandler* dic_que_next_back(DictionarySystem* sys) {
  if (!sys) return nullptr;
  if (sys->cursor) sys->cursor = Successor(sys->cursor, true);
  return sys->cursor;
}

short is_dic_que1_dirty(DictionarySystem* sys, short queue) {
  if (!sys || queue < 0 || queue > 5) return 0;
  bool second = queue == 0;
  for (DicHandler* d = Head(&sys->ques[queue]); d; d = Successor(d, second))
    if (!d->fileName || !SameMtime(d->fileName, d->mtime)) return 1;
  return 0;
}

short is_dic_que_dirty(DictionarySystem* sys) {
  for (short q = 1; q <= 3; ++q)
    if (is_dic_que1_dirty(sys, q)) return 1;
  return 0;
}

short zr_dict_clr_dic_que(DictionarySystem* sys, const char* direction) {
  if (!sys || !sys->ques[0].head) return 1;
  DicHandler* first = Head(&sys->ques[1]);
  // An empty queue 1 counts as serving the same direction.
  bool sameDirection = !first || plat::StrICmp(first->direction, direction ? direction : "") == 0;
  if (sameDirection && !is_dic_que_dirty(sys)) return 0;
  clr_dic_que(sys);
  return 1;
}

char* vq_dic_get_gbuf(DictionarySystem* sys) { return sys ? sys->gbuf : nullptr; }
char* vq_dic_get_ebuf(DictionarySystem* sys) { return sys ? sys->ebuf : nullptr; }
