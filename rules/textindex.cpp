// A table of texts searched often and built once.
#include "rules/textindex.h"

#include <algorithm>
#include <cstring>

// Linear probing from the slot picked by the low bits of the hash, stepping one slot at a time and
// wrapping through the mask. The stored hash is compared before the text, so most slots are passed
// over without reading the pool. The first free slot means the text is absent; the loop has no
// other exit, so it needs at least one free slot.
int TextIndexView::Probe(std::string_view text, std::uint64_t hash) const {
  const std::size_t mask = nslots - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const TextSlot& s = slots[i];
    if (s.id < 0) return -1;
    if (s.hash == hash && Text(s.id) == text) return s.id;
  }
}

int TextIndex::Add(std::string_view text) {
  const std::uint64_t hash = TextHash64(text);
  const int found = Find(text, hash);
  if (found >= 0) return found;
  // At most half of the slots are taken, so a search always meets a free one.
  if ((texts_.size() + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].id >= 0) i = (i + 1) & mask;
  // The new id is the count of texts before this push_back, so ids follow the order of adding.
  slots_[i] = TextSlot{hash, static_cast<std::int32_t>(texts_.size())};
  // The filter has four bits a slot, so filter_.size() * 64 equals the nslots * 4 that Find uses.
  // The bit comes from the high half of the hash, and the slot from the low half.
  const std::size_t b = TextIndexView::FilterBit(hash, filter_.size() * 64);
  filter_[b >> 6] |= std::uint64_t{1} << (b & 63);
  texts_.push_back(TextRef{static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(text.size())});
  pool_.append(text);
  return slots_[i].id;
}

// Doubles from 16, or from the current size, until n texts fill at most half. For n = 20: 40 > 16
// gives 32, then 40 > 32 gives 64. It never shrinks the table.
void TextIndex::Reserve(std::size_t n) {
  std::size_t size = slots_.empty() ? 16 : slots_.size();
  while (n * 2 > size) size *= 2;
  if (size > slots_.size()) Rehash(size);
  texts_.reserve(n);
}

void TextIndex::Grow() { Rehash(slots_.empty() ? 16 : slots_.size() * 2); }

// Texts are placed again from their stored hashes, so no text is hashed again. A size below 64
// would leave the filter without words; Grow and Reserve always pass at least 16.
void TextIndex::Rehash(std::size_t size) {
  std::vector<TextSlot> old = std::move(slots_);
  slots_.assign(size, TextSlot{0, -1});
  filter_.assign(slots_.size() * 4 / 64, 0);
  const std::size_t mask = slots_.size() - 1;
  for (const TextSlot& s : old) {
    if (s.id < 0) continue;
    const std::size_t b = TextIndexView::FilterBit(s.hash, filter_.size() * 64);
    filter_[b >> 6] |= std::uint64_t{1} << (b & 63);
    std::size_t i = s.hash & mask;
    while (slots_[i].id >= 0) i = (i + 1) & mask;
    slots_[i] = s;
  }
}

TextRef TextPool::Put(std::string_view s) {
  // The offset is taken before appending; len leaves out the NUL added after it.
  const TextRef r{static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(s.size())};
  bytes.append(s);
  bytes.push_back('\0');
  return r;
}

RecordRange PutInts(std::vector<std::int32_t>* ints, const std::vector<int>& v) {
  const RecordRange r{static_cast<std::uint32_t>(ints->size()), static_cast<std::uint32_t>(v.size())};
  ints->insert(ints->end(), v.begin(), v.end());
  return r;
}

// Walks the ending from its last byte, keeping each branch's kids sorted by byte. An ending added
// again finds its old node and gets its old id back.
int SuffixIndex::Add(std::string_view ending) {
  if (ending.empty()) return -1;
  int b = 0;
  for (std::size_t i = ending.size(); i > 0; --i) {
    const unsigned char c = static_cast<unsigned char>(ending[i - 1]);
    std::vector<std::pair<unsigned char, int>>& kids = tree_[static_cast<std::size_t>(b)].kids;
    const auto at = std::lower_bound(kids.begin(), kids.end(), std::make_pair(c, 0),
                                     [](const auto& x, const auto& y) { return x.first < y.first; });
    if (at != kids.end() && at->first == c) {
      b = at->second;
      continue;
    }
    const int fresh = static_cast<int>(tree_.size());
    kids.insert(at, {c, fresh});
    tree_.emplace_back();  // kids is not used after this: it may move
    b = fresh;
  }
  Branch& end = tree_[static_cast<std::size_t>(b)];
  if (end.id < 0) end.id = count_++;
  // Any Add makes the laid-out nodes stale, so View builds them again.
  laid_out_ = false;
  return end.id;
}

SuffixIndexView SuffixIndex::View() const {
  if (!laid_out_) {
    // Breadth first, so that the children of a node lie side by side; the
    // root's are one a byte value, those of no branch (-1) without children.
    nodes_.assign(1, SuffixNode{0, 0, 0, tree_[0].id});
    // order[i] is the branch behind node i, or -1 for a root child that has no ending. Those nodes
    // keep first 0 and count 0.
    std::vector<int> order(1, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] < 0) continue;
      const Branch& b = tree_[static_cast<std::size_t>(order[i])];
      nodes_[i].first = static_cast<std::uint32_t>(nodes_.size());
      if (i == 0) {
        nodes_[i].count = 256;
        auto kid = b.kids.begin();
        for (int c = 0; c < 256; ++c) {
          const bool kept = kid != b.kids.end() && kid->first == c;
          const int k = kept ? (kid++)->second : -1;
          order.push_back(k);
          nodes_.push_back(SuffixNode{0, 0, static_cast<unsigned char>(c), kept ? tree_[static_cast<std::size_t>(k)].id : -1});
        }
        continue;
      }
      // A branch has at most one kid per byte value, so count never goes above 256.
      nodes_[i].count = static_cast<std::uint16_t>(b.kids.size());
      for (const auto& [c, k] : b.kids) {
        order.push_back(k);
        nodes_.push_back(SuffixNode{0, 0, c, tree_[static_cast<std::size_t>(k)].id});
      }
    }
    laid_out_ = true;
  }
  // With no endings, nnodes is 0, so Each returns at once.
  return SuffixIndexView{nodes_.data(), count_ > 0 ? nodes_.size() : 0, static_cast<std::size_t>(count_)};
}
