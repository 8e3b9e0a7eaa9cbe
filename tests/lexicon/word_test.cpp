#include "lexicon/word.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lexicon/engine_core.h"
#include "lexicon/labels.h"
#include "lexicon/settings.h"

namespace {

// A sentence: '*' frame, the given words, '*' frame, with its word array
// and tag string.
struct Sentence {
  QueHead q;
  in_word* words[kMaxSentenceWords + 1];
  char tags[kMaxSentenceWords + 1];
  short n = 0;

  explicit Sentence(const std::vector<std::string>& texts) {
    initque(&q);
    enque_dlm(&q, '*', '*');
    for (const std::string& t : texts) enque_word(&q, '?', t.c_str());
    enque_dlm(&q, '*', '*');
    n = copysynw(&q, words, tags);
  }
  ~Sentence() { clrtrans(&q); }

  // The texts of the chain between the frames, checking that it ends, has
  // no cycle and that the tail is its last record.
  std::string Chain() const {
    std::string out;
    const QUE* last = nullptr;
    int steps = 0;
    for (const QUE* p = q.head; p != nullptr; p = p->next) {
      if (++steps > 2000) return "CYCLE";
      const in_word* w = static_cast<const in_word*>(p);
      if (w->type != '*') {
        if (!out.empty()) out += ' ';
        out += w->text;
      }
      last = p;
    }
    if (last != q.tail) return "BAD TAIL";
    return out;
  }
  // The texts of the word array between the frames.
  std::string Array() const {
    std::string out;
    for (int i = 0; words[i] != nullptr; ++i) {
      if (words[i]->type == '*') continue;
      if (!out.empty()) out += ' ';
      out += words[i]->text;
    }
    return out;
  }
};

TEST(EnqueWord, CreatesRecordsByType) {
  struct Case {
    int type;
    std::string text;
    int want_type;
    short want_len;
    std::string want_text;
    std::string want_tranbuf;
  };
  const std::string t78(78, 'x'), t79(79, 'y'), t200(200, 'z'), t300(300, 'q');
  const Case cases[] = {
      {'?', "house", '?', 5, "house", ""},
      {'?', t78, '?', 78, t78, ""},
      {'?', t79, '#', 79, t79, ""},           // exactly 79 is retyped too
      {'?', t200, '#', 79, t200.substr(0, 79), ""},
      {'H', "1984", 'H', 4, "1984", ""},
      {'#', "@@", '#', 2, "@@", ""},
      {'W', "house", 'W', 5, "", "house"},     // a ready translation
      {'W', t300, 'W', 181, "", t300.substr(0, 181)},
  };
  // Each text as a C string, and counted inside a longer text (a part of a
  // token): the counted form reads its n bytes only.
  for (const Case& c : cases) for (const bool counted : {false, true}) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.type)) + " " + c.text.substr(0, 10) +
                 (counted ? " counted" : ""));
    QueHead q;
    initque(&q);
    const std::string longer = c.text + "-tail";
    in_word* w = counted ? enque_word(&q, c.type, longer.data(), c.text.size())
                         : enque_word(&q, c.type, c.text.c_str());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(q.head, w);
    EXPECT_EQ(w->kind, 'W');
    EXPECT_EQ(w->type, c.want_type);
    EXPECT_EQ(w->syncode[0], static_cast<char>(c.type));
    EXPECT_EQ(w->code_no, -1);
    EXPECT_EQ(w->tran, w->tranbuf);
    EXPECT_EQ(w->len, c.want_len);
    EXPECT_EQ(std::string(w->text), c.want_text);
    EXPECT_EQ(std::string(w->tranbuf), c.want_tranbuf);
    clrtrans(&q);
  }
}

TEST(EnqueWord, NullTextIsNotQueued) {
  QueHead q;
  initque(&q);
  in_word* w = enque_word(&q, '?', nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(w->len, 0);
  EXPECT_EQ(w->text[0], '\0');
  free_wrd(w);
  std::free(w);
}

TEST(EnqueDlm, CreatesDelimiterRecord) {
  QueHead q;
  initque(&q);
  in_word* d = enque_dlm(&q, ',', ' ');
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(q.head, d);
  EXPECT_EQ(d->kind, 'D');
  EXPECT_EQ(d->type, ',');
  EXPECT_EQ(d->dlm, ' ');
  EXPECT_EQ(d->len, 1);
  EXPECT_STREQ(d->text, ",");
  EXPECT_EQ(d->syncode[0], ',');
  EXPECT_EQ(d->tran, d->tranbuf);
  in_word* free_one = enque_dlm(nullptr, '.', 0);
  EXPECT_EQ(q.head->next, nullptr);
  free_wrd(free_one);
  std::free(free_one);
  clrtrans(&q);
}

TEST(WordFieldCopy, CutsAtTheFieldSize) {
  in_word* w = enque_word(nullptr, '?', nullptr);
  const std::string longtext(100, 'p');
  EXPECT_EQ(WordFieldCopy(w->pretext, longtext.c_str()), kWordPretextSize - 1);
  EXPECT_EQ(std::strlen(w->pretext), kWordPretextSize - 1);
  EXPECT_EQ(WordFieldCopy(w->punctafter, "\"),"), 3u);
  EXPECT_EQ(WordFieldCopy(w->punctafter, "\")..."), 3u);
  EXPECT_STREQ(w->punctafter, "\").");
  EXPECT_EQ(WordFieldCopy(w->prefix, nullptr), 0u);
  EXPECT_STREQ(w->prefix, "");
  free_wrd(w);
  std::free(w);
}

TEST(Copysynw, DropsBlankRecords) {
  struct Case {
    int blank;  // index of the word tagged blank (0 = the opening frame)
    std::string chain;
  };
  const Case cases[] = {
      {2, "a c d"},  // the third record
      {1, "b c d"},
      {4, "a b c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blank);
    Sentence s({"a", "b", "c", "d"});
    ASSERT_EQ(s.n, 6);
    s.words[c.blank]->type = ' ';
    EXPECT_EQ(copysynw(&s.q, s.words, s.tags), 5);
    EXPECT_EQ(s.Chain(), c.chain);
    EXPECT_EQ(s.Array(), c.chain);
    EXPECT_EQ(std::strlen(s.tags), 5u);
    EXPECT_EQ(s.words[5], nullptr);
  }
}

TEST(Copysynw, BlankHeadAndTailMoveTheQueue) {
  Sentence s({"a", "b"});
  s.words[0]->type = ' ';
  s.words[3]->type = ' ';
  EXPECT_EQ(copysynw(&s.q, s.words, s.tags), 2);
  EXPECT_EQ(s.Chain(), "a b");
  EXPECT_EQ(s.q.head, s.words[0]);
  // The tail follows: a record appended now comes after "b".
  enque_word(&s.q, '?', "c");
  EXPECT_EQ(s.Chain(), "a b c");
  // Every record blank empties the queue.
  for (QUE* p = s.q.head; p != nullptr; p = p->next) static_cast<in_word*>(p)->type = ' ';
  EXPECT_EQ(copysynw(&s.q, s.words, s.tags), 0);
  EXPECT_EQ(s.q.head, nullptr);
  EXPECT_EQ(s.words[0], nullptr);
  EXPECT_EQ(s.tags[0], '\0');
}

TEST(Copysynw, BlankRecordGoesWithItsMembers) {
  Sentence s({"a", "b"});
  in_word* head = s.words[1];
  enque_word(&head->members, '?', "m1");
  enque_word(&head->members, '?', "m2");
  head->type = ' ';
  EXPECT_EQ(copysynw(&s.q, s.words, s.tags), 3);  // members freed (ASan checks)
  EXPECT_EQ(s.Chain(), "b");
}

TEST(Copysynw, StopsAt512Entries) {
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) texts.push_back("w" + std::to_string(i));
  Sentence s(texts);
  EXPECT_EQ(s.n, kMaxSentenceWords);
  EXPECT_EQ(s.words[kMaxSentenceWords], nullptr);
  EXPECT_EQ(std::strlen(s.tags), static_cast<std::size_t>(kMaxSentenceWords));
  // Records after the 512th stay in the chain, blank or not.
  int total = 0;
  for (QUE* p = s.q.head; p != nullptr; p = p->next) ++total;
  EXPECT_EQ(total, 602);
}

TEST(ChangeWrd, ExchangesTwoWords) {
  struct Case {
    short i, j;
    std::string chain;
  };
  const Case cases[] = {
      {1, 3, "c b a d"},
      {2, 3, "a c b d"},  // adjacent
      {3, 2, "a c b d"},  // adjacent, later index first: no cycle
      {4, 1, "d b c a"},
      // Refused: the frame, the length, equal or negative indexes, and the
      // closing frame (the queue's last record).
      {0, 2, "a b c d"},
      {2, 6, "a b c d"},
      {2, 2, "a b c d"},
      {-1, 2, "a b c d"},
      {2, 5, "a b c d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j));
    Sentence s({"a", "b", "c", "d"});
    EXPECT_EQ(change_wrd(s.words, s.tags, c.i, c.j), 6);
    EXPECT_EQ(s.Chain(), c.chain);
    EXPECT_EQ(s.Array(), c.chain);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(s.tags[k], static_cast<char>(s.words[k]->type));
  }
}

TEST(ChangeWrd, RefusesAStaleArray) {
  Sentence s({"a", "b", "c", "d"});
  // The chain changed behind the array's back: b is no longer after a.
  s.words[1]->next = s.words[3];
  s.words[3]->next = s.words[2];
  s.words[2]->next = s.words[4];
  EXPECT_EQ(change_wrd(s.words, s.tags, 2, 4), 6);
  EXPECT_EQ(s.Chain(), "a c b d");
}

TEST(ChangeSeg, ExchangesSegments) {
  struct Case {
    short i, j, k;
    std::string chain;
  };
  const Case cases[] = {
      {1, 3, 2, "c d a b e f"},  // adjacent segments
      {1, 4, 2, "d e c a b f"},
      {2, 5, 2, "a e f d b c"},  // the second ends at the last word
      {1, 4, 3, "d e f a b c"},
      {2, 4, 1, "a d c b e f"},  // k = 1 is change_wrd
      // Refused: overlapping, out of range, a reversed order, k below 1.
      {1, 2, 2, "a b c d e f"},
      {1, 7, 2, "a b c d e f"},
      {4, 1, 2, "a b c d e f"},
      {1, 3, 0, "a b c d e f"},
      {0, 3, 2, "a b c d e f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j) + "," + std::to_string(c.k));
    Sentence s({"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(change_seg(&s.q, s.words, s.tags, c.i, c.j, c.k), 8);
    EXPECT_EQ(s.Chain(), c.chain);
    EXPECT_EQ(s.Array(), c.chain);
  }
}

TEST(ChangeSeg, SecondSegmentAtTheTailMovesTheTail) {
  Sentence s({"a", "b", "c"});
  // The second pair is "c" and the closing frame, the queue's last record.
  EXPECT_EQ(change_seg(&s.q, s.words, s.tags, 1, 3, 2), 5);
  EXPECT_EQ(s.Chain(), "c a b");
  EXPECT_EQ(static_cast<in_word*>(s.q.tail)->text[0], 'b');
  enque_word(&s.q, '?', "z");
  EXPECT_EQ(s.Chain(), "c a b z");
}

TEST(InsertWrd, LinksARecordBeforeAWord) {
  Sentence s({"a", "b", "c"});
  in_word* x = enque_word(nullptr, '?', "x");
  EXPECT_EQ(insert_wrd(&s.q, s.words, s.tags, x, 3), 6);
  EXPECT_EQ(s.Chain(), "a b x c");
  EXPECT_EQ(s.Array(), "a b x c");
  EXPECT_EQ(s.words[3], x);
}

TEST(InsertWrd, RefusedRecordIsReleased) {
  // Index 1 (right after the frame), the count, and beyond: nothing is
  // inserted, the arrays are rebuilt, the record is freed (ASan checks that
  // it neither leaks nor is freed twice).
  for (short i : {short{1}, short{0}, short{5}, short{9}, short{-3}}) {
    SCOPED_TRACE(i);
    Sentence s({"a", "b", "c"});
    in_word* x = enque_word(nullptr, '?', "x");
    enque_word(&x->members, '?', "m");
    x->lemma = static_cast<char*>(std::malloc(4));
    EXPECT_EQ(insert_wrd(&s.q, s.words, s.tags, x, i), 5);
    EXPECT_EQ(s.Chain(), "a b c");
  }
}

TEST(InsertWrd, RecordAlreadyInTheChainIsRefusedAndKept) {
  Sentence s({"a", "b", "c"});
  in_word* c = s.words[3];
  EXPECT_EQ(insert_wrd(&s.q, s.words, s.tags, c, 2), 5);
  EXPECT_EQ(s.Chain(), "a b c");
  EXPECT_EQ(insert_wrd(&s.q, s.words, s.tags, nullptr, 2), 5);
  EXPECT_EQ(s.Chain(), "a b c");
}

TEST(MoveSeg, MovesASegment) {
  struct Case {
    short i, j, k;
    std::string chain;
  };
  const Case cases[] = {
      {1, 3, 2, "c d a b e"},  // a later segment before an earlier word
      {2, 5, 1, "a e b c d"},  // the last word
      {1, 2, 1, "b a c d e"},
      {5, 1, 2, "c d a b e"},  // an earlier segment before a later word
      // Refused: i inside j..j+k (a cycle), out of range, k below 1.
      {3, 2, 2, "a b c d e"},
      {4, 2, 2, "a b c d e"},
      {2, 2, 2, "a b c d e"},
      {1, 5, 3, "a b c d e"},
      {0, 3, 1, "a b c d e"},
      {1, 3, 0, "a b c d e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.i) + "," + std::to_string(c.j) + "," + std::to_string(c.k));
    Sentence s({"a", "b", "c", "d", "e"});
    EXPECT_EQ(move_seg(&s.q, s.words, s.tags, c.i, c.j, c.k), 7);
    EXPECT_EQ(s.Chain(), c.chain);
    EXPECT_EQ(s.Array(), c.chain);
  }
}

TEST(MoveSeg, MovingTheTailMovesTheQueueTail) {
  Sentence s({"a", "b"});
  // The closing frame moved in front of "a": "b" becomes the last record.
  EXPECT_EQ(move_seg(&s.q, s.words, s.tags, 1, 3, 1), 4);
  EXPECT_EQ(s.q.tail, s.words[3]);
  EXPECT_STREQ(static_cast<in_word*>(s.q.tail)->text, "b");
}

// Fills a record with everything it can own.
void FillOwned(in_word* w) {
  w->lemma = static_cast<char*>(std::calloc(1, 8));
  w->alttext = static_cast<char*>(std::calloc(1, 8));
  w->graminfo = static_cast<char*>(std::calloc(1, 8));
  w->models = static_cast<ModelEntry*>(std::calloc(kMaxModels, sizeof(ModelEntry)));
  w->nmodels = 1;
  for (int i = 0; i < 2; ++i) {
    auto* node = static_cast<ModelNode*>(std::calloc(1, sizeof(ModelNode) + 16));
    std::strcpy(node->entry, "a b*x");
    node->used = 6;
    node->room = 16;
    enque(&w->modelque, node);
  }
  // Nodes made with room kept for reuse, short and long.
  for (std::size_t n : {6u, 400u}) {
    ModelNode* node = NewModelNode(n);
    std::memset(node->entry, 'e', n - 1);
    node->used = static_cast<std::uint32_t>(n);
    enque(&w->modelque, node);
  }
  w->variants = NewVariants();
  w->variants[0].text = static_cast<char*>(std::calloc(1, 8));
  w->variants[9].text = static_cast<char*>(std::calloc(1, 8));
  // Texts made for records, short and longer than a kept slot.
  w->variants[1].text = NewWordText("short", 5);
  const std::string longer(200, 'x');
  w->variants[2].text = NewWordText(longer.data(), longer.size());
  in_word* alt = enque_word(nullptr, 'W', "alt");
  alt->alttext = static_cast<char*>(std::calloc(1, 8));
  w->alts = alt;
  alt->alts = enque_word(nullptr, 'W', "alt2");
  enque_word(&w->members, '?', "member");
}

// Records and model nodes released are made again zero-filled, whatever
// the released ones held (the alternative copies and members released with
// them among the records).
TEST(FreeWrd, RecordsAndNodesComeBackEmpty) {
  for (int round = 0; round < 3; ++round) {
    QueHead q;
    initque(&q);
    for (int i = 0; i < 40; ++i) {
      in_word* w = enque_word(&q, '?', "word");
      ASSERT_EQ(w->models, nullptr);
      ASSERT_EQ(w->pretext[0], '\0');
      ASSERT_EQ(w->sem, 0u);
      ASSERT_EQ(w->modelque.head, nullptr);
      // Fields from the record's first lines to its last one.
      ASSERT_EQ(w->keptwords[0], '\0');
      ASSERT_EQ(w->feat_c, 0);
      ASSERT_EQ(w->carried[0], '\0');
      ASSERT_EQ(w->punctafter[0], '\0');
      ASSERT_EQ(w->wordno, 0);
      ASSERT_EQ(w->tranbuf[0], '\0');
      ASSERT_EQ(w->alttext, nullptr);
      FillOwned(w);
      std::memset(w->pretext, 'p', sizeof w->pretext - 1);
      w->sem = 0xFFFFFFFFu;
      std::memset(w->keptwords, 'k', sizeof w->keptwords - 1);
      w->feat_c = 3;
      std::memset(w->carried, 'c', sizeof w->carried - 1);
      std::memset(w->punctafter, '.', sizeof w->punctafter - 1);
      w->wordno = 7;
    }
    clrtrans(&q);
    ModelNode* node = NewModelNode(8);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->entry[0], '\0');
    EXPECT_EQ(node->used, 0u);
    EXPECT_GE(node->room, 8u);
    ReleaseModelNode(node);
    // A variants array comes back with every slot empty, though the one
    // released last held texts and codes.
    in_word* w = enque_word(nullptr, '?', "word");
    w->variants = NewVariants();
    ASSERT_NE(w->variants, nullptr);
    for (int i = 0; i < kVariantSlots; ++i) {
      ASSERT_EQ(w->variants[i].text, nullptr);
      ASSERT_EQ(w->variants[i].used, 0);
      ASSERT_EQ(w->variants[i].labmask, 0u);
    }
    w->variants[3].used = 1;
    w->variants[3].code = 'V';
    w->variants[3].labmask = 7;
    w->variants[3].text = static_cast<char*>(std::calloc(1, 8));
    free_wrd(w);
    std::free(w);
  }
}

TEST(FreeWrd, ReleasesEverythingTheRecordOwns) {
  // Run under ASan: a leak or a double free fails the test binary.
  in_word* w = enque_word(nullptr, '?', "word");
  FillOwned(w);
  free_wrd(w);
  EXPECT_EQ(w->alts, nullptr);
  EXPECT_EQ(w->models, nullptr);
  EXPECT_EQ(w->modelque.head, nullptr);
  EXPECT_EQ(w->lemma, nullptr);
  EXPECT_EQ(w->variants, nullptr);
  EXPECT_EQ(w->members.head, nullptr);
  free_wrd(w);  // a second release finds nothing left
  std::free(w);

  QueHead q;
  initque(&q);
  for (const char* t : {"a", "b", "c"}) FillOwned(enque_word(&q, '?', t));
  clrtrans(&q);
  EXPECT_EQ(q.head, nullptr);
  for (const char* t : {"a", "b"}) FillOwned(enque_word(&q, '?', t));
  clrque(&q);
  EXPECT_EQ(q.head, nullptr);
}

// A record's texts keep their bytes while others are made and released
// around them (released slots are taken again), past the number of slots
// kept and past a slot's size; a malloc'd text is released the same way.
TEST(WordText, TextsKeepTheirBytesWhateverTheirOrigin) {
  std::vector<std::string> want;
  std::vector<char*> live;
  auto make = [&](int i) {
    const std::string t(static_cast<std::size_t>(i % 90), static_cast<char>('a' + i % 26));
    want.push_back(t);
    live.push_back(NewWordText(t.data(), t.size()));
  };
  for (int i = 0; i < 6000; ++i) make(i);
  for (std::size_t i = 0; i < live.size(); i += 2) {
    ReleaseWordText(live[i]);
    live[i] = nullptr;
  }
  for (int i = 0; i < 3000; ++i) make(i + 7);
  for (std::size_t i = 0; i < live.size(); ++i) {
    if (live[i] == nullptr) continue;
    ASSERT_EQ(std::string(live[i]), want[i]) << "text " << i;
    ReleaseWordText(live[i]);
  }
  ReleaseWordText(static_cast<char*>(std::malloc(8)));
  ReleaseWordText(nullptr);
  char* prefix = NewWordText("lemma and more", 5);
  EXPECT_STREQ(prefix, "lemma");
  ReleaseWordText(prefix);
}

TEST(FreeWrd, PartialReleases) {
  QueHead q;
  initque(&q);
  in_word* a = enque_word(&q, '?', "a");
  in_word* b = enque_word(&q, '?', "b");
  FillOwned(a);
  FillOwned(b);
  clrmque(&q);
  EXPECT_EQ(a->models, nullptr);
  EXPECT_EQ(b->models, nullptr);
  EXPECT_EQ(a->nmodels, 1);  // readers test models first
  free_mm(a);
  EXPECT_EQ(a->alts, nullptr);
  EXPECT_EQ(a->alttext, nullptr);
  clrwque(a);
  EXPECT_EQ(a->modelque.head, nullptr);
  EXPECT_EQ(a->lemma, nullptr);
  EXPECT_NE(a->variants, nullptr);
  clrtrans(&q);
}

TEST(EnqueWord2, AlternativeCopyReadsItsLabels) {
  SettingsBlock settings{};
  settings.useLabels = 1;
  CEngineCore engine;
  engine.settings = &settings;
  LabelEntry tab0[kLabelSlots] = {};
  engine.labTab[0] = tab0;

  in_word* w = enque_word(nullptr, 'N', "house");
  FillOwned(w);
  w->labmask = 0x100;
  in_word* c = enque_word2r(&engine, w, "tech)med)Haus", 3);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->tran, "Haus");
  EXPECT_EQ(c->tran, c->tranbuf + 9);
  EXPECT_EQ(c->variant, 3);
  EXPECT_EQ(c->altcount, 0);
  EXPECT_EQ(c->labmask, 0x100u | 1u | 4u);  // the original's, then the first two labels
  EXPECT_EQ(engine.labCount[0], 2);
  // The copy shares nothing the original frees.
  EXPECT_EQ(c->lemma, nullptr);
  EXPECT_EQ(c->alts, nullptr);
  EXPECT_EQ(c->models, nullptr);
  EXPECT_EQ(c->variants, nullptr);
  EXPECT_EQ(c->members.head, nullptr);
  EXPECT_EQ(c->modelque.head, nullptr);
  EXPECT_EQ(c->graminfo, nullptr);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_STREQ(c->text, "");
  // Labels of Cyrillic letters for enque_word2: "\xE2\xA5\xE5)" is three
  // small letters of code page 866.
  in_word* d = enque_word2(&engine, w, "\xE2\xA5\xE5)word", 1);
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->tran, "word");
  EXPECT_EQ(d->labmask, 0x100u | 8u);
  d->alttext = static_cast<char*>(std::malloc(3));
  // Chained in front of the record's own alternatives.
  d->alts = w->alts;
  c->alts = d;
  w->alts = c;
  free_wrd(w);  // releases the copies with the chain
  std::free(w);
}

TEST(WordMisc, SmallFunctions) {
  in_word* a = enque_word(nullptr, '?', "a");
  in_word* b = enque_word(nullptr, '?', "b");
  a->sem = 0x0F;
  b->sem = 0x18;
  EXPECT_EQ(wrdsemcmp(a, b), 0x08u);
  EXPECT_EQ(wrdsemcmp(a, nullptr), 0u);
  EXPECT_EQ(wrdsemcmp(nullptr, b), 0u);
  EXPECT_EQ(in_wordlex(), 0);
  EXPECT_EQ(zr_wrds_get_max_words(), 512);
  EXPECT_EQ(zr_wrds_set_max_words(100), 100);
  EXPECT_EQ(zr_wrds_get_max_words(), 100);
  zr_wrds_set_max_words(512);
  std::free(a);
  std::free(b);
}

}  // namespace

// The analysis gives a name its capital and a common noun a small letter;
// the record keeps the case the source gave the first letter.
TEST(SourceCase, TextFirstCaseIsRemembered) {
  struct Case {
    const char* text;
    bool upper;
    const char* analysed;
    const char* source;
  } cases[] = {
      {"burns", true, "Burns", "burns"},        // a surname entry for a common word
      {"Mrs.", false, "mrs.", "Mrs."},          // a title entered as a common noun
      {"SENSIBILITY", false, "sENSIBILITY", "SENSIBILITY"},
      {"Fanny", true, "Fanny", "Fanny"},        // nothing changes, nothing is kept
  };
  SettingsBlock settings{};
  CEngineCore engine;
  engine.settings = &settings;
  LabelEntry tab0[kLabelSlots] = {};
  engine.labTab[0] = tab0;
  for (const Case& c : cases) {
    in_word* w = enque_word(nullptr, '?', c.text);
    ASSERT_NE(w, nullptr);
    SetTextFirstCase(w, c.upper);
    SetTextFirstCase(w, !c.upper);  // a later change keeps the first source case
    SetTextFirstCase(w, c.upper);
    EXPECT_STREQ(w->text, c.analysed) << c.text;
    char src[kWordTextSize];
    SourceText(w, src);
    EXPECT_STREQ(src, c.source) << c.text;
    EXPECT_EQ(SourceFirstIsCapital(w), c.source[0] >= 'A' && c.source[0] <= 'Z') << c.text;
    // A copy of the record carries what the source wrote.
    in_word* copy = enque_word2r(&engine, w, "x", 0);
    ASSERT_NE(copy, nullptr);
    SourceText(copy, src);
    EXPECT_STREQ(src, c.source) << c.text;
    free_wrd(copy);
    std::free(copy);
    free_wrd(w);
    std::free(w);
  }
}

TEST(SourceCase, TextTakesTheSourcesCase) {
  struct Case {
    const char* text;
    const char* src;
    const char* expected;
    bool all;
  } cases[] = {
      {"mrs.", "Mrs.", "Mrs.", false},            // the word itself: letter by letter
      {"mcdonald", "McDonald", "McDonald", false},
      {"sense", "SENSE", "SENSE", true},
      {"burns", "burns", "burns", false},
      {"I", "i", "I", false},                      // the text's own capital stays
      {"went", "GO", "WENT", true},                // a changed word takes the pattern
      {"went", "Go", "Went", false},
      {"do not", "don't", "do not", false},
      {"very", "A", "Very", false},                // one capital is a first capital
      {"x", "", "x", false},
  };
  for (const Case& c : cases) {
    char text[kWordTextSize];
    WordFieldCopy(text, c.text);
    EXPECT_EQ(CaseLikeSource(text, c.src), c.all) << c.text << " " << c.src;
    EXPECT_STREQ(text, c.expected) << c.text << " " << c.src;
  }
}

// A source word a rule deletes is kept for the generated text: before the
// next word, or after the last one when no word follows; a contracted
// negation leaves its verb ("not" is a word of its own); a word written with
// no blank before it stays joined to the word before it; a word a rule added
// (not counted) or one that another word writes leaves nothing; kept words
// travel on when their word is deleted in turn.
TEST(DeletedWords, KeepsDeletedSourceWordsWhereTheyStood) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<int> blanks;  // indexes into words (1 = the first word)
    int uncounted;            // index of a word with no word number, or 0
    int joined;               // index of a word another word writes, or 0
    std::string kept;         // "index:keptwords" of the first word holding some
    std::string after;        // "index:keptafter"
    const char* tran = "";    // the first deleted word's translation
    int clings = 0;           // index of a word written with no blank before it, or 0
  };
  const Case cases[] = {
      {{"he", "will", "be", "angry"}, {3}, 0, 0, "3:be ", ""},
      {{"more", "more", "useful"}, {1, 2}, 0, 0, "1:more more ", ""},
      {{"what", "it", "is"}, {3}, 0, 0, "", "2: is"},
      // the translation the contraction rules cut a negation's to
      {{"we", "didn't", "not", "go"}, {2}, 0, 0, "2:did ", "", "did"},
      {{"he", "Won't", "not", "go"}, {2}, 0, 0, "2:Will ", "", "will"},
      {{"he", "will", "be", "angry"}, {3}, 3, 0, "", ""},
      {{"he", "will", "be", "angry"}, {3}, 0, 3, "", ""},
      // a word written with no blank before it ("'s" split off a noun)
      // clings to the word before it, kept or not
      {{"is", "Charles", "'s"}, {3}, 0, 0, "", "2:'s", "", 3},
      {{"Charles", "'s", "house"}, {2}, 0, 0, "", "1:'s", "", 2},
      {{"of", "Charles", "'s", "own"}, {2, 3}, 0, 0, "2:Charles's ", "", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[static_cast<std::size_t>(c.blanks[0] - 1)]);
    Sentence s(c.texts);
    for (int i = 1; i < s.n - 1; ++i) s.words[i]->wordno = static_cast<std::uint16_t>(i);
    if (c.uncounted != 0) s.words[c.uncounted]->wordno = 0;
    if (c.joined != 0) s.words[c.joined]->joinedmark = 1;
    if (c.clings != 0) s.words[c.clings]->dlm = ' ';
    WordFieldCopy(s.words[c.blanks[0]]->tranbuf, c.tran);
    s.words[c.blanks[0]]->tran = s.words[c.blanks[0]]->tranbuf;
    for (int b : c.blanks) s.words[b]->type = ' ';
    copysynw(&s.q, s.words, s.tags);
    std::string kept, after;
    for (int i = 0; s.words[i] != nullptr; ++i) {
      if (kept.empty() && s.words[i]->keptwords[0] != '\0') kept = std::to_string(i) + ":" + s.words[i]->keptwords;
      if (after.empty() && s.words[i]->keptafter[0] != '\0') after = std::to_string(i) + ":" + s.words[i]->keptafter;
    }
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(after, c.after);
  }

  // Deleted in a second rebuild, a word hands its kept words on.
  Sentence s({"will", "be", "very", "angry"});
  for (int i = 1; i < s.n - 1; ++i) s.words[i]->wordno = static_cast<std::uint16_t>(i);
  s.words[2]->type = ' ';
  copysynw(&s.q, s.words, s.tags);
  ASSERT_STREQ(s.words[2]->keptwords, "be ");
  s.words[2]->type = ' ';
  copysynw(&s.q, s.words, s.tags);
  EXPECT_STREQ(s.words[2]->keptwords, "be very ");
}

// The kept words are written unless the word's pretext or text already
// begins with them (a rule that put "more " in front of the adjective).
TEST(DeletedWords, KeptWordsAreNotWrittenTwice) {
  struct Case {
    const char* kept;
    const char* pretext;
    const char* written;
    const char* expected;
  } cases[] = {
      {"more ", "", "useful", "more "},
      {"more ", "more ", "useful", ""},
      {"More ", "", "more useful", ""},
      {"more ", "", "moreover", "more "},
      {"did not ", "", "did", "did not "},
      {"had ", "", "had", "had "},  // "had had": the word written twice
      {"", "", "useful", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kept) + "|" + c.pretext + "|" + c.written);
    in_word w{};
    WordFieldCopy(w.keptwords, c.kept);
    WordFieldCopy(w.pretext, c.pretext);
    EXPECT_STREQ(KeptWordsToWrite(&w, c.written), c.expected);
  }
}
