/*
 * Tests intrusive queues of QUE links headed by a QueHead. enque appends along next and numbers
 * elements in seq, and the _back functions use a second, independent chain through next2. Priority
 * insertion, removal from the head, search by id or did with the predecessor reported, and
 * deletion are also covered. An empty queue has a null head and a tail equal to the QueHead's own
 * address taken as a QUE*, which Walk checks after each traversal. The fixture rebuilds eight
 * items with tags 0..7 and an empty queue in SetUp, which some tests call again between table
 * rows.
 */
#include "foundation/queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A queueable record as the owners write them: QUE first.
struct Item {
  // Because QUE comes first, a QUE* taken from an Item has the same address as the Item.
  QUE q;
  int tag;
};

// Casts the head to a QUE* for comparison with the tail of an empty queue.
QUE* AsQue(QueHead* q) { return reinterpret_cast<QUE*>(q); }

class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Item{QUE{}, i} zeroes every link, number and priority before each test or table row.
    for (int i = 0; i < 8; ++i) items[i] = Item{QUE{}, i};
    initque(&q);
  }
  QUE* E(int i) { return &items[i].q; }

  // The elements from head along the chain (next or next2), checked against
  // the tail and the null link at its end.
  std::vector<QUE*> Walk(bool second = false) {
    std::vector<QUE*> out;
    QUE* last = nullptr;
    // second selects the next2 chain; stopping after 17 elements ends a cycle, since only 8 items
    // exist.
    for (QUE* e = q.head; e != nullptr; e = second ? e->next2 : e->next) {
      out.push_back(e);
      last = e;
      if (out.size() > 16) break;  // a cycle
    }
    EXPECT_EQ(q.tail, last != nullptr ? last : AsQue(&q));
    return out;
  }

  QueHead q;
  Item items[8];
};

TEST_F(QueueTest, InitqueMakesTheEmptyForm) {
  q.head = E(0);
  q.tail = E(1);
  EXPECT_EQ(initque(&q), &q);
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(q.tail, AsQue(&q));
  EXPECT_EQ(initque(nullptr), nullptr);
}

TEST_F(QueueTest, EnqueAppendsAndNumbers) {
  E(0)->next = E(5);  // a stale link is cleared
  enque(&q, E(0));
  EXPECT_EQ(q.head, E(0));
  EXPECT_EQ(q.tail, E(0));
  // Numbering starts at 1 in an empty queue.
  EXPECT_EQ(E(0)->seq, 1);
  EXPECT_EQ(E(0)->next, nullptr);
  enque(&q, E(1));
  enque(&q, E(2));
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(0), E(1), E(2)}));
  EXPECT_EQ(E(1)->seq, 2);
  EXPECT_EQ(E(2)->seq, 3);
}

TEST_F(QueueTest, EnqueNumberingWrapsIn16Bits) {
  enque(&q, E(0));
  // enque numbers from the tail's seq, so setting 32767 here makes the next number wrap to -32768
  // in a 16-bit short.
  E(0)->seq = 32767;
  enque(&q, E(1));
  EXPECT_EQ(E(1)->seq, -32768);
}

TEST_F(QueueTest, SecondChainIsIndependentOfTheMain) {
  QueHead main;
  initque(&main);
  enque(&main, E(0));
  enque(&main, E(1));
  // E(0) and E(1) now sit on main's next chain and on q's next2 chain at once, in opposite orders.
  enque_back(&q, E(1));
  enque_back(&q, E(0));
  EXPECT_EQ(Walk(true), (std::vector<QUE*>{E(1), E(0)}));
  EXPECT_EQ(main.head, E(0));
  EXPECT_EQ(E(0)->next, E(1));  // the main chain is untouched
  EXPECT_EQ(E(1)->seq, 2);      // enque_back does not number

  // deque_back takes from the head of the next2 chain and restores the empty form once it runs
  // out.
  EXPECT_EQ(deque_back(&q), E(1));
  EXPECT_EQ(deque_back(&q), E(0));
  EXPECT_EQ(deque_back(&q), nullptr);
  EXPECT_EQ(q.tail, AsQue(&q));
  EXPECT_EQ(main.head, E(0));
  EXPECT_EQ(main.tail, E(1));
}

TEST_F(QueueTest, PriorityOrderKeepsInsertionOrderAmongEquals) {
  // Priorities 3, 1, 3, 2 yield E(1), E(3), E(0), E(2): lower values come first, and equal values
  // keep their insertion order.
  const unsigned char prios[] = {3, 1, 3, 2};
  for (int i = 0; i < 4; ++i) {
    E(i)->prio = prios[i];
    E(i)->seq = 77;
    enque_prio(&q, E(i));
  }
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(1), E(3), E(0), E(2)}));
  EXPECT_EQ(E(0)->seq, 77);  // priority insertion does not number

  // The same through the second chain.
  QueHead b;
  initque(&b);
  // enque_prio_back builds the same order through next2.
  for (int i = 0; i < 4; ++i) enque_prio_back(&b, E(i));
  std::vector<QUE*> order;
  for (QUE* e = b.head; e != nullptr; e = e->next2) order.push_back(e);
  EXPECT_EQ(order, (std::vector<QUE*>{E(1), E(3), E(0), E(2)}));
  EXPECT_EQ(b.tail, E(2));
}

TEST_F(QueueTest, Priority255TakesTheNextNumberAtTheEnd) {
  struct Case {
    int tail_prio;  // -1: empty queue
    unsigned char want;
  } cases[] = {{-1, 1}, {4, 5}, {255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail_prio);
    SetUp();
    if (c.tail_prio >= 0) {
      E(0)->prio = 0;
      enque_prio(&q, E(0));
      // Changing prio after insertion skips ordering, so the tail can carry 255.
      E(0)->prio = static_cast<unsigned char>(c.tail_prio);  // as a previous 255 wrap could leave it
    }
    E(1)->prio = 255;
    E(1)->id = 99;
    enque_prio(&q, E(1));
    EXPECT_EQ(E(1)->prio, c.want);
    EXPECT_EQ(E(1)->id, c.want);
    EXPECT_EQ(q.tail, E(1));
    EXPECT_EQ(E(1)->next, nullptr);
  }
}

TEST_F(QueueTest, PriorityInsertAtTheHeadAndBeforeTheTail) {
  E(0)->prio = 5;
  E(1)->prio = 9;
  E(2)->prio = 0;
  E(3)->prio = 7;
  // Priority 0 goes in before the head, and 7 goes in between 5 and the tail's 9.
  for (int i = 0; i < 4; ++i) enque_prio(&q, E(i));
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(2), E(0), E(3), E(1)}));
}

TEST_F(QueueTest, DequeRemovesTheHead) {
  // Taking from an empty queue returns null and keeps the empty form.
  EXPECT_EQ(deque(&q), nullptr);
  EXPECT_EQ(q.tail, AsQue(&q));
  enque(&q, E(0));
  enque(&q, E(1));
  EXPECT_EQ(deque(&q), E(0));
  EXPECT_EQ(q.head, E(1));
  EXPECT_EQ(q.tail, E(1));
  EXPECT_EQ(deque(&q), E(1));
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(q.tail, AsQue(&q));
  // After the queue empties, numbering restarts at 1.
  enque(&q, E(2));
  EXPECT_EQ(E(2)->seq, 1);
}

TEST_F(QueueTest, SearchesGiveThePredecessor) {
  QUE* pred = E(7);
  // On a miss in an empty queue the predecessor is set to null.
  EXPECT_EQ(id_in_que(&q, 1, &pred), nullptr);
  EXPECT_EQ(pred, nullptr);
  for (int i = 0; i < 3; ++i) {
    E(i)->id = static_cast<short>(10 + i);
    E(i)->did = static_cast<short>(20 + i);
    enque(&q, E(i));
  }
  EXPECT_EQ(id_in_que(&q, 10, &pred), E(0));
  EXPECT_EQ(pred, E(0));  // the head is its own predecessor
  EXPECT_EQ(id_in_que(&q, 12, &pred), E(2));
  EXPECT_EQ(pred, E(1));
  EXPECT_EQ(did_in_que(&q, 21, &pred), E(1));
  EXPECT_EQ(pred, E(0));
  EXPECT_EQ(did_in_que(&q, 11, &pred), nullptr);  // did, not id
  // On a miss the predecessor is the last element searched.
  EXPECT_EQ(pred, E(2));                           // the last element
  // A null predecessor pointer is accepted.
  EXPECT_EQ(id_in_que(&q, 11, nullptr), E(1));
}

TEST_F(QueueTest, DeleteByKey) {
  // Each row fills n elements whose id and did both equal their index, then deletes one key; the
  // removed element is returned, or null on a miss, and Walk confirms the tail moves when the tail
  // goes.
  struct Case {
    int n;     // elements with ids 0..n-1
    short key;
    bool by_did;
    std::vector<int> left;
  } cases[] = {
      {3, 0, false, {1, 2}},  // the head
      {3, 1, false, {0, 2}},  // inside
      {2, 1, false, {0}},     // the tail
      {1, 0, false, {}},      // the only element
      {3, 2, true, {0, 1}},   // by did
      {3, 9, false, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " elements, key " << c.key);
    SetUp();
    for (int i = 0; i < c.n; ++i) {
      E(i)->id = static_cast<short>(i);
      E(i)->did = static_cast<short>(i);
      enque(&q, E(i));
    }
    QUE* got = c.by_did ? del_did_in_que(&q, c.key) : del_in_que(&q, c.key);
    EXPECT_EQ(got, c.key < c.n ? E(c.key) : nullptr);
    std::vector<QUE*> want;
    for (int i : c.left) want.push_back(E(i));
    EXPECT_EQ(Walk(), want);  // also checks the tail and its null link
  }
}

TEST_F(QueueTest, EnqueAfterDeletingTheOnlyElementStartsAtOne) {
  enque(&q, E(0));
  enque(&q, E(1));
  E(0)->id = 1;
  E(1)->id = 2;
  EXPECT_EQ(del_in_que(&q, 1), E(0));
  EXPECT_EQ(del_in_que(&q, 2), E(1));
  EXPECT_EQ(q.tail, AsQue(&q));
  enque(&q, E(2));
  EXPECT_EQ(E(2)->seq, 1);
  EXPECT_EQ(q.head, E(2));
}

TEST_F(QueueTest, DelqueLeavesTheElementsLinkAndRefusesAMissingPredecessor) {
  for (int i = 0; i < 3; ++i) enque(&q, E(i));
  // delque unlinks E(1) through the given predecessor but does not clear E(1)'s own next.
  delque(&q, E(1), E(0));
  EXPECT_EQ(E(1)->next, E(2));  // left as it was
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(0), E(2)}));
  // A non-head element with a null predecessor is left in place.
  delque(&q, E(2), nullptr);  // an inner element needs its predecessor
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(0), E(2)}));
  delque(&q, E(0), nullptr);  // the head needs none
  EXPECT_EQ(Walk(), (std::vector<QUE*>{E(2)}));
}

// Null queues and null elements are ignored, and an empty queue stays empty.
TEST(QueueNull, NullArgumentsChangeNothing) {
  QUE e{};
  enque(nullptr, &e);
  enque_prio(nullptr, &e);
  EXPECT_EQ(deque(nullptr), nullptr);
  EXPECT_EQ(deque_back(nullptr), nullptr);
  EXPECT_EQ(del_in_que(nullptr, 0), nullptr);
  QueHead q;
  initque(&q);
  enque(&q, nullptr);
  enque_back(&q, nullptr);
  EXPECT_EQ(q.head, nullptr);
}

}  // namespace
