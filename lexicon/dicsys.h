// The dictionary system: every open dictionary of the application in
// priority-ordered queues by kind, one chunk buffer shared by the on-disk
// dictionaries, two work buffers lent to the engine, and the search of a
// queue that asks the dictionary of the last hit first.
#ifndef CONCEPT_LEXICON_DICSYS_H_
#define CONCEPT_LEXICON_DICSYS_H_

#include <cstdint>

#include "foundation/queue.h"
#include "lexicon/dicfile.h"

inline constexpr int kDicSysBufferSize = 3073;  // gbuf and ebuf

// Zero-filled at creation.
struct DictionarySystem {
  unsigned char mode;           // the creation argument
  unsigned char sharedBuffers;  // non-zero: the buffers exist, on-disk dictionaries share chunkBuffer
  char direction[5];            // translation direction given at creation
  char* gbuf;                   // 3073 bytes, lent to the engine
  char* ebuf;                   // 3073 bytes
  char* chunkBuffer;            // 2048 + 16 bytes
  // Per queue group: the dictionary of the last hit and its successor in the
  // queue.  hit[0]: queue 1 (kind 'C') and every queue not named here;
  // hit[1]: queue 3 (other kinds); hit[2]: queue 2 (Russian).
  DicHandler* hit[3][2];
  DicHandler* cursor;           // iteration cursor
  short cursorQueue;
  // 0: every dictionary, linked through next2; 1: kind 'C'; 2: direction
  // beginning with 'R'; 3: all others; 4 and 5: never filled.
  QueHead ques[6];
  DicHandler* bufferUser;       // the handle whose piece chunkBuffer holds
  // Counts the changes of the queues (a dictionary loaded, unloaded or
  // closed): what was read from the dictionaries before holds while it stays.
  std::uint32_t generation;
};

// A new system (null when memory runs out); mode 0 allocates no buffers.
DictionarySystem* CreateDictionarySystem(short mode, const char* direction);
// Closes every dictionary and frees the buffers and the system.
void DestroyDictionarySystem(DictionarySystem* sys);
// Closes every dictionary of queue 0 and empties queues 0 to 3.
void clr_dic_que(DictionarySystem* sys);

// Opens a dictionary (load types as for dicopen) with a priority from 1 up
// and queues it by kind; a loaded dictionary of the same file name is reused
// or reopened by the rules of dic_unload.  Null with the error number set.
DicHandler* dic_load(DictionarySystem* sys, unsigned char prio, const char* path, short loadType);
// The loaded dictionary of the same file name (the part after the last '/'
// or '\\', without regard to case) when it may be reused: loadType is not 0
// and equals its mode or is 6, and the file is unchanged.  Otherwise closes
// it (when loaded) and returns null.
DicHandler* dic_unload(DictionarySystem* sys, const char* path, short loadType);

// Searches a queue (one of sys->ques) for a key: the dictionary of the
// queue group's last hit first, then the queue in order.  The found line, or
// null.
char* dic_find(DictionarySystem* sys, QueHead* queue, const char* key, short mode);
// The same from the remembered dictionary of the queue's group on (it included).
char* dic_find_rest(DictionarySystem* sys, QueHead* queue, const char* key, short mode);
// A look-up aside from the walk of a sentence: dic_find in the main
// dictionaries' queue (ques[1]) that leaves the groups' memory of their last
// hit as it was, so that the walk goes on where it stood.
char* dic_find_aside(DictionarySystem* sys, const char* key);
// The '*' that ends the key where line is the key's own entry ("key*..."),
// else null.
const char* dic_entry_star(const char* line, const char* key, std::size_t keyLen);
// Moves the remembered dictionary of the queue's group to its successor and
// returns it; null when there is none.
DicHandler* dic_get_next(DictionarySystem* sys, QueHead* queue);

// Iteration over queue 0 to 3 (any other number iterates nothing).
DicHandler* dic_que_first(DictionarySystem* sys, short queue);
DicHandler* dic_que_next(DictionarySystem* sys);       // through next
DicHandler* dic_que_next_back(DictionarySystem* sys);  // through next2 (queue 0)

// 1 when a dictionary file of the queue has vanished or changed since it
// was opened.
short is_dic_que1_dirty(DictionarySystem* sys, short queue);
short is_dic_que_dirty(DictionarySystem* sys);  // queues 1, 2, 3
// Closes all dictionaries unless those loaded serve `direction` and are
// unchanged.  1 when they were closed (or none was open), 0 when kept.
short zr_dict_clr_dic_que(DictionarySystem* sys, const char* direction);

char* vq_dic_get_gbuf(DictionarySystem* sys);
char* vq_dic_get_ebuf(DictionarySystem* sys);

#endif  // CONCEPT_LEXICON_DICSYS_H_
