// A table of texts searched often and built once: each text added gets a
// number (0, 1, ... in the order of adding), and a search gives the number
// of a text or -1.  Open addressing over a power-of-two number of slots,
// each holding its text's hash, so that a search costs one hash and
// usually one comparison.  A small bit set by other bits of the hash,
// eight bits a text, turns most searches for absent texts away before they
// touch the slots.
#ifndef CONCEPT_RULES_TEXTINDEX_H_
#define CONCEPT_RULES_TEXTINDEX_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A 64-bit hash of the bytes, eight at a time.
std::uint64_t TextHash64(std::string_view text);

class TextIndex {
 public:
  // The number of the text, added now when it is new.
  int Add(std::string_view text);
  // Room for n texts in all: adding up to that many moves nothing.
  void Reserve(std::size_t n);
  // The number of the text, or -1.
  int Find(std::string_view text) const { return Find(text, TextHash64(text)); }
  int Find(std::string_view text, std::uint64_t hash) const;
  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }

 private:
  struct Slot {
    std::uint64_t hash;
    int id;  // -1: free
  };
  // Twice the slots (16 at first).
  void Grow();
  // size slots (a power of two, more than there are texts), every text
  // placed again.
  void Rehash(std::size_t size);
  static std::size_t FilterBit(std::uint64_t hash, std::size_t bits) { return (hash >> 32) & (bits - 1); }
  std::vector<Slot> slots_;
  std::vector<std::uint64_t> filter_;  // slots_.size() * 4 bits
  std::vector<std::string> texts_;
};

#endif  // CONCEPT_RULES_TEXTINDEX_H_
