// An open-addressing table (linear probing, at most half full) that files
// records by their keys' hashes.  A slot is eight bytes: the low half of the
// hash, which places it, and where the record lies in its owner's store.
// The owner keeps the records and their keys; small slots keep the table,
// which doubles as records come in and is written anew each time, on few
// pages.
#ifndef CONCEPT_FOUNDATION_RECORDSLOTS_H_
#define CONCEPT_FOUNDATION_RECORDSLOTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordSlots {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // The records filed.
  std::size_t Count() const { return count_; }

  // The record filed under the hash of which same(record) holds, or kNone.
  template <class Same>
  std::uint32_t Find(std::uint64_t hash, Same&& same) const {
    if (slots_.empty()) return kNone;
    const auto low = static_cast<std::uint32_t>(hash);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = low & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (s.record == kNone) return kNone;
      if (s.hash == low && same(s.record)) return s.record;
    }
  }

  // Files a record not filed yet.  The table starts at 1,024 slots and
  // doubles, every record placed again, before it is half full.
  void Add(std::uint64_t hash, std::uint32_t record) {
    if (2 * (count_ + 1) > slots_.size()) {
      std::vector<Slot> old(slots_.empty() ? 1024 : 2 * slots_.size(), Slot{0, kNone});
      old.swap(slots_);
      for (const Slot& s : old)
        if (s.record != kNone) Place(s);
    }
    Place(Slot{static_cast<std::uint32_t>(hash), record});
    ++count_;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t record;
  };
  void Place(Slot s) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = s.hash & mask;
    while (slots_[i].record != kNone) i = (i + 1) & mask;
    slots_[i] = s;
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

#endif  // CONCEPT_FOUNDATION_RECORDSLOTS_H_
