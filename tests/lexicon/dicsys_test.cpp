/*
 * Exercises the dictionary system: creating it with or without shared buffers, loading compiled
 * dictionaries into queues by kind and priority, reusing or reopening a file that is already
 * loaded, and unloading by name. The search tests use two small finder dictionaries with
 * overlapping keys. They check how each queue's memory of the last hit steers dic_find,
 * dic_find_rest, dic_get_next and dic_find_aside. That memory is a hit row holding the answering
 * handle and its successor. Other tests check that handles sharing the system's chunk buffer each
 * keep their own read position. The last test checks that queues are cleared when a file changes
 * or vanishes, or when the direction differs.
 */
#include "lexicon/dicsys.h"

#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dic_testutil.h"

using namespace dictest;

namespace {

// Sets a file's modification time, as an editor saving it would change it.
void Touch(const std::string& path, long seconds) {
  // utimes takes the access time first and the modification time second; both are set to one fixed
  // instant long before the test writes the file, so the stored time no longer matches.
  struct timeval tv[2] = {{seconds, 0}, {seconds, 0}};
  // An ASSERT inside a void helper only returns from the helper; the calling test goes on after
  // the failure is recorded.
  ASSERT_EQ(utimes(path.c_str(), tv), 0);
}

// Collects a queue's handles in walk order until the first null. With second false it steps with
// dic_que_next; with second true it steps with dic_que_next_back, which the tests use on queue 0,
// the queue that lists every loaded handle.
std::vector<DicHandler*> QueueOf(DictionarySystem* sys, short q, bool second = false) {
  std::vector<DicHandler*> v;
  for (DicHandler* d = dic_que_first(sys, q); d; d = second ? dic_que_next_back(sys) : dic_que_next(sys))
    v.push_back(d);
  return v;
}

// The two dictionaries share the keys abc and abf, and each has a key the other lacks (abd in one,
// abe in two), so the text after '*' tells which dictionary answered.
struct TwoFinderDictionaries {
  TempDir dir;
  std::string one = Compile(dir, "one.dic", "abc*one\nabd*one\nabf*one\n", Options("ENRU"));
  std::string two = Compile(dir, "two.dic", "abc*two\nabe*two\nabf*two\n", Options("ENRU"));
  // Members initialise in declaration order, so both files are compiled before the system exists;
  // the destructor body destroys the system before the TempDir member removes the files.
  DictionarySystem* sys = CreateDictionarySystem(1, "ENRU");
  DicHandler* first = nullptr;
  DicHandler* second = nullptr;

  TwoFinderDictionaries() {
    // Loaded in the order 2, 1: searched in the order 1, 2.
    second = dic_load(sys, 2, two.c_str(), 0);
    // Priority 1 is loaded last yet heads the queue, because a queue is ordered by the priority
    // given to dic_load, not by load order.
    first = dic_load(sys, 1, one.c_str(), 0);
  }
  ~TwoFinderDictionaries() { DestroyDictionarySystem(sys); }
  // Queue 1 is where dictionaries compiled with the default options land, so every search in the
  // fixture goes through it.
  QueHead* finder() { return &sys->ques[1]; }
};

}  // namespace

// Mode 1 sets up the shared buffers: a chunk buffer with 16 readable bytes past kDicChunkSize, and
// gbuf and ebuf, each zero at its last byte; all six queues start empty.
TEST(DicSys, CreateAndDestroy) {
  DictionarySystem* sys = CreateDictionarySystem(1, "DEEN");
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->mode, 1);
  EXPECT_EQ(sys->sharedBuffers, 1);
  EXPECT_STREQ(sys->direction, "DEEN");
  ASSERT_NE(sys->chunkBuffer, nullptr);
  ASSERT_NE(vq_dic_get_gbuf(sys), nullptr);
  ASSERT_NE(vq_dic_get_ebuf(sys), nullptr);
  EXPECT_EQ(vq_dic_get_gbuf(sys), sys->gbuf);
  EXPECT_EQ(vq_dic_get_ebuf(sys), sys->ebuf);
  EXPECT_EQ(sys->gbuf[kDicSysBufferSize - 1], 0);
  EXPECT_EQ(sys->ebuf[kDicSysBufferSize - 1], 0);
  EXPECT_EQ(sys->chunkBuffer[kDicChunkSize + 15], 0);
  for (int q = 0; q < 6; ++q) EXPECT_EQ(sys->ques[q].head, nullptr);
  EXPECT_EQ(dic_que_first(sys, 0), nullptr);
  EXPECT_EQ(zr_dict_clr_dic_que(sys, "DEEN"), 1);  // nothing loaded
  DestroyDictionarySystem(sys);

  // Mode 0 allocates no shared buffers, and a direction longer than four characters keeps only its
  // first four ("ENRUXX" becomes "ENRU").
  sys = CreateDictionarySystem(0, "ENRUXX");
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(sys->sharedBuffers, 0);
  EXPECT_STREQ(sys->direction, "ENRU");
  EXPECT_EQ(sys->chunkBuffer, nullptr);
  EXPECT_EQ(vq_dic_get_gbuf(sys), nullptr);
  DestroyDictionarySystem(sys);
  // DestroyDictionarySystem accepts a null system.
  DestroyDictionarySystem(nullptr);
}

// Loads in the priority order 4, 3, 2, 1: two default-kind dictionaries, one of kind 'G' with
// direction "RUEN", and one of kind 'G' with direction "ENEN". The last is loaded with load type
// 1, which keeps its text in memory.
TEST(DicSys, LoadQueuesByKindAndPriority) {
  TempDir dir;
  DicCompileOptions finder = Options("ENRU");
  DicCompileOptions russian = Options("RUEN");
  russian.kind = 'G';
  DicCompileOptions forms = Options("ENEN");
  forms.kind = 'G';
  std::string c1 = Compile(dir, "c1.dic", "abc*1\n", finder);
  std::string c2 = Compile(dir, "c2.dic", "abc*2\n", finder);
  std::string ru = Compile(dir, "ru.dic", "\xA0\xA1*3\n", russian);
  std::string en = Compile(dir, "forms.dig", "abc*4\n", forms);

  DictionarySystem* sys = CreateDictionarySystem(1, "ENRU");
  DicHandler* hEn = dic_load(sys, 4, en.c_str(), 1);
  DicHandler* hC2 = dic_load(sys, 3, c2.c_str(), 0);
  DicHandler* hRu = dic_load(sys, 2, ru.c_str(), 0);
  DicHandler* hC1 = dic_load(sys, 1, c1.c_str(), 0);
  ASSERT_TRUE(hEn && hC2 && hRu && hC1);
  // A missing file yields no handle and sets the error number to DIC_ERR_IO; nothing is queued
  // under priority 5.
  EXPECT_EQ(dic_load(sys, 5, dir.File("missing.dic").c_str(), 0), nullptr);
  EXPECT_EQ(zr_dict_dic_errno(), DIC_ERR_IO);

  EXPECT_EQ(QueueOf(sys, 1), (std::vector<DicHandler*>{hC1, hC2}));
  EXPECT_EQ(QueueOf(sys, 2), std::vector<DicHandler*>{hRu});
  EXPECT_EQ(QueueOf(sys, 3), std::vector<DicHandler*>{hEn});
  // Queue 0 lists all four handles, by priority 1, 2, 3, 4, whatever their kind.
  EXPECT_EQ(QueueOf(sys, 0, true), (std::vector<DicHandler*>{hC1, hRu, hC2, hEn}));
  // Queues 4 and 5 stay empty, and the indexes -1 and 6, outside the six queues, also give null.
  for (short q : {4, 5, -1, 6}) EXPECT_EQ(dic_que_first(sys, q), nullptr) << q;
  EXPECT_EQ(dic_que_next(sys), nullptr);  // none stays none
  // Both id and prio take the number passed to dic_load.
  EXPECT_EQ(hC2->id, 3);
  EXPECT_EQ(hC2->prio, 3);
  // On-disk dictionaries share the system's chunk buffer; in-memory ones keep their text.
  ASSERT_STREQ(dic_find(sys, &sys->ques[1], "abc", 0), "abc*1");
  EXPECT_EQ(hC1->buffer, sys->chunkBuffer);
  EXPECT_EQ(hC1->ownsBuffer, 0);
  EXPECT_EQ(hEn->inMemory, 1);
  EXPECT_NE(hEn->buffer, sys->chunkBuffer);

  // Each queue has its own remembered hit.
  EXPECT_STREQ(dic_find(sys, &sys->ques[3], "abc", 0), "abc*4");
  // The hit rows do not follow queue numbers: queue 1 uses row 0, queue 3 row 1, and queue 2 row
  // 2.
  EXPECT_EQ(sys->hit[1][0], hEn);
  EXPECT_STREQ(dic_find(sys, &sys->ques[2], "\xA0\xA1", 0), "\xA0\xA1*3");
  EXPECT_EQ(sys->hit[2][0], hRu);
  // The queue-1 search made earlier is still remembered, with hC2 as the successor of hC1,
  // although later searches ran in other queues.
  EXPECT_EQ(sys->hit[0][0], hC1);
  EXPECT_EQ(sys->hit[0][1], hC2);
  DestroyDictionarySystem(sys);
}

// A repeated dic_load of a loaded path either returns the existing handle, which keeps its did
// mark and priority, or reopens with a new handle at priority 5. In both cases only one handle
// stays in queues 0 and 1.
TEST(DicSys, ReuseOrReopen) {
  TempDir dir;
  std::string path = Compile(dir, "base.dic", "abc*1\n", Options("ENRU"));
  DictionarySystem* sys = CreateDictionarySystem(1, "ENRU");
  // Load type 6 gives the handle mode 1, which is why the step with load 1 counts as the same
  // mode.
  DicHandler* h = dic_load(sys, 1, path.c_str(), 6);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->mode, 1);
  // A reopened handle is a new object, so it lacks this mark; that tells the two outcomes apart.
  h->did = 77;  // marks this handle
  unsigned char prio = 1;

  struct Step {
    short load;
    bool touch;
    bool reused;
  } steps[] = {
      {6, false, true},  // automatic and unchanged
      {1, false, true},  // the same mode
      {2, false, false}, // another mode: reopened
      {2, false, true},
      {0, false, false}, // load type 0 always reopens
      {6, true, false},  // the file changed
  };
  for (const Step& s : steps) {
    if (s.touch) Touch(path, 1000000000);
    DicHandler* again = dic_load(sys, 5, path.c_str(), s.load);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->did == 77, s.reused) << "load " << s.load;
    // Trace: the steps with load 6 and load 1 reuse and keep priority 1; load 2 reopens with
    // priority 5; the second load 2 reuses and keeps 5.
    EXPECT_EQ(again->prio, s.reused ? prio : 5);  // a reused handle keeps its place
    prio = again->prio;
    // Marks the current handle again, so the next step compares against it and not against a
    // handle already replaced.
    again->did = 77;
    EXPECT_EQ(QueueOf(sys, 0, true).size(), 1u);
    EXPECT_EQ(QueueOf(sys, 1).size(), 1u);
  }
  // The name is compared without the directory and without regard to case.
  EXPECT_EQ(dic_unload(sys, "some\\where/Base.Dic", 0), nullptr);
  EXPECT_EQ(QueueOf(sys, 0, true).size(), 0u);
  EXPECT_EQ(QueueOf(sys, 1).size(), 0u);
  EXPECT_EQ(dic_unload(sys, path.c_str(), 6), nullptr);  // nothing loaded
  DestroyDictionarySystem(sys);
}

// Trace: "abc" walks from the head, so "one" answers and "two" becomes its successor. "abe" is
// only in "two", which becomes the hit with no successor. "abc" then asks "two" first. "abd"
// misses there and moves the hit back to "one", which then answers "abf".
TEST(DicSys, SearchPrefersTheLastHit) {
  TwoFinderDictionaries t;
  ASSERT_TRUE(t.first && t.second);
  DictionarySystem* sys = t.sys;
  EXPECT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*one");
  EXPECT_EQ(sys->hit[0][0], t.first);
  EXPECT_EQ(sys->hit[0][1], t.second);
  EXPECT_STREQ(dic_find(sys, t.finder(), "abe", 0), "abe*two");
  EXPECT_EQ(sys->hit[0][0], t.second);
  EXPECT_EQ(sys->hit[0][1], nullptr);
  EXPECT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*two");  // the last hit answers first
  EXPECT_STREQ(dic_find(sys, t.finder(), "abd", 0), "abd*one");
  EXPECT_STREQ(dic_find(sys, t.finder(), "abf", 0), "abf*one");
  EXPECT_EQ(dic_find(sys, t.finder(), "abz", 0), nullptr);  // a miss forgets
  EXPECT_EQ(sys->hit[0][0], nullptr);
  EXPECT_EQ(sys->hit[0][1], nullptr);
  EXPECT_STREQ(dic_find(sys, t.finder(), "abf", 0), "abf*one");  // from the head again
}

// dic_find_rest searches from the remembered dictionary onward and needs a remembered hit.
// dic_get_next moves the hit to its successor and returns it; at the end it returns null and
// leaves the hit in place. A miss in dic_find_rest clears the hit.
TEST(DicSys, ContinuesInTheFollowingDictionaries) {
  TwoFinderDictionaries t;
  DictionarySystem* sys = t.sys;
  EXPECT_EQ(dic_find_rest(sys, t.finder(), "abc", 0), nullptr);  // nothing remembered
  EXPECT_EQ(dic_get_next(sys, t.finder()), nullptr);
  ASSERT_STREQ(dic_find(sys, t.finder(), "abf", 0), "abf*one");
  EXPECT_STREQ(dic_find_rest(sys, t.finder(), "abf", 0), "abf*one");  // it included
  EXPECT_EQ(dic_get_next(sys, t.finder()), t.second);
  EXPECT_EQ(sys->hit[0][0], t.second);
  EXPECT_STREQ(dic_find_rest(sys, t.finder(), "abf", 0), "abf*two");
  EXPECT_EQ(dic_get_next(sys, t.finder()), nullptr);  // no successor
  EXPECT_EQ(sys->hit[0][0], t.second);
  EXPECT_EQ(dic_find_rest(sys, t.finder(), "abd", 0), nullptr);
  EXPECT_EQ(sys->hit[0][0], nullptr);
}

// A look-up aside finds as dic_find does and leaves the memory of the last
// hit where the walk left it, a found key and a missed one alike.
TEST(DicSys, LookupAsideKeepsTheLastHit) {
  // "abz" is a miss, yet the hit row is not cleared, unlike a miss in dic_find; dic_find_aside
  // with a null system returns null.
  TwoFinderDictionaries t;
  DictionarySystem* sys = t.sys;
  ASSERT_STREQ(dic_find(sys, t.finder(), "abe", 0), "abe*two");
  EXPECT_STREQ(dic_find_aside(sys, "abd"), "abd*one");
  EXPECT_EQ(sys->hit[0][0], t.second);
  EXPECT_EQ(dic_find_aside(sys, "abz"), nullptr);
  EXPECT_EQ(sys->hit[0][0], t.second);
  EXPECT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*two");  // the walk's last hit answers first
  EXPECT_EQ(dic_find_aside(nullptr, "abc"), nullptr);

  // The '*' after the key where the line is the key's own entry.
  const char* line = "flats*n[B]flats\\flat\\";
  // dic_entry_star returns a pointer to the '*' only when the line starts with exactly the key's
  // characters followed by '*'.
  EXPECT_EQ(dic_entry_star(line, "flats", 5), line + 5);
  // "flat" matches the start, but the next character is 's', not '*'.
  EXPECT_EQ(dic_entry_star(line, "flat", 4), nullptr);
  EXPECT_EQ(dic_entry_star(line, "flatsy", 6), nullptr);
  EXPECT_EQ(dic_entry_star(nullptr, "flats", 5), nullptr);
}

// Unloading the dictionary that holds the last hit clears the hit and the queue cursor. Unloading
// only the successor keeps the hit but drops the successor.
TEST(DicSys, UnloadedDictionaryIsForgotten) {
  {
    TwoFinderDictionaries t;
    DictionarySystem* sys = t.sys;
    ASSERT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*one");
    ASSERT_EQ(dic_que_first(sys, 1), t.first);
    EXPECT_EQ(dic_unload(sys, t.one.c_str(), 0), nullptr);
    EXPECT_EQ(sys->hit[0][0], nullptr);
    EXPECT_EQ(sys->cursor, nullptr);
    // With the cursor cleared, dic_que_next returns null instead of stepping from the removed
    // handle.
    EXPECT_EQ(dic_que_next(sys), nullptr);
    EXPECT_EQ(QueueOf(sys, 1), std::vector<DicHandler*>{t.second});
    EXPECT_EQ(QueueOf(sys, 0, true), std::vector<DicHandler*>{t.second});
    EXPECT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*two");
    EXPECT_EQ(dic_find(sys, t.finder(), "abd", 0), nullptr);
    // The queue stays usable.
    ASSERT_NE(dic_load(sys, 1, t.one.c_str(), 0), nullptr);
    EXPECT_EQ(QueueOf(sys, 0, true).size(), 2u);
    EXPECT_STREQ(dic_find(sys, t.finder(), "abd", 0), "abd*one");
  }
  {
    // The successor of the last hit.
    TwoFinderDictionaries t;
    DictionarySystem* sys = t.sys;
    ASSERT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*one");
    ASSERT_EQ(sys->hit[0][1], t.second);
    EXPECT_EQ(dic_unload(sys, t.two.c_str(), 0), nullptr);
    EXPECT_EQ(sys->hit[0][0], t.first);
    EXPECT_EQ(sys->hit[0][1], nullptr);
    EXPECT_EQ(dic_get_next(sys, t.finder()), nullptr);
    EXPECT_EQ(QueueOf(sys, 0, true), std::vector<DicHandler*>{t.first});
  }
}

// Each line is 300 characters, so each article takes several chunk reads. The reads interleave,
// two lines from ha for each line from hb, through one shared buffer. So each dicnext must
// continue from its own handle's position, whatever the other handle left in the buffer.
TEST(DicSys, SharedBufferKeepsEachHandlesPlace) {
  TempDir dir;
  // Two articles of several pieces each.
  auto article = [](const char* word, int lines) {
    std::string text;
    std::vector<std::string> want;
    for (int i = 0; i < lines; ++i) {
      // For example "abc 100*" is padded with 'a' to 300 characters; the numbers 100 to 119 keep
      // every key the same length and in order.
      std::string line = std::string(word) + " " + std::to_string(100 + i) + "*";
      line.resize(300, word[0]);
      want.push_back(line);
      text += line + "\n";
    }
    return std::pair{text, want};
  };
  auto [textA, wantA] = article("abc", 20);
  auto [textB, wantB] = article("xyz", 20);
  std::string a = Compile(dir, "a.dic", textA, Options("ENRU"));
  std::string b = Compile(dir, "b.dic", textB, Options("ENRU"));
  DictionarySystem* sys = CreateDictionarySystem(1, "ENRU");
  DicHandler* ha = dic_load(sys, 1, a.c_str(), 0);
  DicHandler* hb = dic_load(sys, 2, b.c_str(), 0);
  ASSERT_TRUE(ha && hb);

  // Each line is copied before the other handle reads.
  std::vector<std::string> gotA, gotB;
  auto take = [](char* line, std::vector<std::string>& into) {
    if (line) into.emplace_back(line);
    return line != nullptr;
  };
  bool moreA = take(dicfind(ha, "abc", 1), gotA);
  bool moreB = take(dicfind(hb, "xyz", 1), gotB);
  ASSERT_EQ(ha->buffer, hb->buffer);
  while (moreA || moreB) {
    for (int i = 0; i < 2 && moreA; ++i) moreA = take(dicnext(ha), gotA);
    if (moreB) moreB = take(dicnext(hb), gotB);
  }
  EXPECT_EQ(gotA, wantA);
  EXPECT_EQ(gotB, wantB);
  // A search in between.
  ASSERT_NE(dicfind(ha, "abc 105", 0), nullptr);
  ASSERT_NE(dicfind(hb, "xyz 110", 0), nullptr);
  // The exact key "abc 105" is the sixth line, index 5, so the next line read is index 6.
  EXPECT_EQ(std::string(dicnext(ha)), wantA[6]);
  EXPECT_EQ(std::string(dicnext(hb)), wantB[11]);
  // A closed handle leaves no trace in the shared buffer's note.
  EXPECT_EQ(sys->bufferUser, hb);
  dic_unload(sys, b.c_str(), 0);
  EXPECT_EQ(sys->bufferUser, nullptr);
  EXPECT_EQ(std::string(dicnext(ha)), wantA[7]);
  DestroyDictionarySystem(sys);
}

// Without shared buffers the handle owns its buffer and records no buffer user; dicopensys with a
// null system returns null.
TEST(DicSys, SystemWithoutBuffers) {
  TwoFinderDictionaries base;
  DictionarySystem* sys = CreateDictionarySystem(0, "ENRU");
  DicHandler* h = dic_load(sys, 1, base.one.c_str(), 0);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(dic_find(sys, &sys->ques[1], "abd", 0), "abd*one");
  EXPECT_EQ(h->ownsBuffer, 1);
  EXPECT_EQ(h->bufferUser, nullptr);
  EXPECT_EQ(dicopensys(nullptr, base.one.c_str(), 0), nullptr);
  DestroyDictionarySystem(sys);
}

// In this fixture queue 1 holds both dictionaries, queue 2 holds none and queue 0 holds all. So
// after "two" is touched the dirty checks give 1 for queues 1 and 0 and 0 for queue 2. The
// direction match ignores case: "enru" keeps the unchanged queues.
TEST(DicSys, DirtyQueuesAndConditionalClearing) {
  TwoFinderDictionaries t;
  DictionarySystem* sys = t.sys;
  EXPECT_EQ(is_dic_que_dirty(sys), 0);
  EXPECT_EQ(is_dic_que1_dirty(sys, 0), 0);
  EXPECT_EQ(zr_dict_clr_dic_que(sys, "enru"), 0);  // same direction, unchanged: kept
  EXPECT_EQ(QueueOf(sys, 0, true).size(), 2u);

  Touch(t.two, 1000000000);
  EXPECT_EQ(is_dic_que1_dirty(sys, 1), 1);
  EXPECT_EQ(is_dic_que1_dirty(sys, 2), 0);
  EXPECT_EQ(is_dic_que1_dirty(sys, 0), 1);
  EXPECT_EQ(is_dic_que_dirty(sys), 1);
  EXPECT_EQ(zr_dict_clr_dic_que(sys, "ENRU"), 1);  // changed: closed
  EXPECT_EQ(sys->ques[0].head, nullptr);
  EXPECT_EQ(sys->ques[1].head, nullptr);

  ASSERT_NE(dic_load(sys, 1, t.one.c_str(), 0), nullptr);
  EXPECT_EQ(zr_dict_clr_dic_que(sys, "DEEN"), 1);  // another direction
  EXPECT_EQ(sys->ques[0].head, nullptr);

  ASSERT_NE(dic_load(sys, 1, t.one.c_str(), 0), nullptr);
  // The file is removed while its handle is open: the queue counts as dirty, yet the handle still
  // reads until clr_dic_que closes every queue without checking anything.
  ASSERT_EQ(unlink(t.one.c_str()), 0);
  EXPECT_EQ(is_dic_que_dirty(sys), 1);  // vanished
  ASSERT_STREQ(dic_find(sys, t.finder(), "abc", 0), "abc*one");  // the open file still reads
  clr_dic_que(sys);
  EXPECT_EQ(sys->ques[0].head, nullptr);
  EXPECT_EQ(sys->hit[0][0], nullptr);
  EXPECT_EQ(dic_find(sys, t.finder(), "abc", 0), nullptr);
}
