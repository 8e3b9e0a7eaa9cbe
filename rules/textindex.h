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
#include <string>
#include <string_view>
#include <vector>

// A 64-bit hash of the bytes, eight at a time.
std::uint64_t TextHash64(std::string_view text);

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

  // The number of the text, or -1.
  int Find(std::string_view text) const { return Find(text, TextHash64(text)); }
  int Find(std::string_view text, std::uint64_t hash) const;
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

#endif  // CONCEPT_RULES_TEXTINDEX_H_
