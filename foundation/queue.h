// Intrusive singly linked queues.  A record that can be queued begins with a
// QUE header (as its first member or its base); the queue itself is a
// QueHead.  Nothing here allocates or frees: the caller owns every element
// before, while and after it is queued.
//
// An empty queue has a null head and its tail points at the QueHead itself
// (stored as a QUE* but never used as one: emptiness is decided by head
// alone).  The main chain links through `next`; `enque_back`,
// `enque_prio_back` and `deque_back` use `next2`, so that a record can sit in
// two queues at once.  Searches and deletions walk the main chain only.
#ifndef CONCEPT_FOUNDATION_QUEUE_H_
#define CONCEPT_FOUNDATION_QUEUE_H_

// Plain structs: a new record is zeroed by its owner, a queue goes through
// initque before first use.
struct QUE {
  QUE* next;           // main chain; null at the tail
  QUE* next2;          // second chain
  short id;            // key of id_in_que / del_in_que; set by enque_prio for priority 255
  short did;           // key of did_in_que / del_did_in_que
  short seq;           // written by enque: 1 in an empty queue, else tail's seq + 1
  unsigned char prio;  // order of enque_prio; 255 asks for the end and the next number
};

struct QueHead {
  QUE* head;  // first element, null when empty
  QUE* tail;  // last element, or the QueHead itself when empty
};

// Empties the queue (the elements it held are not touched); returns it.
// (initque, enque and deque are inline: the records of every sentence go
// through them.)
inline QueHead* initque(QueHead* queue) {
  if (queue != nullptr) {
    queue->head = nullptr;
    queue->tail = reinterpret_cast<QUE*>(queue);
  }
  return queue;
}

// Appends through next and numbers seq.
inline void enque(QueHead* queue, QUE* elem) {
  if (queue == nullptr || elem == nullptr) return;
  if (queue->head == nullptr) {
    elem->seq = 1;
    queue->head = elem;
  } else {
    // 16-bit numbering: 32767 + 1 wraps to -32768.
    elem->seq = static_cast<short>(static_cast<unsigned short>(queue->tail->seq) + 1u);
    queue->tail->next = elem;
  }
  queue->tail = elem;
  elem->next = nullptr;
}
void enque_back(QueHead* queue, QUE* elem);       // append through next2
void enque_prio(QueHead* queue, QUE* elem);       // insert by prio through next
void enque_prio_back(QueHead* queue, QUE* elem);  // the same through next2

// Removes and returns the head, or null.
inline QUE* deque(QueHead* queue) {
  if (queue == nullptr) return nullptr;
  QUE* e = queue->head;
  if (e != nullptr) {
    queue->head = e->next;
    if (e == queue->tail) queue->tail = reinterpret_cast<QUE*>(queue);
  }
  return e;
}
QUE* deque_back(QueHead* queue);  // the same following next2

// The first element whose id (did) equals the key, or null.  *pred receives
// its predecessor, the element itself when it is the head; when nothing is
// found, the last element (null for an empty queue).  pred may be null.
QUE* id_in_que(QueHead* queue, short key, QUE** pred);
QUE* did_in_que(QueHead* queue, short key, QUE** pred);

// Unlinks elem, whose predecessor is pred (ignored when elem is the head),
// from the main chain.  elem's own next is left as it was.
void delque(QueHead* queue, QUE* elem, QUE* pred);

// Search by id (did) and unlink; the unlinked element or null.
QUE* del_in_que(QueHead* queue, short key);
QUE* del_did_in_que(QueHead* queue, short key);

#endif  // CONCEPT_FOUNDATION_QUEUE_H_
