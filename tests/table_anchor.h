// Anchors of the built-in tables: a row count and a SHA-256 of the rows as
// the program decoded them, written into the tests as constants taken from
// the tables' documentation.  A table file edited into another table that
// still parses and prints back keeps passing its round trip; it fails here.
//
// The decoded rows of a table are serialised as bytes: each row's cells
// joined by a tab, each row ended by a line feed.  A text cell is its
// decoded bytes (escapes resolved), a number is written in decimal, a
// missing text (NULL, or no replacement) is the single byte 0x00, which no
// decoded text holds.
#ifndef CONCEPT_TESTS_TABLE_ANCHOR_H_
#define CONCEPT_TESTS_TABLE_ANCHOR_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace table_anchor {

// SHA-256 of the bytes, as 64 lower-case hex digits.
inline std::string Sha256Hex(const std::string& bytes) {
  static const std::uint32_t k[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
      0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
      0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
      0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
      0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
      0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
      0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
      0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
      0xc67178f2};
  std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };

  // The message, a 1 bit, zeros up to 56 bytes modulo 64, the bit length.
  std::string m = bytes;
  const std::uint64_t bits = static_cast<std::uint64_t>(bytes.size()) * 8;
  m.push_back(static_cast<char>(0x80));
  while (m.size() % 64 != 56) m.push_back('\0');
  for (int i = 7; i >= 0; --i) m.push_back(static_cast<char>((bits >> (i * 8)) & 0xFF));

  for (std::size_t off = 0; off < m.size(); off += 64) {
    std::uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      w[i] = 0;
      for (int j = 0; j < 4; ++j)
        w[i] = (w[i] << 8) | static_cast<unsigned char>(m[off + static_cast<std::size_t>(i * 4 + j)]);
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      const std::uint32_t ch = (e & f) ^ (~e & g);
      const std::uint32_t t1 = hh + s1 + ch + k[i] + w[i];
      const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + maj;
      hh = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += hh;
  }
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (std::uint32_t v : h)
    for (int i = 28; i >= 0; i -= 4) out.push_back(hex[(v >> i) & 0xF]);
  return out;
}

// Decoded rows, built cell by cell.
class Rows {
 public:
  Rows& Text(const std::string& bytes) { return Cell(bytes); }
  Rows& Text(const char* bytes) { return bytes != nullptr ? Cell(bytes) : Cell(std::string(1, '\0')); }
  Rows& Number(long v) { return Cell(std::to_string(v)); }
  Rows& Missing() { return Cell(std::string(1, '\0')); }
  void End() {
    text_ += '\n';
    ++count_;
    open_ = false;
  }
  // Lines taken whole, one row each (tables kept in a line notation).
  void Lines(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      Text(text.substr(at, end - at)).End();
      at = end + 1;
    }
  }
  std::size_t count() const { return count_; }
  std::string sha256() const { return Sha256Hex(text_); }

 private:
  Rows& Cell(const std::string& bytes) {
    if (open_) text_ += '\t';
    text_ += bytes;
    open_ = true;
    return *this;
  }
  std::string text_;
  std::size_t count_ = 0;
  bool open_ = false;
};

// The rows of a rule table ended by a null pattern: pattern, result (or
// NULL) and action of every rule.
template <class Rule>
Rows PatternRows(const Rule* r) {
  Rows rows;
  for (; r->pattern != nullptr; ++r) rows.Text(r->pattern).Text(r->result).Number(r->action).End();
  return rows;
}

}  // namespace table_anchor

#endif  // CONCEPT_TESTS_TABLE_ANCHOR_H_
