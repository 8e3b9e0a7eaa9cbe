// The application's dictionary set: the dictionary system, the dictionary
// lists that say which files go into it, and the two find buffers (the words
// list and the substitution list).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "app/engine.h"
#include "app/messages.h"
#include "foundation/findbuffer.h"
#include "lexicon/dicsys.h"
#include "platform/strings.h"

DicListEntry* DicLists[5] = {};
DicListEntry* CurrentDicList = nullptr;

namespace {

// Entries of a list that are ever loaded or filled.
constexpr int kDicListUsed = 10;

// A name that holds a directory separator is taken as it stands.
bool HoldsSeparator(const char* name) {
  return std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr;
}

void FreePath(DicListEntry& entry) {
  std::free(entry.path);
  entry.path = nullptr;
}

// The head of a system queue and the successor of a dictionary in it:
// queue 0 links every dictionary through next2, the others through next.
DicHandler* QueueHead(DictionarySystem* sys, short queue) {
  return static_cast<DicHandler*>(sys->ques[queue].head);
}
DicHandler* QueueNext(DicHandler* h, short queue) {
  return static_cast<DicHandler*>(queue == 0 ? h->next2 : h->next);
}

// Closes a dictionary of queue 4 or 5: the system forgets it first (hits,
// iteration cursor, the chain of all dictionaries), so that no later search
// reaches the closed handle.
void CloseFurtherDictionary(DictionarySystem* sys, DicHandler* h) {
  ++sys->generation;
  for (auto& pair : sys->hit) {
    if (pair[0] == h || pair[1] == h) pair[0] = pair[1] = nullptr;
  }
  if (sys->cursor == h) sys->cursor = nullptr;
  QueHead& all = sys->ques[0];
  QUE* prev = nullptr;
  for (QUE* p = all.head; p != nullptr; prev = p, p = p->next2) {
    if (p != h) continue;
    if (prev != nullptr) {
      prev->next2 = p->next2;
    } else {
      all.head = p->next2;
    }
    if (all.head == nullptr) {
      initque(&all);
    } else if (all.tail == p) {
      all.tail = prev;
    }
    break;
  }
  dicclose(h);
}

}  // namespace

short CEngine::OpenDictionaries(short mode) {
  dicsys = CreateDictionarySystem(mode, GetDirection(nullptr));
  if (dicsys == nullptr) return 0;
  if (block.mode != 2) return 1;
  if (AllocDicLists() == 0) {
    DestroyDictionarySystem(dicsys);
    dicsys = nullptr;
    return 0;
  }
  return 1;
}

void CEngine::CloseDictionaries() {
  if (block.mode == 2) FreeDicLists();
  DestroyDictionarySystem(dicsys);
  dicsys = nullptr;
}

short CEngine::AllocDicLists() {
  FreeDicLists();  // a second allocation never leaks the first
  for (DicListEntry*& list : DicLists) {
    list = static_cast<DicListEntry*>(std::calloc(kDicListEntries, sizeof(DicListEntry)));
    if (list == nullptr) {
      FreeDicLists();
      return 0;
    }
  }
  CurrentDicList = DicLists[0];
  return 1;
}

void CEngine::FreeDicLists() {
  for (DicListEntry*& list : DicLists) {
    if (list == nullptr) continue;
    for (int i = 0; i < kDicListEntries; ++i) FreePath(list[i]);
    std::free(list);
    list = nullptr;
  }
  CurrentDicList = nullptr;
}

void CEngine::SetDicListEntry(short index, DicListEntry* list, const char* name) {
  if (list == nullptr) list = CurrentDicList;
  if (list == nullptr || name == nullptr || index < 0 || index >= kDicListUsed) return;
  const std::string path = std::string(block.dicDir) + name;
  char* copy = plat::StrDup(path.c_str());
  if (copy == nullptr) return;
  DicListEntry& entry = list[index];
  if (entry.path != nullptr) {
    dic_unload(dicsys, entry.path, 0);  // the dictionary it named leaves the system
    FreePath(entry);
  }
  entry.path = copy;
  FreePath(list[index + 1]);  // the next entry ends the list
}

short CEngine::LoadDefaultDictionaries(DicListEntry* list) {
  if (dicListSet == 0 && DicLists[0] != nullptr) {
    DicListEntry* main = DicLists[0];
    SetDicListEntry(0, main, "basedeen.dic");  // keeps the load type it had (0 at first)
    SetDicListEntry(1, main, "baseen.dig");
    main[1].type = 1;  // held in memory
  }
  // A project's list was loaded as the project was read, and what failed
  // was named then: not a second time here.
  LoadDicList(list != nullptr ? list : CurrentDicList, dicListSet == 2 ? 0 : 1);
  NumberDictionaries();
  labelListCount = 0;
  return 1;
}

short CEngine::LoadDicList(DicListEntry* list, short report) {
  if (list == nullptr) list = CurrentDicList;
  short result = 0;
  if (list != nullptr) {
    for (int i = 0; i < kDicListUsed && list[i].path != nullptr; ++i) {
      const char* path = list[i].path;
      const std::string name = HoldsSeparator(path) ? std::string(path) : std::string(block.dicDir) + path;
      if (dic_load(dicsys, static_cast<unsigned char>(i + 1), name.c_str(), list[i].type) != nullptr) continue;
      // A dictionary that found no memory is intact: the memory has run
      // out, which ends the start-up or the run as any other allocation.
      if (zr_dict_dic_errno() == DIC_ERR_MEMORY) throw std::bad_alloc();
      if (report == 0) continue;
      const char* format = MessageText(kMsgDicNotLoaded, block.msgLanguage);
      std::string text(std::strlen(format) + name.size() + 1, '\0');
      std::snprintf(text.data(), text.size(), format, name.c_str());
      ShowMessage(text.c_str());
      result = 1;
    }
  }
  dicListSet = 0;
  userDicCount = 0;
  return result;
}

void CEngine::NumberDictionaries() {
  if (dicsys == nullptr) return;
  auto number = [this](short queue, short counter) {
    for (DicHandler* h = QueueHead(dicsys, queue); h != nullptr; h = QueueNext(h, queue)) {
      h->id = counter;
      h->prio = static_cast<unsigned char>(counter);
      ++counter;
    }
    return counter;
  };
  number(4, 1);
  number(5, 1);
  short counter = 1;
  for (short queue = 1; queue <= 3; ++queue) counter = number(queue, counter);
}

short CEngine::FillDicList(short index, DicListEntry* list, short queue) {
  if (list == nullptr) list = CurrentDicList;
  if (list == nullptr || index < 0 || index > kDicListUsed) return index;
  if (dicsys != nullptr && queue >= 0 && queue <= 5) {
    for (DicHandler* h = QueueHead(dicsys, queue); h != nullptr && index < kDicListUsed;
         h = QueueNext(h, queue)) {
      DicListEntry& entry = list[index];
      FreePath(entry);
      entry.path = plat::StrDup(h->fileName != nullptr ? h->fileName : "");
      entry.type = h->mode;
      if (entry.path == nullptr) break;  // no memory: the list ends here
      ++index;
    }
  }
  FreePath(list[index]);
  return index;
}

void CEngine::FillCurrentDicList(DicListEntry* list) {
  if (block.noTranslate != 0 && block.noTranslate != 'X') return;
  short index = FillDicList(0, list, 1);
  const char first = block.direction[0];
  const bool second = first == 'E' || first == 'D' || first == 'P' || first == 'F';
  FillDicList(index, list, second ? 2 : 3);
}

void CEngine::UnloadDictionaries() {
  if (dicsys == nullptr) return;
  for (short queue = 4; queue <= 5; ++queue) {
    for (DicHandler* h = QueueHead(dicsys, queue); h != nullptr;) {
      DicHandler* next = QueueNext(h, queue);
      CloseFurtherDictionary(dicsys, h);
      h = next;
    }
    initque(&dicsys->ques[queue]);
  }
}

void CEngine::LoadFurtherDicLists1() {
  UnloadDictionaries();
  LoadDicList(DicLists[2], 1);
  LoadDicList(DicLists[1], 1);
}

void CEngine::LoadFurtherDicLists2() {
  UnloadDictionaries();
  LoadDicList(DicLists[4], 1);
  LoadDicList(DicLists[3], 1);
}

void CEngine::FillFurtherDicLists1() {
  if (DicLists[1] != nullptr) FillDicList(0, DicLists[1], 4);
  if (DicLists[2] != nullptr) FillDicList(0, DicLists[2], 5);
}

void CEngine::FillFurtherDicLists2() {
  if (DicLists[3] != nullptr) FillDicList(0, DicLists[3], 4);
  if (DicLists[4] != nullptr) FillDicList(0, DicLists[4], 5);
}

char* CEngine::GetDicGbuf() { return vq_dic_get_gbuf(dicsys); }
char* CEngine::GetDicEbuf() { return vq_dic_get_ebuf(dicsys); }

short CEngine::CreateFindBuffers() {
  DeleteFindBuffers();
  wordsBuffer = new (std::nothrow) CFindBuffer(0);
  if (wordsBuffer == nullptr) return 0;
  changesBuffer = new (std::nothrow) CFindBuffer(1);
  return changesBuffer != nullptr ? 1 : 0;
}

void CEngine::DeleteFindBuffers() {
  delete wordsBuffer;
  wordsBuffer = nullptr;
  delete changesBuffer;
  changesBuffer = nullptr;
}

short CEngine::LoadFindBuffer(CFindBuffer* buffer, const char* name) {
  if (buffer == nullptr || name == nullptr) return 196;
  short r = buffer->Load(name);
  // A bare name not found in the working directory is one of the shipped
  // lists: it lies in the program directory.
  if (r != 0 && name[0] != '\0' && !HoldsSeparator(name) && block.programDir[0] != '\0') {
    r = buffer->Load((std::string(block.programDir) + name).c_str());
  }
  return r;
}

short CEngine::IsWordInFindBuffer(const char* word) {
  if (word == nullptr || word[0] == '\0') return 0;
  const char* text = findText;
  if (text == nullptr && wordsBuffer != nullptr) text = wordsBuffer->GetBuffer();
  if (text == nullptr) return 0;
  return zr_comm_find_word_in_buffer(text, word, 0) != nullptr ? 1 : 0;
}
