// The application's dictionary set and find buffers, as far as start-up
// needs them: the two find buffers.  No dictionary is opened yet.
#include <new>

#include "app/engine.h"
#include "foundation/findbuffer.h"

DicListEntry* DicLists[5] = {};
DicListEntry* CurrentDicList = nullptr;

short CEngine::OpenDictionaries(short) { return 1; }
void CEngine::CloseDictionaries() {}
short CEngine::AllocDicLists() { return 1; }
void CEngine::FreeDicLists() {}
void CEngine::SetDicListEntry(short, DicListEntry*, const char*) {}
short CEngine::LoadDefaultDictionaries(DicListEntry*) {
  labelListCount = 0;
  return 1;
}
short CEngine::LoadDicList(DicListEntry*, short) { return 0; }
void CEngine::NumberDictionaries() {}
short CEngine::FillDicList(short index, DicListEntry*, short) { return index; }
void CEngine::FillCurrentDicList(DicListEntry*) {}
void CEngine::UnloadDictionaries() {}
void CEngine::LoadFurtherDicLists1() {}
void CEngine::LoadFurtherDicLists2() {}
void CEngine::FillFurtherDicLists1() {}
void CEngine::FillFurtherDicLists2() {}
char* CEngine::GetDicGbuf() { return nullptr; }
char* CEngine::GetDicEbuf() { return nullptr; }

short CEngine::CreateFindBuffers() {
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

short CEngine::IsWordInFindBuffer(const char*) { return 0; }
