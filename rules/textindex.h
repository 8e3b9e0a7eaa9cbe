// A table of texts searched often and built once: each text added gets a
// number (0, 1, ... in the order of adding), and a search gives the number
// of a text or -1.  Open addressing over a power-of-two number of slots,
// each holding its text's hash, so that a search costs one hash and
// usually one comparison.  A small bit set by other bits of the hash,
// eight bits a text, turns most searches for absent texts away before they
// touch the slots.  The texts are kept one after the other in one pool.
//
// Everything a search reads is a handful of flat arrays (TextIndexView),
// so an index built once may be written out and searched in place where
// it was compiled into the program.
#ifndef CONCEPT_RULES_TEXTINDEX_H_
#define CONCEPT_RULES_TEXTINDEX_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// A 64-bit hash of the bytes, eight at a time (inline: every word's texts
// are hashed for the word lists and the concept table).
inline std::uint64_t TextHash64(std::string_view text) {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = text.size() * kMul;
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * kMul;
    h ^= h >> 29;
  }
  // The last 0 to 7 bytes as a little-endian number, read by two loads of a
  // fixed size that may overlap.
  std::uint64_t v = 0;
  if (text.size() >= 8 && n > 0) {
    std::memcpy(&v, p + n - 8, 8);
    v >>= 8 * (8 - n);
  } else if (n >= 4) {
    std::uint32_t lo, hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + n - 4, 4);
    v = lo | std::uint64_t{hi} << (8 * (n - 4));
  } else if (n >= 2) {
    std::uint16_t lo, hi;
    std::memcpy(&lo, p, 2);
    std::memcpy(&hi, p + n - 2, 2);
    v = lo | std::uint64_t{hi} << (8 * (n - 2));
  } else if (n == 1) {
    v = static_cast<unsigned char>(p[0]);
  }
  h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 32);
}

struct TextSlot {
  std::uint64_t hash;
  std::int32_t id;  // -1: free
};

// Bytes [off, off + len) of a pool.
struct TextRef {
  std::uint32_t off;
  std::uint32_t len;
};

// Records [first, first + count) of an array.
struct RecordRange {
  std::uint32_t first;
  std::uint32_t count;
};

// Texts kept one after the other, each followed by a NUL, so that a text
// may also be read as a C string.
struct TextPool {
  std::string bytes;

  // Where the text is kept now.
  TextRef Put(std::string_view s);
};

// Appends v to *ints; where it is there.
RecordRange PutInts(std::vector<std::int32_t>* ints, const std::vector<int>& v);

// The arrays a search reads.
struct TextIndexView {
  const TextSlot* slots = nullptr;  // a power of two of them, or none
  std::size_t nslots = 0;
  const std::uint64_t* filter = nullptr;  // nslots * 4 bits
  const TextRef* texts = nullptr;         // by number
  std::size_t ntexts = 0;
  const char* pool = nullptr;

  // The number of the text, or -1.  Most texts searched are absent, and
  // most of those are turned away by the filter here, without a call.
  int Find(std::string_view text) const { return Find(text, TextHash64(text)); }
  int Find(std::string_view text, std::uint64_t hash) const {
    if (nslots == 0) return -1;
    const std::size_t b = FilterBit(hash, nslots * 4);
    if (((filter[b >> 6] >> (b & 63)) & 1u) == 0) return -1;
    return Probe(text, hash);
  }
  // The bit of a filter of `bits` bits that a hash sets.
  static std::size_t FilterBit(std::uint64_t hash, std::size_t bits) { return (hash >> 32) & (bits - 1); }
  // The slots' search, once the filter has let the text pass.
  int Probe(std::string_view text, std::uint64_t hash) const;
  std::string_view Text(int id) const {
    const TextRef& t = texts[id];
    return std::string_view(pool + t.off, t.len);
  }
};

class TextIndex {
 public:
  // The number of the text, added now when it is new.
  int Add(std::string_view text);
  // Room for n texts in all: adding up to that many moves nothing.
  void Reserve(std::size_t n);
  // The number of the text, or -1.
  int Find(std::string_view text) const { return View().Find(text); }
  int Find(std::string_view text, std::uint64_t hash) const { return View().Find(text, hash); }
  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  // The arrays as they are now (valid until the next Add or Reserve).
  TextIndexView View() const {
    return TextIndexView{slots_.data(), slots_.size(), filter_.data(), texts_.data(), texts_.size(),
                         pool_.data()};
  }

 private:
  // Twice the slots (16 at first).
  void Grow();
  // size slots (a power of two, more than there are texts), every text
  // placed again.
  void Rehash(std::size_t size);
  std::vector<TextSlot> slots_;
  std::vector<std::uint64_t> filter_;  // slots_.size() * 4 bits
  std::vector<TextRef> texts_;
  std::string pool_;
};

// A table of endings, searched from the end of a text: a tree whose path
// from the root spells an ending backwards.  A node's children are records
// [first, first + count) of the nodes, by ascending byte; id is the number
// of the ending that ends at the node (0, 1, ... in the order of adding), or
// -1.  Node 0 is the root.  The root has a child for every byte value (one
// with no ending and no children where no ending ends with the byte), so
// that the child of a text's last byte is found without a search.
struct SuffixNode {
  std::uint32_t first;
  std::uint16_t count;
  unsigned char byte;
  std::int32_t id;
};

struct SuffixIndexView {
  const SuffixNode* nodes = nullptr;
  std::size_t nnodes = 0;
  std::size_t nendings = 0;

  // Calls f(id) for every ending that the n bytes at text end with, the
  // shortest first.
  template <typename F>
  void Each(const char* text, std::size_t n, F f) const {
    if (nnodes == 0 || n == 0) return;
    const SuffixNode* node = nodes + nodes->first + static_cast<unsigned char>(text[--n]);
    if (node->id >= 0) f(node->id);
    while (n > 0) {
      const unsigned char c = static_cast<unsigned char>(text[--n]);
      const SuffixNode* kid = nodes + node->first;
      const SuffixNode* const end = kid + node->count;
      while (kid < end && kid->byte < c) ++kid;
      if (kid == end || kid->byte != c) return;
      node = kid;
      if (node->id >= 0) f(node->id);
    }
  }
};

class SuffixIndex {
 public:
  // The number of the ending, added now when it is new; -1 for an empty
  // ending, which no text ends with.
  int Add(std::string_view ending);
  std::size_t size() const { return static_cast<std::size_t>(count_); }
  // The nodes as they are now (valid until the next Add).
  SuffixIndexView View() const;

 private:
  struct Branch {
    std::vector<std::pair<unsigned char, int>> kids;  // byte, branch
    int id = -1;
  };
  std::vector<Branch> tree_ = std::vector<Branch>(1);
  int count_ = 0;
  mutable std::vector<SuffixNode> nodes_;
  mutable bool laid_out_ = false;
};

#endif  // CONCEPT_RULES_TEXTINDEX_H_
