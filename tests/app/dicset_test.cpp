// The application's dictionary set: the dictionary lists, loading and
// numbering of dictionaries, lists filled from the system, and the words
// list test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/engine.h"
#include "app/messages.h"
#include "engine_fixture.h"
#include "foundation/findbuffer.h"
#include "lexicon/diccompile.h"
#include "lexicon/dicsys.h"
#include "platform/strings.h"

namespace {

using testing_app::TempDir;

// Lists the dictionaries of one queue in walk order: queue 0 is walked with dic_que_next_back,
// every other queue with dic_que_next.
std::vector<std::string> Names(DictionarySystem* sys, short queue) {
  std::vector<std::string> names;
  for (DicHandler* h = dic_que_first(sys, queue); h != nullptr;
       h = queue == 0 ? dic_que_next_back(sys) : dic_que_next(sys)) {
    const char* name = h->fileName;
    // fileName may carry the temporary directory; keeping only what follows the last '/' makes the
    // expectations independent of it, and a name without a slash is kept whole.
    const char* slash = std::strrchr(name, '/');
    names.push_back(slash != nullptr ? slash + 1 : name);
  }
  return names;
}

// An engine in the console program's mode with its dictionary directory in
// a temporary directory, and the dictionary system open.
class DicSet : public ::testing::Test {
 protected:
  DicSet() : engine(0, nullptr) {
    engine.SetDefaults();
    engine.block.mode = 2;
    // dicDir ends in '/' because the expectations compare stored paths with dicDir + name, e.g.
    // dicDir + "basedeen.dic".
    dicDir = dir.path() + "/";
    std::strcpy(engine.block.dicDir, dicDir.c_str());
  }
  // Closing frees the lists and the dictionary system that Open made, as the first test checks, so
  // no test sees another's dictionaries.
  ~DicSet() override { engine.CloseDictionaries(); }

  // A one-entry dictionary of the kind and direction in the directory.
  void Make(const std::string& path, char kind = 'C', const char* direction = "DEEN",
            const char* key = "house") {
    // Makes a one-entry dictionary whose entry is key*N followed by key, e.g. "house*Nhouse\n" for
    // the default key.
    DicCompileOptions options;
    options.kind = kind;
    options.direction = direction;
    std::string message;
    const std::string entry = std::string(key) + "*N" + key + "\n";
    ASSERT_EQ(DicCompileText(entry, path.c_str(), options, &message), 0) << message;
  }

  void Open() { ASSERT_EQ(engine.OpenDictionaries(1), 1); }

  // Sets entry i of the main list by hand.
  void SetEntry(int i, const std::string& path, unsigned char type = 0) {
    // The old path is freed before a StrDup copy is stored, so each entry holds its own copy of
    // its path.
    DicListEntry& e = DicLists[0][i];
    std::free(e.path);
    e.path = plat::StrDup(path.c_str());
    e.type = type;
  }

  // Members are destroyed in reverse order, so the engine goes before the temporary directory that
  // holds its dictionaries.
  TempDir dir;
  std::string dicDir;
  CEngine engine;
};

TEST_F(DicSet, OpeningAllocatesTheListsAndClosingFreesThem) {
  Open();
  for (DicListEntry* list : DicLists) EXPECT_NE(list, nullptr);
  EXPECT_EQ(CurrentDicList, DicLists[0]);
  // The fixture also checks that Open makes two separate buffers, one from GetDicGbuf and one from
  // GetDicEbuf.
  EXPECT_NE(engine.GetDicGbuf(), nullptr);
  EXPECT_NE(engine.GetDicEbuf(), nullptr);
  EXPECT_NE(engine.GetDicGbuf(), engine.GetDicEbuf());
  engine.CloseDictionaries();
  EXPECT_EQ(engine.dicsys, nullptr);
  for (DicListEntry* list : DicLists) EXPECT_EQ(list, nullptr);
  EXPECT_EQ(CurrentDicList, nullptr);

  // Outside the console program's mode there are no lists.
  engine.block.mode = 1;
  Open();
  EXPECT_EQ(DicLists[0], nullptr);
}

TEST_F(DicSet, DefaultListLoadsBothDictionariesInOrder) {
  Make(dicDir + "basedeen.dic");
  Make(dicDir + "baseen.dig", 'E', "ENDE");
  Open();
  // Set to 3 so that the 0 checked below shows that LoadDefaultDictionaries resets it.
  engine.labelListCount = 3;
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine.LoadDefaultDictionaries(nullptr), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  DicListEntry* main = DicLists[0];
  EXPECT_EQ(std::string(main[0].path), dicDir + "basedeen.dic");
  EXPECT_EQ(main[0].type, 0);
  EXPECT_EQ(std::string(main[1].path), dicDir + "baseen.dig");
  EXPECT_EQ(main[1].type, 1);
  EXPECT_EQ(main[2].path, nullptr);
  EXPECT_EQ(engine.labelListCount, 0);

  // The main dictionary goes to queue 1 with prio 1 and mode 0, and the forms dictionary goes to
  // queue 3 with prio 2 and mode 1, matching the entry types 0 and 1 of the list.
  DicHandler* base = dic_que_first(engine.dicsys, 1);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(Names(engine.dicsys, 1), std::vector<std::string>{"basedeen.dic"});
  EXPECT_EQ(base->prio, 1);
  EXPECT_EQ(base->mode, 0);
  DicHandler* forms = dic_que_first(engine.dicsys, 3);
  ASSERT_NE(forms, nullptr);
  EXPECT_EQ(Names(engine.dicsys, 3), std::vector<std::string>{"baseen.dig"});
  EXPECT_EQ(forms->prio, 2);
  EXPECT_EQ(forms->mode, 1);
}

TEST_F(DicSet, MissingDictionaryIsReportedAndTheOthersLoad) {
  Make(dicDir + "basedeen.dic");
  for (short language : {0, 1}) {
    engine.CloseDictionaries();
    Open();
    engine.block.msgLanguage = language;
    const std::string missing = dicDir + "baseen.dig";
    const char* format = MessageText(kMsgDicNotLoaded, language);
    // The size is an upper bound: the whole format, its conversion included, plus the path plus
    // the terminating zero.
    std::vector<char> message(std::strlen(format) + missing.size() + 1);
    std::snprintf(message.data(), message.size(), format, missing.c_str());

    testing::internal::CaptureStderr();
    engine.LoadDefaultDictionaries(nullptr);
    // The message is written to standard error between two line ends, in the language chosen by
    // msgLanguage, and the dictionary that exists still loads.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\n" + std::string(message.data()) + "\n");
    EXPECT_EQ(Names(engine.dicsys, 0), std::vector<std::string>{"basedeen.dic"});
  }
  EXPECT_STRNE(MessageText(kMsgDicNotLoaded, 0), MessageText(kMsgDicNotLoaded, 1));

  // Without reporting the failure is silent and the result 0.
  engine.dicListSet = 1;
  // After the two calls below, both dicListSet and userDicCount are found reset to 0.
  engine.userDicCount = 2;
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine.LoadDicList(nullptr, 0), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine.LoadDicList(nullptr, 1), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(engine.dicListSet, 0);
  EXPECT_EQ(engine.userDicCount, 0);
}

TEST_F(DicSet, NameWithSeparatorIsLoadedAsItStands) {
  TempDir other;
  // A subdirectory is made through the shell because TempDir only makes files.
  ASSERT_EQ(std::system(("mkdir '" + other.File("sub") + "'").c_str()), 0);
  Make(other.File("sub/x.dic"));
  Make(dicDir + "y.dic", 'C', "DEEN", "tree");
  Open();
  // The dictionary is found through a backslashed path although the file was written with '/', yet
  // fileName keeps the backslashes; a bare name such as "y.dic" is prefixed with dicDir.
  const std::string backslashed = other.path() + "\\sub\\x.dic";
  SetEntry(0, backslashed);
  SetEntry(1, "y.dic");
  testing::internal::CaptureStderr();
  EXPECT_EQ(engine.LoadDicList(DicLists[0], 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  DicHandler* first = dic_que_first(engine.dicsys, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::string(first->fileName), backslashed);
  DicHandler* second = dic_que_next(engine.dicsys);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::string(second->fileName), dicDir + "y.dic");
}

TEST_F(DicSet, OnlyTheFirstTenEntriesOfAListLoad) {
  Open();
  // Eleven entries are filled, so the list holds at least index 10, but loading stops after
  // d9.dic.
  for (int i = 0; i < 11; ++i) {
    const std::string name = "d" + std::to_string(i) + ".dic";
    Make(dicDir + name);
    SetEntry(i, name);
  }
  EXPECT_EQ(engine.LoadDicList(DicLists[0], 1), 0);
  const std::vector<std::string> loaded = Names(engine.dicsys, 0);
  ASSERT_EQ(loaded.size(), 10u);
  EXPECT_EQ(loaded.front(), "d0.dic");
  EXPECT_EQ(loaded.back(), "d9.dic");
  int prio = 1;
  // Prios follow list order from 1 to 10 without gaps.
  for (DicHandler* h = dic_que_first(engine.dicsys, 1); h != nullptr; h = dic_que_next(engine.dicsys)) {
    EXPECT_EQ(h->prio, prio++);
  }
}

TEST_F(DicSet, NumberingAndListsFromTheSystem) {
  Make(dicDir + "c1.dic");
  Make(dicDir + "c2.dic");
  Make(dicDir + "r.dic", 'R', "RUEN", "\xA4\xAE\xAC");
  Make(dicDir + "o.dic", 'E', "ENDE");
  Open();
  // The numbers 5, 1, 7 and 2 passed here do not survive: NumberDictionaries gives queue 1 ids and
  // prios 1 and 2, queue 2 gets 3 and queue 3 gets 4, counting on across the queues.
  ASSERT_NE(dic_load(engine.dicsys, 5, (dicDir + "c1.dic").c_str(), 0), nullptr);
  ASSERT_NE(dic_load(engine.dicsys, 1, (dicDir + "o.dic").c_str(), 1), nullptr);
  ASSERT_NE(dic_load(engine.dicsys, 7, (dicDir + "c2.dic").c_str(), 0), nullptr);
  ASSERT_NE(dic_load(engine.dicsys, 2, (dicDir + "r.dic").c_str(), 0), nullptr);
  engine.NumberDictionaries();
  struct Expect {
    short queue;
    std::vector<short> numbers;
  };
  for (const Expect& e : {Expect{1, {1, 2}}, Expect{2, {3}}, Expect{3, {4}}}) {
    std::vector<short> ids, prios;
    for (DicHandler* h = dic_que_first(engine.dicsys, e.queue); h != nullptr; h = dic_que_next(engine.dicsys)) {
      ids.push_back(h->id);
      prios.push_back(h->prio);
    }
    EXPECT_EQ(ids, e.numbers) << e.queue;
    EXPECT_EQ(prios, e.numbers) << e.queue;
  }

  // The current list: the finder's queue, then the Russian queue for a
  // direction from E, D, P or F, else the queue of the other kinds.
  struct Case {
    const char* direction;
    short noTranslate;
    std::vector<std::string> names;
  };
  // noTranslate 'S' leaves the current list empty, while 'X' leaves it as without a flag.
  const Case cases[] = {
      {"DEEN", 0, {"c1.dic", "c2.dic", "r.dic"}},
      {"FREN", 'X', {"c1.dic", "c2.dic", "r.dic"}},
      {"RUEN", 0, {"c1.dic", "c2.dic", "o.dic"}},
      {"DEEN", 'S', {}},
  };
  for (const Case& c : cases) {
    DicListEntry* list = DicLists[4];
    // The scratch list is emptied before each fill, so entries left from the previous case cannot
    // show; the names are read up to the first null path.
    for (int i = 0; i < kDicListEntries; ++i) {
      std::free(list[i].path);
      list[i].path = nullptr;
    }
    std::strcpy(engine.block.direction, c.direction);
    engine.block.noTranslate = c.noTranslate;
    engine.FillCurrentDicList(list);
    std::vector<std::string> names;
    for (int i = 0; list[i].path != nullptr; ++i) names.push_back(std::string(list[i].path).substr(dicDir.size()));
    EXPECT_EQ(names, c.names) << c.direction;
  }
  // Each entry keeps the dictionary's load mode; the result is the end index.
  DicListEntry* list = DicLists[4];
  // The single queue-3 dictionary o.dic is written at index 1, keeping its load mode 1 as type,
  // and the result 2 is the index after it, where a null path marks the end.
  EXPECT_EQ(engine.FillDicList(1, list, 3), 2);
  EXPECT_EQ(std::string(list[1].path), dicDir + "o.dic");
  EXPECT_EQ(list[1].type, 1);
  EXPECT_EQ(list[2].path, nullptr);
}

TEST_F(DicSet, ReplacingAnEntryUnloadsItsDictionary) {
  Make(dicDir + "a.dic");
  Make(dicDir + "b.dic", 'C', "DEEN", "tree");
  Open();
  // A bare name is stored with dicDir in front.
  engine.SetDicListEntry(0, nullptr, "a.dic");
  EXPECT_EQ(std::string(DicLists[0][0].path), dicDir + "a.dic");
  ASSERT_EQ(engine.LoadDicList(nullptr, 1), 0);
  ASSERT_NE(dic_find(engine.dicsys, &engine.dicsys->ques[1], "house", 0), nullptr);
  // The successful lookup leaves a remembered hit in hit[0][0].
  ASSERT_NE(engine.dicsys->hit[0][0], nullptr);

  // Replacing entry 0 unloads its dictionary and clears the remembered hit, so no lookup reaches
  // the unloaded dictionary; the new entry loads only on the next LoadDicList.
  engine.SetDicListEntry(0, nullptr, "b.dic");
  EXPECT_EQ(std::string(DicLists[0][0].path), dicDir + "b.dic");
  EXPECT_EQ(DicLists[0][1].path, nullptr);
  EXPECT_TRUE(Names(engine.dicsys, 0).empty());
  EXPECT_EQ(engine.dicsys->hit[0][0], nullptr);  // the remembered hit is gone
  EXPECT_EQ(dic_find(engine.dicsys, &engine.dicsys->ques[1], "house", 0), nullptr);
  ASSERT_EQ(engine.LoadDicList(nullptr, 1), 0);
  EXPECT_NE(dic_find(engine.dicsys, &engine.dicsys->ques[1], "tree", 0), nullptr);

  // Indexes outside the ten entries change nothing.
  engine.SetDicListEntry(10, nullptr, "c.dic");
  engine.SetDicListEntry(-1, nullptr, "c.dic");
  // The setter accepts only indexes 0 to 9; index 10 exists in the list but stays untouched.
  EXPECT_EQ(DicLists[0][10].path, nullptr);
}

TEST_F(DicSet, FurtherListsStayEmpty) {
  Make(dicDir + "basedeen.dic");
  Open();
  engine.LoadDefaultDictionaries(nullptr);
  engine.FillFurtherDicLists1();
  engine.FillFurtherDicLists2();
  // Neither fill writes into lists 1 to 4, and UnloadDictionaries leaves basedeen.dic in queue 1.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(DicLists[i][0].path, nullptr) << i;
  engine.UnloadDictionaries();
  EXPECT_EQ(Names(engine.dicsys, 1), std::vector<std::string>{"basedeen.dic"});
}

TEST_F(DicSet, WordsListTest) {
  ASSERT_EQ(engine.CreateFindBuffers(), 1);
  // Lines are separated by CR LF; only a whole line matches, so "beta gamma" is found but "beta"
  // and the prefix "alph" are not, and an empty or null word gives 0.
  engine.wordsBuffer->SetBuffer("alpha\r\nbeta gamma\r\n");
  struct Case {
    const char* word;
    short found;
  };
  const Case cases[] = {{"alpha", 1}, {"beta gamma", 1}, {"beta", 0}, {"alph", 0}, {"", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(engine.IsWordInFindBuffer(c.word), c.found) << (c.word ? c.word : "null");

  // A find text is searched instead of the list.
  char text[] = "\r\ndelta\r\n";
  engine.SetFindText(text);
  EXPECT_EQ(engine.IsWordInFindBuffer("delta"), 1);
  EXPECT_EQ(engine.IsWordInFindBuffer("alpha"), 0);
  engine.SetFindText(nullptr);

  engine.DeleteFindBuffers();
  EXPECT_EQ(engine.GetWordsBuffer(), nullptr);
  EXPECT_EQ(engine.GetChangesBuffer(), nullptr);
  // With the buffers deleted, a lookup gives 0.
  EXPECT_EQ(engine.IsWordInFindBuffer("alpha"), 0);
}

}  // namespace
