#include "foundation/queue.h"

namespace {

// The empty form of a queue's tail: the queue itself.  Only stored and
// compared, never used as an element.
QUE* EmptyTail(QueHead* q) { return reinterpret_cast<QUE*>(q); }

// Appends through the link `link` (next or next2).
void Append(QueHead* q, QUE* e, QUE* QUE::*link) {
  if (q->head == nullptr) {
    q->head = e;
  } else {
    q->tail->*link = e;
  }
  q->tail = e;
  e->*link = nullptr;
}

// Inserts by priority through `link`.  Equal priorities keep their order of
// insertion; priority 255 goes to the end and takes the next number, which
// also becomes the element's id.
void InsertByPrio(QueHead* q, QUE* e, QUE* QUE::*link) {
  if (q->head == nullptr) {
    if (e->prio == 255) {
      e->prio = 1;
      e->id = 1;
    }
    q->head = e;
    q->tail = e;
    e->*link = nullptr;
    return;
  }
  QUE* prev = nullptr;
  for (QUE* c = q->head; c != nullptr; prev = c, c = c->*link) {
    if (c->prio > e->prio) {
      e->*link = c;
      if (prev == nullptr) {
        q->head = e;
      } else {
        prev->*link = e;
      }
      return;
    }
  }
  if (e->prio == 255) {
    e->prio = static_cast<unsigned char>(q->tail->prio + 1);  // 255 wraps to 0
    e->id = e->prio;
  }
  q->tail->*link = e;
  q->tail = e;
  e->*link = nullptr;
}

QUE* RemoveHead(QueHead* q, QUE* QUE::*link) {
  QUE* e = q->head;
  if (e != nullptr) {
    q->head = e->*link;
    if (e == q->tail) q->tail = EmptyTail(q);
  }
  return e;
}

QUE* Find(QueHead* q, short key, QUE** pred, short QUE::*field) {
  QUE* p = q->head;
  for (QUE* e = q->head; e != nullptr; e = e->next) {
    if (e->*field == key) {
      if (pred != nullptr) *pred = p;
      return e;
    }
    p = e;
  }
  if (pred != nullptr) *pred = p;
  return nullptr;
}

QUE* DeleteByKey(QueHead* q, short key, short QUE::*field) {
  if (q == nullptr) return nullptr;
  QUE* p = nullptr;
  QUE* e = Find(q, key, &p, field);
  if (e != nullptr) delque(q, e, p);
  return e;
}

}  // namespace

void enque_back(QueHead* queue, QUE* elem) {
  if (queue == nullptr || elem == nullptr) return;
  Append(queue, elem, &QUE::next2);
}

void enque_prio(QueHead* queue, QUE* elem) {
  if (queue == nullptr || elem == nullptr) return;
  InsertByPrio(queue, elem, &QUE::next);
}

void enque_prio_back(QueHead* queue, QUE* elem) {
  if (queue == nullptr || elem == nullptr) return;
  InsertByPrio(queue, elem, &QUE::next2);
}

QUE* deque_back(QueHead* queue) {
  return queue == nullptr ? nullptr : RemoveHead(queue, &QUE::next2);
}

QUE* id_in_que(QueHead* queue, short key, QUE** pred) {
  if (queue == nullptr) {
    if (pred != nullptr) *pred = nullptr;
    return nullptr;
  }
  return Find(queue, key, pred, &QUE::id);
}

QUE* did_in_que(QueHead* queue, short key, QUE** pred) {
  if (queue == nullptr) {
    if (pred != nullptr) *pred = nullptr;
    return nullptr;
  }
  return Find(queue, key, pred, &QUE::did);
}

void delque(QueHead* queue, QUE* elem, QUE* pred) {
  if (queue == nullptr || elem == nullptr || queue->head == nullptr) return;
  if (elem == queue->head) {
    queue->head = elem->next;
    if (elem == queue->tail) queue->tail = EmptyTail(queue);
    return;
  }
  // Without its predecessor an inner element cannot be unlinked: refuse.
  if (pred == nullptr) return;
  pred->next = elem->next;
  if (elem == queue->tail) queue->tail = pred;
}

QUE* del_in_que(QueHead* queue, short key) { return DeleteByKey(queue, key, &QUE::id); }

QUE* del_did_in_que(QueHead* queue, short key) { return DeleteByKey(queue, key, &QUE::did); }
