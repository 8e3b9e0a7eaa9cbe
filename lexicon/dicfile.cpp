#include "lexicon/dicfile.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/codepage.h"
#include "foundation/counters.h"
#include "foundation/recordslots.h"
#include "lexicon/dicsys.h"
#include "platform/fileio.h"
#include "platform/strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

short g_dic_errno = 0;

short Fail(short err) {
  g_dic_errno = err;
  return err;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsSeparator(unsigned char c) {
  static const char kSeparators[] = " \".-/&~():[]%$#@+=;<>,'";
  return c != 0 && std::strchr(kSeparators, c) != nullptr;
}

// A letter of the keys of a dictionary in `language`.
bool IsKeyLetter(char language, unsigned char c) {
  switch (language) {
    case 'E': return c >= 'a' && c <= 'z';
    case 'R': return isruoemlower(c) != 0;
    case 'D':
    case 'F': return isoemlower(c) != 0;
    default: return c != 0;
  }
}

bool KnownAlphabet(short n) { return n == 26 || n == 32 || n == 43; }

// Number of index cells for an alphabet size and depth (0 when unknown).
std::int64_t CellCount(short n, short depth) {
  if (!KnownAlphabet(n)) return 0;
  std::int64_t row = n + 1;
  return depth == 3 ? n * row * row : n * row;
}

template <class T>
T* FailNull(short err) {
  g_dic_errno = err;
  return nullptr;
}

// The first len bytes of the 48-byte signature field: the signature text,
// then 4 NUL bytes.
bool SignatureMatches(const DicHeader& hd, std::size_t len) {
  for (std::size_t i = 0; i < len && i < sizeof hd.signature; ++i) {
    char want = i < sizeof kDicSignature - 1 ? kDicSignature[i] : 0;
    if (hd.signature[i] != want) return false;
  }
  return true;
}

// Reads n bytes at the current position or, with pos not negative, at
// file offset pos, leaving the descriptor's position alone (processes
// forked since the open share it); the count that arrived, -1 on error.
long ReadFull(int fd, void* buf, long n, long pos = -1) {
  long done = 0;
  while (done < n) {
    char* at = static_cast<char*>(buf) + done;
    const unsigned long want = static_cast<unsigned long>(n - done);
    long r = pos < 0 ? plat::Read(fd, at, want) : plat::ReadAt(fd, at, want, pos + done);
    if (r < 0) return -1;
    if (r == 0) break;
    done += r;
  }
  return done;
}

// Everything the header promises must fit the file before any of its
// numbers is used.  sigLen: bytes of the signature field compared.
bool HeaderIsValid(const DicHeader& hd, std::int64_t length, std::size_t sigLen) {
  if (!SignatureMatches(hd, sigLen)) return false;
  if (!zr_dict_chk_csd(&hd)) return false;
  if (hd.version < kDicVersion) return false;
  if (!KnownAlphabet(hd.abcSize)) return false;
  if (hd.fileSize > length) return false;
  if (hd.indexOffset < kDicHeaderSize || hd.indexOffset > length) return false;
  if (hd.textOffset < kDicHeaderSize || hd.textOffset > hd.indexOffset) return false;
  // The index that the alphabet and the depth give must fit the file, and
  // nothing but a letter table (perhaps short) may follow it: a header with
  // a wrong depth or alphabet announces an index of another size.
  std::int64_t indexEnd = hd.indexOffset + 4 * CellCount(hd.abcSize, hd.depth);
  return indexEnd <= length && length - indexEnd <= std::int64_t(sizeof(LetterEntry)) * hd.abcSize;
}

// The header of an open file; 0, or 195 / 202.
short ReadHeader(int fd, DicHeader* hd, std::int64_t* length, std::size_t sigLen) {
  plat::FileStatus st;
  if (plat::FStat(fd, &st) == 0 && st.is_dir) return DIC_ERR_IO;
  long len = plat::Seek(fd, 0, SEEK_END);
  if (len < 0 || plat::Seek(fd, 0, SEEK_SET) != 0) return DIC_ERR_IO;
  long got = ReadFull(fd, hd, kDicHeaderSize);
  if (got < 0) return DIC_ERR_IO;
  if (got < kDicHeaderSize) return DIC_ERR_FORMAT;
  if (!HeaderIsValid(*hd, len, sigLen)) return DIC_ERR_FORMAT;
  *length = len;
  return DIC_OK;
}

}  // namespace

namespace {

// The bytes looked at where a filled index cell points: its line feed and
// the start of the line after it, enough to hold any key and its '*'.
constexpr std::int32_t kCellLook = 256;

// Whether the want bytes at look (those at a filled cell, cut at the end of
// the text) hold what the cell promises: the line feed before the first line
// of a block, and that line: a key (not empty) and the '*' that ends it,
// before the next line feed and the end of the text.
bool CellLineIsWhole(const char* look, std::int32_t want) {
  if (want < 3 || look[0] != '\n' || look[1] == '\n' || look[1] == '*') return false;
  for (std::int32_t i = 2; i < want; ++i) {
    if (look[i] == '*') return true;
    if (look[i] == '\n') return false;
  }
  // A key longer than the look is not judged; a text that ends first is
  // damaged.
  return want == kCellLook;
}

}  // namespace

// The searches of a handle, by mode and key: where the line found begins
// (-1: none) and, on disk, the end of the region searched.  The line a
// search returns, and the lines dicnext reads after it, depend only on
// these and on the text; a search seen before is answered by reading from
// the line found.  On disk, offsets in the file; in memory, in the text.
//
// The searches' records (where the search found its line, its mode, its
// key) follow one another in one store, filed by a hash of the mode and
// the key, so that a probe builds nothing.
struct DicFinds {
  struct Found {
    std::int32_t line;
    std::int32_t end;
  };
  struct Record {
    Found found;
    std::uint16_t len;  // the key's length; the key follows the record
    short mode;
  };
  static_assert(sizeof(Record) == 12);
  // The longest key remembered.
  static constexpr std::size_t kLongest = 0xFFFF;
  RecordSlots slots;
  std::string records;

  static std::uint64_t Hash(const char* key, std::size_t len, short mode) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint16_t>(mode);
    for (std::size_t i = 0; i < len; ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001b3ull;
    return h ^ h >> 29;
  }
  Record RecordAt(std::uint32_t at) const {
    Record r;
    std::memcpy(&r, records.data() + at, sizeof r);
    return r;
  }
  // The place of the search's record, or RecordSlots::kNone.
  std::uint32_t Find(std::uint64_t hash, const char* key, std::size_t len, short mode) const {
    return slots.Find(hash, [&](std::uint32_t at) {
      const Record r = RecordAt(at);
      return r.mode == mode && r.len == len && std::memcmp(records.data() + at + sizeof r, key, len) == 0;
    });
  }
  // Remembers a search not remembered yet.
  void Add(std::uint64_t hash, const char* key, std::size_t len, short mode, Found found) {
    const Record r{found, static_cast<std::uint16_t>(len), mode};
    slots.Add(hash, static_cast<std::uint32_t>(records.size()));
    records.append(reinterpret_cast<const char*>(&r), sizeof r);
    records.append(key, len);
  }
  void Clear() {
    slots.Clear();
    records.clear();
  }

  // A text held whole in memory: the lines that follow a line feed, sorted
  // by their bytes up to the next line feed or the text's end, so that the
  // lines beginning with a key lie side by side; sorted at the first search
  // (the text never changes).
  struct Line {
    std::int32_t off, len;
  };
  std::vector<Line> lines;
  bool linesSorted = false;

  // The length of the region of each index cell searched so far (ArtLenX),
  // by the cell's number and whether a two-letter prefix was searched.  The
  // index never changes while the handle is open.
  std::unordered_map<std::int64_t, std::int32_t> regions;

  // The place in text[0, size) of the first line that follows a line feed
  // and begins with pat, which holds no line feed; -1 when none does.
  std::int32_t FirstLineWith(const char* text, std::int32_t size, std::string_view pat) {
    auto view = [text](const Line& l) { return std::string_view(text + l.off, static_cast<std::size_t>(l.len)); };
    if (!linesSorted) {
      try {
        const char* end = text + size;
        for (const char* p = text; (p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr;) {
          ++p;
          const char* e = static_cast<const char*>(std::memchr(p, '\n', end - p));
          lines.push_back(Line{static_cast<std::int32_t>(p - text), static_cast<std::int32_t>((e != nullptr ? e : end) - p)});
        }
      } catch (...) {
        std::vector<Line>().swap(lines);
        throw;
      }
      // Sorted by their first eight bytes as one number (zeros after a
      // shorter line), which orders them as their texts do, and by the
      // whole texts where those bytes are the same.
      struct Keyed {
        std::uint64_t head;
        Line line;
      };
      std::vector<Keyed> keyed;
      keyed.reserve(lines.size());
      for (const Line& l : lines) {
        unsigned char b[8] = {};
        std::memcpy(b, text + l.off, std::min<std::size_t>(8, static_cast<std::size_t>(l.len)));
        std::uint64_t head = 0;
        for (unsigned char c : b) head = head << 8 | c;
        keyed.push_back(Keyed{head, l});
      }
      std::sort(keyed.begin(), keyed.end(), [&](const Keyed& x, const Keyed& y) {
        return x.head != y.head ? x.head < y.head : view(x.line) < view(y.line);
      });
      for (std::size_t i = 0; i < keyed.size(); ++i) lines[i] = keyed[i].line;
      linesSorted = true;
    }
    auto it = std::lower_bound(lines.begin(), lines.end(), pat,
                               [&](const Line& l, std::string_view k) { return view(l) < k; });
    std::int32_t first = -1;
    for (; it != lines.end() && view(*it).starts_with(pat); ++it)
      if (first < 0 || it->off < first) first = it->off;
    return first;
  }
};

namespace {

// Searches remembered per handle before the memory starts afresh.
constexpr std::size_t kDicFindsLimit = 1 << 16;
// The bytes of records stored before the memory starts afresh.
constexpr std::size_t kDicFindsKeyBytes = std::size_t{1} << 28;
// The piece read first from a line found before.
constexpr std::int32_t kDicFirstPiece = 256;
// The longest line a search in the copy of the text answers itself, far
// below the piece size.
constexpr std::int32_t kDicImageLineMost = 1024;

void FreeHandle(DicHandler* h) {
  delete h->finds;
  if (h->fd >= 0) plat::Close(h->fd);
  std::free(h->index);
  std::free(h->letters);
  std::free(h->fileName);
  std::free(h->textImage);
  std::free(h->imageBlocks);
  if (h->ownsBuffer) std::free(h->buffer);
  if (h->bufferUser && *h->bufferUser == h) *h->bufferUser = nullptr;
  delete h;
}

DicHandler* OpenFailed(DicHandler* h, short err) {
  FreeHandle(h);
  g_dic_errno = err;
  return nullptr;
}

// ---- Index order -------------------------------------------------------------

// The cell after (a, b, c) in index order; false at the end.  Depth 3: for
// each a, (a,N,N), then for each b, (a,b,N), (a,b,0) ... (a,b,N-1).  Depth 2
// keeps c at N: for each a, (a,N), (a,0) ... (a,N-1).
bool NextCell(short n, bool three, short& a, short& b, short& c) {
  if (!three) {
    c = n;
    if (b == n) {
      b = 0;
    } else if (b < n - 1) {
      ++b;
    } else {
      if (a + 1 >= n) return false;
      ++a;
      b = n;
    }
    return true;
  }
  if (b == n) {
    b = 0;
    c = n;
  } else if (c == n) {
    c = 0;
  } else if (c < n - 1) {
    ++c;
  } else if (b < n - 1) {
    ++b;
    c = n;
  } else {
    if (a + 1 >= n) return false;
    ++a;
    b = n;
    c = n;
  }
  return true;
}

bool InRange(short n, short p1, short p2, short p3) {
  return p1 >= 0 && p1 < n && p2 >= 0 && p2 <= n && p3 >= 0 && p3 <= n;
}

std::int64_t Cell2(short n, short p1, short p2) { return std::int64_t(p1) * (n + 1) + p2; }
std::int64_t Cell3(short n, short p1, short p2, short p3) {
  return (std::int64_t(p1) * (n + 1) + p2) * (n + 1) + p3;
}

// How many cells of an index are filled (not -1).
std::size_t FilledCells(const std::int32_t* index, std::int64_t cells) {
  std::int64_t i = 0;
  std::int64_t empty = 0;
#if defined(__SSE2__)
  // Four cells at a time: the empty ones of each four, counted by a table.
  static constexpr unsigned char kBits[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
  const __m128i none = _mm_set1_epi32(-1);
  for (; i + 4 <= cells; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(index + i));
    empty += kBits[_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, none)))];
  }
#endif
  for (; i < cells; ++i) empty += index[i] == -1;
  return static_cast<std::size_t>(cells - empty);
}

// Whether the filled cells (not -1) of an index grow strictly in index order
// (NextCell's order, walked here in loops).  Their numbers and values are
// written, in that order, to cells and starts, which have room for every
// filled cell; *walked is how many.
bool CellsGrowInOrder(const std::int32_t* index, short n, bool three, std::int64_t* cells, std::int32_t* starts,
                      std::size_t* walked) {
  std::int32_t last = -1;
  std::size_t k = 0;
  auto grows = [&](std::int64_t cell) {
    const std::int32_t v = index[cell];
    if (v == -1) return true;
    if (v <= last) return false;
    last = v;
    cells[k] = cell;
    starts[k] = v;
    ++k;
    return true;
  };
  for (short a = 0; a < n; ++a) {
    if (!three) {
      if (!grows(Cell2(n, a, n))) return false;
      for (short b = 0; b < n; ++b)
        if (!grows(Cell2(n, a, b))) return false;
      continue;
    }
    if (!grows(Cell3(n, a, n, n))) return false;
    for (short b = 0; b < n; ++b) {
      if (!grows(Cell3(n, a, b, n))) return false;
      for (short c = 0; c < n; ++c)
        if (!grows(Cell3(n, a, b, c))) return false;
    }
  }
  *walked = k;
  return true;
}

// The first line feed at or after p; the bytes searched end in a line
// feed, with 15 readable bytes after it.
inline const char* FindLineFeed(const char* p) {
#if defined(__SSE2__)
  const __m128i lfs = _mm_set1_epi8('\n');
  for (;; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)));
    if (lf != 0) return p + std::countr_zero(lf);
  }
#else
  while (*p != '\n') ++p;
  return p;
#endif
}

#if defined(__SSE2__)
// The line feeds among the 32 bytes at p, as bits.
inline unsigned LineFeeds32(const char* p) {
  const __m128i lfs = _mm_set1_epi8('\n');
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v0, lfs))) |
         static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v1, lfs))) << 16;
}
#endif

// Where a line of the text ends: at its first line feed, the end of the
// bytes searched (which end in a line feed, with 15 readable bytes after
// it).  *star is its first '*', or its end when it holds none.
inline const char* LineEnd(const char* line, const char** star) {
#if defined(__SSE2__)
  const __m128i lfs = _mm_set1_epi8('\n');
  const __m128i stars = _mm_set1_epi8('*');
  for (const char* p = line;; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned lf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lfs)));
    const unsigned st = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, stars)));
    if ((lf | st) == 0) continue;
    const unsigned before = lf == 0 ? st : st & ((lf & -lf) - 1);  // the stars before the first line feed
    if (before == 0) {
      *star = p + std::countr_zero(lf);
      return *star;
    }
    *star = p + std::countr_zero(before);
    return lf != 0 ? p + std::countr_zero(lf) : FindLineFeed(p + 16);
  }
#else
  const char* p = line;
  while (*p != '\n' && *p != '*') ++p;
  *star = p;
  return FindLineFeed(p);
#endif
}

// How many bytes a and b share at their start, at most `most`; 8 bytes
// past a + most and b + most may be read.
inline std::size_t SharedLength(const char* a, const char* b, std::size_t most) {
  std::size_t same = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; same < most; same += 8) {  // eight bytes at a time
      std::uint64_t x, y;
      std::memcpy(&x, a + same, 8);
      std::memcpy(&y, b + same, 8);
      if (x != y) {
        same += static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
        break;
      }
    }
    return std::min(same, most);
  } else {
    while (same < most && a[same] == b[same]) ++same;
    return same;
  }
}

// What CheckLines carries from one piece of the text to the next.
struct LineCheck {
  const DicHandler* h = nullptr;
  const std::vector<std::int32_t>* starts = nullptr;  // where the blocks begin, in file order
  const std::vector<std::int64_t>* cells = nullptr;   // the index cell of each
  bool passedOver = false;                            // a line too long was not checked
  short firstLetter = 0;                              // of a key without a first letter of the alphabet
  short position[256] = {};                           // Index0 of each byte
  const char* previous = nullptr;           // the key before in the block (16 bytes readable)
  std::size_t previousLength = 0;           // 0: none
  std::size_t block = 0;                    // blocks begun before the line: starts[block - 1] is its own
  std::int64_t nextStart = INT64_MIN;       // where the next block begins (before the first line: at once)
  // The cell of the last key whose first three bytes were looked at: the
  // keys of a block mostly begin alike.
  char seen[3] = {};
  std::int64_t seenCell = -2;  // -1: no cell
};

// The cell a search for the key at line reads (OffsetX; the key is followed
// by its '*'), -1 for none.
std::int64_t KeyCell(const LineCheck& c, const char* line) {
  const DicHandler* h = c.h;
  const short n = h->abcSize;
  unsigned char letters[3];
  if (!DicKeyLetters(h->direction[0], h->depth, line, letters)) return -1;
  short p1 = letters[0] ? c.position[letters[0]] : n;
  const short p2 = letters[1] ? c.position[letters[1]] : n;
  const short p3 = h->depth == 3 && p2 != n && letters[2] ? c.position[letters[2]] : n;
  if (p1 == n) p1 = c.firstLetter;
  if (p1 == n) return -1;
  return h->depth == 3 ? Cell3(n, p1, p2, p3) : Cell2(n, p1, p2);
}

// Whether the key at line follows the key before (none when previousLength
// is 0) strictly, byte by byte (a key that the key before begins with, or
// the same key, does not); same: how many bytes they share at their start.
// Both keys are followed by readable bytes.  Without branches: which way it
// goes is the text's.
inline bool FollowsKey(const char* line, std::size_t keyLength, const char* previous, std::size_t previousLength,
                       std::size_t same) {
  const unsigned char a = static_cast<unsigned char>(line[same]), b = static_cast<unsigned char>(previous[same]);
  return (same < keyLength) & ((same >= previousLength) | (a > b));
}

// Whether the key at line lies in the cell of its block (the cell of the
// key before is kept with its first three bytes); a line before the first
// block lies in none.
bool InBlockCell(LineCheck& c, const char* line) {
  if (c.block == 0) return false;
  if (c.seenCell == -2 || line[0] != c.seen[0] || line[1] != c.seen[1] || line[2] != c.seen[2]) {
    std::memcpy(c.seen, line, 3);
    c.seenCell = KeyCell(c, line);
  }
  return c.seenCell == (*c.cells)[c.block - 1];
}

enum class Lines { kEnd, kMore, kDamaged };

// Checks the lines of a piece of the text from the one after *from (its
// line feed), the piece [buf, end) beginning at file offset bufPos; end[0]
// is a line feed, end[1] a NUL byte, 15 more bytes may be read.  kEnd: the
// text ends with the piece (last) and every line is sound; kDamaged; kMore:
// *from is set to the line feed before a line that goes on past the piece.
// Kept out of line: the loop keeps its state in registers.
[[gnu::noinline]] Lines CheckLines(LineCheck& c, const char* buf, const char* end, std::int64_t bufPos, bool last,
                                   std::int32_t* from) {
  const char* p = buf + *from + 1;  // the line looked at
  const char* previous = c.previous;
  std::size_t previousLength = c.previousLength;
  // A line from here on lies in a block after its own (the byte after the
  // next block's line feed), as an address: compared, never dereferenced.
  auto nextLine = [&]() -> std::uintptr_t {
    if (c.nextStart == INT64_MIN) return 0;
    if (c.nextStart == INT64_MAX || c.nextStart - bufPos >= end - buf) return UINTPTR_MAX;
    return reinterpret_cast<std::uintptr_t>(buf) + static_cast<std::uintptr_t>(c.nextStart - bufPos + 1);
  };
  std::uintptr_t next = nextLine();
  Lines result;
  for (;;) {
    while (*p == '\n') ++p;  // an empty line ends an article; end[1] ends the loop
    if (p > end) {           // the piece ends with a line feed
      *from = static_cast<std::int32_t>(end - 1 - buf);
      result = last ? Lines::kEnd : Lines::kMore;
      break;
    }
    const char* const line = p;
    if (reinterpret_cast<std::uintptr_t>(line) >= next) [[unlikely]] {
      // A block begins at its line feed or before.  (For a line that is not
      // checked, too long or going on past the piece, this is done again,
      // with the same outcome, at the next line checked.)
      const std::int64_t lineAt = bufPos + (line - 1 - buf);
      const std::vector<std::int32_t>& starts = *c.starts;
      while (c.block < starts.size() && starts[c.block] <= lineAt) ++c.block;
      c.nextStart = c.block < starts.size() ? starts[c.block] : INT64_MAX;
      next = nextLine();
      previousLength = 0;
    }
#if defined(__SSE2__)
    {
      // Most lines: the key and its '*' in the first sixteen bytes, which
      // also show where the key stops being the key before.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line));
      const unsigned lfs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
      const unsigned stars = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('*'))));
      const unsigned hits = lfs | stars;
      if ((hits & -hits & stars) != 0) {
        // The line's end in its first 48 bytes, and whether an empty line
        // follows it (most lines end an article).
        const char* lf = nullptr;
        unsigned after = 0;  // the line feeds from lf on, as bits
        if (lfs != 0) {
          lf = line + std::countr_zero(lfs);
          after = lfs >> std::countr_zero(lfs);
        } else if (const unsigned more = LineFeeds32(line + 16); more != 0) {
          lf = line + 16 + std::countr_zero(more);
          after = more >> std::countr_zero(more);
        }
        if (lf != nullptr && lf != end) {
          const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(previous));
          const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, before)));
          p = lf + 1 + (after >> 1 & 1);
          const std::size_t keyLength = static_cast<std::size_t>(std::countr_zero(stars));
          const std::size_t same =
              std::min(static_cast<std::size_t>(std::countr_zero(differ | 0x10000u)), std::min(previousLength, keyLength));
          if (!FollowsKey(line, keyLength, previous, previousLength, same)) return Lines::kDamaged;  // also an empty key
          previous = line;
          previousLength = keyLength;
          if (same < 3 && !InBlockCell(c, line)) return Lines::kDamaged;
          continue;
        }
      }
    }
#endif
    const char* star;
    const char* const lf = LineEnd(line, &star);
    const std::size_t length = static_cast<std::size_t>(lf - line);
    if (lf == end && !last) {  // the line goes on past the piece
      *from = static_cast<std::int32_t>(line - 1 - buf);
      result = Lines::kMore;
      break;
    }
    if (length > kDicMaxLine) {  // too long for a search: not checked
      c.passedOver = true;
      p = lf + 1;
      continue;
    }
    p = lf + 1;
    // A key (not empty) and its '*'.
    const std::size_t keyLength = static_cast<std::size_t>(star - line);
    if (keyLength - 1 >= length - 1) return Lines::kDamaged;
    // The bytes the key shares with the key before (none at the start of a
    // block), and strictly after it, byte by byte (a key that the key
    // before begins with, or the same key, is not).
    const std::size_t same = SharedLength(line, previous, std::min(previousLength, keyLength));
    if (!FollowsKey(line, keyLength, previous, previousLength, same)) return Lines::kDamaged;
    previous = line;
    previousLength = keyLength;
    // The key's cell must be its block's: that of the key before when their
    // first three bytes are the same.
    if (same < 3 && !InBlockCell(c, line)) return Lines::kDamaged;
  }
  c.previous = previous;
  c.previousLength = previousLength;
  return result;
}

// Checks the text (file offsets [textOffset, indexOffset)) against the
// index, reading it once, in pieces of 256 KiB: 0, 202 when it is damaged,
// 195 when it cannot be read, 196 without memory.
//
// `at` holds the values of the filled cells, ascending: each must name the
// line feed before a line with a key and its '*' (CellLineIsWhole), so a
// text cut, without line feeds or overwritten, or an index shifted, fails.
// `cells` holds the filled cells of the index walk in index order, `starts`
// the blocks they name, which begin in the same order.  A line is damaged
// when a search for its key would not find it (it does not lie in the block
// of its key's cell, where the search looks: a key byte changed, a filled
// cell emptied or moved), when its key does not follow the key before it in
// its block (the blocks are sorted), or when it holds no key and '*'.  The
// dictionary compiler writes no such line.  A line longer than a search
// returns whole is skipped, as the search skips it.
short CheckText(const DicHandler* h, const std::vector<std::int32_t>& at, const std::vector<std::int32_t>& starts,
                const std::vector<std::int64_t>& cells, bool* everyLine) {
  const std::int32_t textEnd = h->indexOffset;
  *everyLine = false;
  if (h->textOffset >= textEnd) return DIC_OK;  // no cell can be filled
  LineCheck check;
  check.h = h;
  check.starts = &starts;
  check.cells = &cells;
  const short n = h->abcSize;
  // A key without a first letter of the alphabet is looked up under the
  // first letter whose block for no second letter is filled.
  check.firstLetter = n;
  for (short a = 0; a < n && check.firstLetter == n; ++a)
    if (h->index[h->depth == 3 ? Cell3(n, a, n, n) : Cell2(n, a, n)] != -1) check.firstLetter = a;
  for (int ch = 0; ch < 256; ++ch) check.position[ch] = Index0(ch, h->direction, n);

  constexpr std::int32_t kPiece = 1 << 18;
  static_assert(kPiece > 2 * (kDicMaxLine + 2) && kPiece > kCellLook);
  // After the piece: a line feed that ends every search in it, then bytes
  // that the searches read past it.  Then room for the key before when the
  // piece moves on, with the bytes read past it.
  constexpr std::int32_t kPad = 64;
  const std::unique_ptr<char[]> buffer(new (std::nothrow) char[kPiece + kPad + kDicMaxLine + kPad]);
  if (buffer == nullptr) return DIC_ERR_MEMORY;
  char* const buf = buffer.get();
  char* const saved = buf + kPiece + kPad;
  std::memset(saved, 0, kDicMaxLine + kPad);
  check.previous = saved;  // read, and found different, before a block's first key

  std::int32_t bufPos = h->textOffset;  // the file offset of buf[0]
  std::int32_t have = 0;                // bytes in buf
  {
    const long got = ReadFull(h->fd, buf, std::min(kPiece, textEnd - bufPos), bufPos);
    if (got < 0) return DIC_ERR_IO;
    have = static_cast<std::int32_t>(got);
    // The text begins with the line feed before its first line.
    if (have == 0 || buf[0] != '\n') return DIC_ERR_FORMAT;
  }

  // The lines the cells name before file offset `before`, from at[nextAt]
  // on: looked at in the piece or, where one reaches past it, read alone.
  std::size_t nextAt = 0;
  auto cellLines = [&at, &nextAt, h, textEnd](const char* piece, std::int32_t piecePos, std::int32_t pieceLength,
                                              std::int64_t before) -> short {
    char alone[kCellLook];
    for (; nextAt < at.size() && at[nextAt] < before; ++nextAt) {
      const std::int32_t a = at[nextAt];
      const std::int32_t want = std::min(kCellLook, textEnd - a);
      const char* look = piece + (a - piecePos);
      if (a < piecePos || a + want > piecePos + pieceLength) {
        const long got = ReadFull(h->fd, alone, want, a);
        if (got < 0) return DIC_ERR_IO;
        if (got < want) return DIC_ERR_FORMAT;
        look = alone;
      }
      if (!CellLineIsWhole(look, want)) return DIC_ERR_FORMAT;
    }
    return DIC_OK;
  };

  bool skipping = false;  // within a line too long to be checked
  std::int32_t from = 0;  // buf[from]: the line feed before the next line (skipping: a byte of the long line)
  for (;;) {
    char* const end = buf + have;
    end[0] = '\n';
    std::memset(end + 1, 0, kPad - 1);
    const bool last = bufPos + have == textEnd;
    // Where the piece starts again: at the line feed before a line that goes
    // on past it or, within a line too long to be checked, at its last byte.
    std::int32_t keep = -1;
    if (skipping) {
      const char* star;
      const char* lf = LineEnd(buf + from + 1, &star);
      if (lf == end && !last) {
        keep = have - 1;
      } else {
        skipping = false;
        from = static_cast<std::int32_t>(lf - buf);
      }
    }
    if (keep < 0) {
      const Lines lines = CheckLines(check, buf, end, bufPos, last, &from);
      if (lines == Lines::kDamaged) return DIC_ERR_FORMAT;
      if (lines == Lines::kEnd) {
        *everyLine = !check.passedOver;
        return cellLines(buf, bufPos, have, textEnd);
      }
      keep = from;
      if (have - keep > kDicMaxLine + 1) {
        check.passedOver = true;
        skipping = true;
        keep = have - 1;
      }
    }
    // The piece moves on: the cells' lines before it are looked at first,
    // and the key before is kept aside.
    const short err = cellLines(buf, bufPos, have, std::int64_t{bufPos} + keep);
    if (err != DIC_OK) return err;
    if (check.previousLength > 0 && check.previous != saved) {
      std::memcpy(saved, check.previous, check.previousLength);
      check.previous = saved;
    }
    std::memmove(buf, buf + keep, static_cast<std::size_t>(have - keep));
    bufPos += keep;
    have -= keep;
    from = 0;
    const long got = ReadFull(h->fd, buf + have, std::min(kPiece - have, textEnd - (bufPos + have)), bufPos + have);
    if (got <= 0) return got < 0 ? DIC_ERR_IO : DIC_ERR_FORMAT;
    have += static_cast<std::int32_t>(got);
  }
}

// ---- Reading on disk -----------------------------------------------------------

enum class Next { kLine, kEnd, kSkipped, kError };

std::int32_t Chunk(const DicHandler* h) {
  return h->chunkSize > 1 && h->chunkSize <= kDicChunkSize ? h->chunkSize : kDicChunkSize;
}

const char* FindByte(const char* from, const char* end, char c) {
  return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(end - from)));
}

const char* FindLastByte(const char* from, const char* end, char c) {
  for (const char* p = end; p > from;)
    if (*--p == c) return p;
  return nullptr;
}

// Whether the copy of the text holds the want bytes from file offset pos,
// reading the blocks it still lacks.  False when there is no copy, the
// bytes lie outside the text, or a block cannot be read whole (the caller
// then reads the file itself).
bool ImageHolds(DicHandler* h, std::int32_t pos, std::int32_t want) {
  if (h->textImage == nullptr || pos < h->textOffset || want > h->indexOffset - pos) return false;
  if (want == 0) return true;
  const std::int32_t len = h->indexOffset - h->textOffset;
  const std::int32_t first = (pos - h->textOffset) / kDicImageBlock;
  const std::int32_t last = (pos - h->textOffset + want - 1) / kDicImageBlock;
  for (std::int32_t b = first; b <= last; ++b) {
    if (h->imageBlocks[b] != 0) continue;
    const std::int32_t at = b * kDicImageBlock;
    const std::int32_t n = std::min(kDicImageBlock, len - at);
    // The block's fresh pages at once, not a fault a page as the read fills them.
    plat::Prefault(h->textImage + at, static_cast<unsigned long>(n));
    if (ReadFull(h->fd, h->textImage + at, n, h->textOffset + at) != n) return false;
    h->imageBlocks[b] = 1;
  }
  return true;
}

// Keeps the bytes from keepFrom to the end of the piece at the buffer start
// and reads as much of the region after them as the chunk (or a piece of
// `most` bytes, when smaller) allows.
bool ReadMore(DicHandler* h, const char* keepFrom, std::int32_t most = kDicChunkSize) {
  std::int32_t keep = static_cast<std::int32_t>(h->buffer + h->fill - keepFrom);
  if (keep > 0 && keepFrom != h->buffer) std::memmove(h->buffer, keepFrom, static_cast<std::size_t>(keep));
  std::int32_t want = std::min(Chunk(h), most) - keep;
  if (want > h->remaining) want = h->remaining;
  if (want < 0) want = 0;
  if (h->bufferUser) *h->bufferUser = h;
  h->fill = keep;
  h->buffer[h->fill] = 0;
  if (want == 0) return true;
  if (h->fd < 0) return false;
  if (ImageHolds(h, h->readPos, want)) {
    std::memcpy(h->buffer + keep, h->textImage + (h->readPos - h->textOffset), static_cast<std::size_t>(want));
  } else {
    if (ReadFull(h->fd, h->buffer + keep, want, h->readPos) != want) return false;
  }
  h->fill = keep + want;
  h->buffer[h->fill] = 0;
  h->readPos += want;
  h->remaining -= want;
  return true;
}

// A shared buffer that another handle has filled since: read this handle's
// piece again from the start of its rest.
void Reclaim(DicHandler* h) {
  if (!h->bufferUser || *h->bufferUser == h) return;
  std::int32_t restPos = h->readPos - h->fill + static_cast<std::int32_t>(h->rest - h->buffer);
  h->remaining += h->readPos - restPos;
  h->readPos = restPos;
  h->fill = 0;
  h->rest = h->buffer;
}

// Drops the line at rest, which does not fit into one chunk, up to its line
// feed; rest then stands at the line after it.
Next SkipLongLine(DicHandler* h) {
  for (;;) {
    h->fill = 0;
    h->rest = h->buffer;
    if (h->remaining <= 0) return Next::kEnd;
    if (!ReadMore(h, h->buffer)) return Next::kError;
    const char* lf = FindByte(h->buffer, h->buffer + h->fill, '\n');
    if (lf) {
      h->rest = h->buffer + (lf - h->buffer) + 1;
      return Next::kSkipped;
    }
  }
}

// The line at rest of an on-disk handle.
Next NextLineDisk(DicHandler* h) {
  for (;;) {
    char* end = h->buffer + h->fill;
    if (h->rest == end) {
      if (h->remaining <= 0) return Next::kEnd;
      if (!ReadMore(h, end)) return Next::kError;
      h->rest = h->buffer;
      continue;
    }
    if (*h->rest == '\n') return Next::kEnd;  // an empty line ends the article
    const char* lf = FindByte(h->rest, end, '\n');
    if (lf) {
      char* q = h->buffer + (lf - h->buffer);
      *q = 0;
      h->line = h->rest;
      h->rest = q + 1;
      return Next::kLine;
    }
    if (h->remaining <= 0) {  // the last line of the region
      h->line = h->rest;
      h->rest = end;
      return Next::kLine;
    }
    if (end - h->rest >= Chunk(h)) return SkipLongLine(h);
    if (!ReadMore(h, h->rest)) return Next::kError;
    h->rest = h->buffer;
  }
}

// The line at rest of an in-memory handle.
Next NextLineMem(DicHandler* h) {
  char* end = h->buffer + h->fill;
  if (h->rest >= end || *h->rest == '\n') return Next::kEnd;
  if (h->cut) {
    *h->cut = '\n';
    h->cut = nullptr;
  }
  const char* lf = FindByte(h->rest, end, '\n');
  h->line = h->rest;
  if (lf) {
    char* q = h->buffer + (lf - h->buffer);
    *q = 0;
    h->cut = q;
    h->rest = q + 1;
  } else {
    h->rest = end;
  }
  return Next::kLine;
}

// Skips lines too long for a chunk.  The line, or null.
char* TakeLine(DicHandler* h) {
  for (;;) {
    Next r = h->inMemory ? NextLineMem(h) : NextLineDisk(h);
    if (r == Next::kLine) return h->line;
    if (r == Next::kSkipped) continue;
    if (r == Next::kError) g_dic_errno = DIC_ERR_IO;
    return nullptr;
  }
}

bool EnsureBuffer(DicHandler* h) {
  if (h->buffer) return true;
  h->buffer = static_cast<char*>(std::calloc(kDicChunkSize + 2, 1));
  if (!h->buffer) return false;
  h->ownsBuffer = 1;
  return true;
}

void StartRegion(DicHandler* h, std::int32_t start, std::int32_t length) {
  h->readPos = start;
  h->remaining = length;
  h->fill = 0;
  h->rest = h->buffer;
}

// Searches the region for the pattern, piece by piece; a line that does not
// end in a piece is carried to the start of the next one.
char* SearchDisk(DicHandler* h, std::string_view pat, std::int32_t start, std::int32_t length) {
  StartRegion(h, start, length);
  if (!ReadMore(h, h->buffer)) {
    g_dic_errno = DIC_ERR_IO;
    return nullptr;
  }
  const char* from = h->buffer;
  for (;;) {
    const char* end = h->buffer + h->fill;
    std::string_view piece(from, static_cast<std::size_t>(end - from));
    std::size_t at = piece.find(pat);
    if (at != std::string_view::npos) {
      h->rest = h->buffer + (from - h->buffer) + at + 1;
      Next r = NextLineDisk(h);
      if (r == Next::kLine) return h->line;
      if (r == Next::kError) g_dic_errno = DIC_ERR_IO;
      if (r != Next::kSkipped) return nullptr;
      from = h->rest - 1;  // the line feed that ended the skipped line
      continue;
    }
    if (h->remaining <= 0) return nullptr;
    const char* lf = FindLastByte(from, end, '\n');
    if (lf && end - lf < Chunk(h)) {
      if (!ReadMore(h, lf)) {
        g_dic_errno = DIC_ERR_IO;
        return nullptr;
      }
      from = h->buffer;
      continue;
    }
    // The last line fills the chunk: it cannot be returned whole.
    Next r = SkipLongLine(h);
    if (r == Next::kError) g_dic_errno = DIC_ERR_IO;
    if (r != Next::kSkipped) return nullptr;
    from = h->rest - 1;
  }
}

// The place in the text held in memory of the first line that follows a
// line feed and begins with pat minus its first byte, a line feed: the
// first place where pat occurs.  Searched among the sorted lines; a pattern
// with a further line feed (it could run over a line's end), or a text
// whose lines cannot be sorted for want of memory, is searched in the text.
std::int32_t FirstLineInMemory(DicHandler* h, std::string_view pat) {
  if (h->finds != nullptr && pat.find('\n', 1) == std::string_view::npos) {
    try {
      return h->finds->FirstLineWith(h->buffer, h->fill, pat.substr(1));
    } catch (const std::bad_alloc&) {
    }
  }
  const void* hit = h->fill > 0 ? memmem(h->buffer, static_cast<std::size_t>(h->fill), pat.data(), pat.size()) : nullptr;
  return hit != nullptr ? static_cast<std::int32_t>(static_cast<const char*>(hit) - h->buffer) + 1 : -1;
}

// The first byte a or b (which may be the same) in [from, end), or null:
// sixteen bytes at a time while they lie inside, inline (the lines of a
// block are short: most ends are met in the first sixteen bytes, where a
// call of memchr would cost more than the search).
inline const char* FindEither(const char* from, const char* end, char a, char b) {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b);
  for (; end - from >= 16; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
    if (hits != 0) return from + std::countr_zero(hits);
  }
#endif
  for (; from < end; ++from)
    if (*from == a || *from == b) return from;
  return nullptr;
}

// The line of a block whose key begins at line, up to its '*' inside
// [line, end); false when it holds none before its line feed.
bool BlockKey(const char* line, const char* end, std::string_view* key) {
  const char* star = FindEither(line, end, '*', '\n');
  if (star == nullptr || *star != '*') return false;
  *key = std::string_view(line, static_cast<std::size_t>(star - line));
  return true;
}

// The first line of a block (text[0, size), its lines sorted by key as the
// opening checked them) that begins with pat, a key or a key and its '*':
// the place memmem finds for a line feed and pat, by halving.  -1 none, -2
// when the pattern or a line is not as a block has them (search the bytes).
std::int32_t FirstInBlock(const char* text, std::int32_t size, std::string_view pat) {
  const std::size_t inner = pat.find_first_of("*\n");
  if (pat.empty() || (inner != std::string_view::npos && !(inner == pat.size() - 1 && pat.back() == '*'))) return -2;
  const std::string_view k = pat.back() == '*' ? pat.substr(0, pat.size() - 1) : pat;
  const char* end = text + size;
  // The first line at or after x: it follows a line feed and is not empty;
  // size when there is none.
  auto lineFrom = [&](std::int32_t x) -> std::int32_t {
    for (std::int32_t i = x > 0 ? x : 1;;) {
      const char* lf = FindEither(text + i - 1, end, '\n', '\n');
      if (lf == nullptr) return size;
      const std::int32_t p = static_cast<std::int32_t>(lf - text) + 1;
      if (p >= size) return size;
      if (text[p] != '\n') return p;
      i = p + 1;
    }
  };
  bool plain = true;  // every line looked at holds a key
  auto atOrAfter = [&](std::int32_t p) {  // the line at p does not come before k
    if (p >= size) return true;
    std::string_view key;
    if (!BlockKey(text + p, end, &key)) {
      plain = false;
      return true;
    }
    const std::size_t n = std::min(key.size(), k.size());
    const int c = n == 0 ? 0 : std::memcmp(key.data(), k.data(), n);
    return c > 0 || (c == 0 && key.size() >= k.size());
  };
  // Every line that begins before lo comes before k, the line at found is
  // the first known not to, and no line begins in [hi, found): a probe
  // that fails moves lo past its line, and a probe that meets the line at
  // found only moves hi down, without a comparison.
  std::int32_t lo = 0, hi = size, found = size;
  while (lo < hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t p = lineFrom(mid);
    if (p >= found) {
      hi = mid;
    } else if (atOrAfter(p)) {
      hi = mid;
      found = p;
    } else {
      lo = lineFrom(p + 1);
    }
  }
  if (!plain) return -2;
  const std::int32_t p = found;
  if (p >= size) return -1;
  return std::string_view(text + p, static_cast<std::size_t>(size - p)).starts_with(pat) ? p : -1;
}

// The first cell of a region that is a run of whole cell blocks, each
// sorted by key (SearchImage).
struct RegionCells {
  short p1, p2, p3;
};

// The search of a region in the copy of the text, without reading it
// piece by piece: the file offset of the line found, -1 when the region
// holds none, -2 when the copy cannot answer as the pieces would (the copy
// is missing or cannot be read, or the line found is long or ends the
// region), so that the caller reads the pieces.  A line found here is
// followed by a line feed well inside one piece, so reading from it gives
// the line and the lines after it exactly as the search by pieces does.
// A region that is one sorted block (block) is searched by halving; a run
// of sorted blocks from the cell `cells` on, block after block in file
// order, each by halving, up to the first that holds the line (only the
// blocks searched are read into the copy); any other region by memmem.
std::int32_t SearchImage(DicHandler* h, std::string_view pat, std::int32_t start, std::int32_t length, bool block,
                         const RegionCells* cells = nullptr) {
  if (length <= 0) return -2;
  const std::int32_t end = start + length;
  std::int32_t from = start, to = end;
  short a = 0, b = 0, c = 0;
  if (cells != nullptr) {
    a = cells->p1;
    b = cells->p2;
    c = cells->p3;
  }
  // The block from `from` on: up to the next filled cell's offset in index
  // order (the offsets grow in that order), within the region.
  auto blockEnd = [&]() {
    while (NextCell(h->abcSize, true, a, b, c)) {
      const std::int32_t v = h->index[Cell3(h->abcSize, a, b, c)];
      if (v != -1 && v > from) return std::min(v, end);
    }
    return end;
  };
  const char* line = nullptr;
  for (;;) {
    if (cells != nullptr) to = blockEnd();
    // The bytes searched and the one after them, where the line feed of
    // the last line of a block stands.
    if (!ImageHolds(h, from, std::min(to + 1, end) - from)) return -2;
    const char* part = h->textImage + (from - h->textOffset);
    const std::int32_t size = to - from;
    const std::int32_t sorted = block || cells != nullptr ? FirstInBlock(part, size, pat.substr(1)) : -2;
    if (sorted >= 0) {
      line = part + sorted;
    } else if (sorted == -2) {
      const void* hit = memmem(part, static_cast<std::size_t>(size), pat.data(), pat.size());
      if (hit != nullptr) line = static_cast<const char*>(hit) + 1;
    }
    if (line != nullptr || cells == nullptr || to >= end) break;
    from = to;
  }
  if (line == nullptr) return -1;
  const char* regionEnd = h->textImage + (end - h->textOffset);
  const char* lf = FindByte(line, regionEnd, '\n');
  if (lf == nullptr || lf - line >= kDicImageLineMost) return -2;
  return static_cast<std::int32_t>(line - h->textImage) + h->textOffset;
}

std::int32_t CellBlockLength(DicHandler* h, short p1, short p2, short p3, std::int32_t start);

}  // namespace

// ---- Checksums and header ----------------------------------------------------

unsigned short zr_dict_set_csd(DicHeader* header) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(header);
  unsigned sum = 0;
  for (int i = 0; i < 139; ++i) sum += b[i];
  header->checksum = static_cast<std::uint16_t>(sum);
  return static_cast<unsigned short>(sum);
}

short zr_dict_chk_csd(const DicHeader* header) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(header);
  unsigned sum = 0;
  for (int i = 0; i < 139; ++i) sum += b[i];
  return static_cast<std::uint16_t>(sum) == header->checksum ? 1 : 0;
}

short zr_dict_dic_errno() { return g_dic_errno; }
short zr_dict_errno() { return static_cast<short>(errno & 0xFFFF); }

short dic_open_file_header(const char* path, DicHeader* header, std::int64_t* time) {
  g_dic_errno = 0;
  int fd = plat::Open(path, plat::kRead | plat::kRegular);
  if (fd < 0) return Fail(DIC_ERR_IO);
  short err = DIC_OK;
  if (header) {
    std::int64_t length = 0;
    err = ReadHeader(fd, header, &length, sizeof header->signature);
    if (err == DIC_OK && time) {
      plat::FileStatus st;
      *time = plat::FStat(fd, &st) == 0 ? static_cast<std::int64_t>(st.mtime) : header->time;
    }
  }
  plat::Close(fd);
  return Fail(err);
}

short zr_word_set_dic_properties(const char* path, const char* description, const char* shortName,
                                 short type) {
  DicHeader hd;
  short err = dic_open_file_header(path, &hd, nullptr);
  if (err != DIC_OK) return err;
  int fd = plat::Open(path, plat::kWrite);
  if (fd < 0) return Fail(DIC_ERR_IO);
  if (type != 0) hd.type = static_cast<unsigned char>(type);
  // Fixed-width header fields: zero-padded, not necessarily NUL-terminated.
  auto put = [](char* field, std::size_t width, const char* text) {
    std::memset(field, 0, width);
    std::memcpy(field, text, std::min(std::strlen(text), width));
  };
  if (description) put(hd.description, sizeof hd.description, description);
  if (shortName) put(hd.shortName, sizeof hd.shortName, shortName);
  // The checksum covers these fields: without a fresh one the dictionary
  // would no longer open.
  zr_dict_set_csd(&hd);
  bool ok = plat::Seek(fd, 0, SEEK_SET) == 0 && plat::Write(fd, &hd, kDicHeaderSize) == kDicHeaderSize;
  if (plat::Close(fd) != 0) ok = false;
  return Fail(ok ? DIC_OK : DIC_ERR_IO);
}

// ---- Opening and closing ---------------------------------------------------------

namespace {

// Makes room for the copy of the text of an on-disk dictionary (filled as
// it is read); without room, or for a text too large, the handle reads its
// pieces from the file.
void HoldTextImage(DicHandler* h) {
  const std::int32_t len = h->indexOffset - h->textOffset;
  if (len <= 0 || len > kDicImageLimit) return;
  const std::size_t blocks = static_cast<std::size_t>((len + kDicImageBlock - 1) / kDicImageBlock);
  char* image = static_cast<char*>(std::malloc(static_cast<std::size_t>(len)));
  unsigned char* read = static_cast<unsigned char*>(std::calloc(blocks, 1));
  if (image == nullptr || read == nullptr) {
    std::free(image);
    std::free(read);
    return;
  }
  h->textImage = image;
  h->imageBlocks = read;
}

}  // namespace

DicHandler* dicopen(const char* path, short loadType) {
  g_dic_errno = 0;
  errno = 0;
  DicHandler* h = new (std::nothrow) DicHandler{};
  if (!h) return FailNull<DicHandler>(DIC_ERR_MEMORY);
  h->fd = -1;
  // Dictionaries are only read: a read-only file opens.  Only a regular
  // file is a dictionary (a FIFO or a device is never waited on).
  h->fd = plat::Open(path, plat::kRead | plat::kRegular);
  if (h->fd < 0) return OpenFailed(h, DIC_ERR_IO);

  DicHeader hd;
  std::int64_t length = 0;
  short err = ReadHeader(h->fd, &hd, &length, 44);
  if (err != DIC_OK) return OpenFailed(h, err);

  plat::FileStatus st;
  if (plat::FStat(h->fd, &st) == 0) h->mtime = static_cast<std::int64_t>(st.mtime);

  if (loadType == 6) loadType = hd.indexOffset - kDicHeaderSize < kDicMemoryLimit ? 1 : 2;

  h->fileName = plat::StrDup(path);
  if (!h->fileName) return OpenFailed(h, DIC_ERR_MEMORY);
  h->version = hd.version;
  h->type = hd.type;
  std::memcpy(h->reserved, hd.reserved, sizeof h->reserved);
  std::memcpy(h->direction, hd.direction, 4);
  h->direction[4] = 0;
  h->kind[0] = hd.kind[0];
  h->kind[1] = 0;
  h->depth = hd.depth;
  h->abcSize = hd.abcSize;
  h->indexOffset = hd.indexOffset;
  h->entryCount = hd.entryCount;
  h->textOffset = hd.textOffset;

  std::int64_t cells = CellCount(h->abcSize, h->depth);
  h->index = static_cast<std::int32_t*>(std::malloc(static_cast<std::size_t>(cells) * 4));
  if (!h->index) return OpenFailed(h, DIC_ERR_MEMORY);
  if (plat::Seek(h->fd, h->indexOffset, SEEK_SET) != h->indexOffset) return OpenFailed(h, DIC_ERR_IO);
  long want = static_cast<long>(cells * 4);
  long got = ReadFull(h->fd, h->index, want);
  if (got < 0) return OpenFailed(h, DIC_ERR_IO);
  if (got < want) return OpenFailed(h, DIC_ERR_FORMAT);
  // Every cell names the line feed before a block of the text, or -1.  The
  // blocks follow each other in index order and none is empty, so the
  // filled cells grow strictly in that order.  (Cells that all name one
  // place would make every search read the text to its end.)
  const std::size_t filledCount = FilledCells(h->index, cells);
  std::vector<std::int64_t> filled(filledCount);  // the cells walked, in index order
  std::vector<std::int32_t> starts(filledCount);  // their blocks, in file order
  std::size_t walked = 0;
  if (!CellsGrowInOrder(h->index, h->abcSize, h->depth == 3, filled.data(), starts.data(), &walked))
    return OpenFailed(h, DIC_ERR_FORMAT);
  filled.resize(walked);
  starts.resize(walked);
  // Growing, they lie in the text when the first and the last do.
  if (walked > 0 && (starts.front() < h->textOffset || starts.back() >= h->indexOffset))
    return OpenFailed(h, DIC_ERR_FORMAT);
  // The values of every filled cell, in file order.  The walk passes over
  // the cells of a letter followed by the end mark and another letter
  // (depth 3); one filled there is checked too.
  std::vector<std::int32_t> extra;
  if (walked < filledCount) {
    const short n = h->abcSize;
    for (short a = 0; a < n; ++a)
      for (short c = 0; c < n; ++c) {
        const std::int32_t v = h->index[Cell3(n, a, n, c)];
        if (v == -1) continue;
        if (v < h->textOffset || v >= h->indexOffset) return OpenFailed(h, DIC_ERR_FORMAT);
        if (extra.empty()) extra = starts;
        extra.push_back(v);
      }
    std::sort(extra.begin(), extra.end());
  }
  // Each block the index names begins with a line (a text damaged: cut,
  // without line feeds, overwritten, or an index shifted does not load),
  // and every line is where a search for its key looks, in the order of
  // keys.
  bool everyLine = false;
  err = CheckText(h, extra.empty() ? starts : extra, starts, filled, &everyLine);
  if (err != DIC_OK) return OpenFailed(h, err);
  h->sortedBlocks = everyLine && extra.empty() && h->depth == 3 ? 1 : 0;

  if (h->version > kDicVersion) {
    std::size_t bytes = sizeof(LetterEntry) * static_cast<std::size_t>(h->abcSize);
    h->letters = static_cast<LetterEntry*>(std::malloc(bytes));
    if (h->letters && ReadFull(h->fd, h->letters, static_cast<long>(bytes)) != static_cast<long>(bytes)) {
      std::free(h->letters);  // a short letter table is no error
      h->letters = nullptr;
    }
  }

  h->chunkSize = kDicChunkSize;

  if (loadType == 1) {
    std::int32_t textLen = h->indexOffset - h->textOffset;
    char* text = textLen < kDicMemoryLimit ? static_cast<char*>(std::malloc(std::size_t(textLen) + 2)) : nullptr;
    if (text) {
      h->buffer = text;
      h->ownsBuffer = 1;
      if (plat::Seek(h->fd, h->textOffset, SEEK_SET) != h->textOffset) return OpenFailed(h, DIC_ERR_IO);
      got = ReadFull(h->fd, text, textLen);
      if (got < 0) return OpenFailed(h, DIC_ERR_IO);
      if (got < textLen) return OpenFailed(h, DIC_ERR_FORMAT);
      text[textLen] = 0;
      text[textLen + 1] = 0;
      h->fill = textLen;
      plat::Close(h->fd);
      h->fd = -1;
      h->inMemory = 1;
      std::free(h->index);  // in-memory texts are searched without the index
      h->index = nullptr;
    } else {
      loadType = 0;
    }
  }
  if (loadType != 1) HoldTextImage(h);
  if (loadType != 1 && plat::Seek(h->fd, h->textOffset, SEEK_SET) != h->textOffset)
    return OpenFailed(h, DIC_ERR_IO);
  h->mode = static_cast<unsigned char>(loadType);
  return h;
}

DicHandler* dicopensys(DictionarySystem* sys, const char* path, short loadType) {
  if (!sys) return nullptr;
  DicHandler* h = dicopen(path, loadType);
  if (h && !h->inMemory && sys->sharedBuffers && sys->chunkBuffer) {
    h->buffer = sys->chunkBuffer;
    h->ownsBuffer = 0;
    h->bufferUser = &sys->bufferUser;
  }
  return h;
}

void dicclose(DicHandler* h) {
  if (h) FreeHandle(h);
}

// ---- Searching ---------------------------------------------------------------

char* dicfind(DicHandler* h, const char* key, short mode) {
  CONCEPT_COUNT(kCountDicSearches);
  g_dic_errno = 0;
  if (!h) return nullptr;
  if (h->inMemory && h->cut) {
    *h->cut = '\n';
    h->cut = nullptr;
  }
  h->line = nullptr;

  if (!key) {  // the first line of the text
    if (h->inMemory) {
      h->rest = h->buffer;
      if (h->fill > 0 && *h->rest == '\n') ++h->rest;
      return TakeLine(h);
    }
    if (!EnsureBuffer(h)) return FailNull<char>(DIC_ERR_MEMORY);
    StartRegion(h, h->textOffset, h->indexOffset - h->textOffset);
    if (!ReadMore(h, h->buffer)) return FailNull<char>(DIC_ERR_IO);
    if (h->fill > 0 && *h->rest == '\n') ++h->rest;
    return TakeLine(h);
  }

  unsigned char letters[3];
  if (!DicKeyLetters(h->direction[0], h->depth, key, letters)) return nullptr;

  // A text held whole in memory, or copied into memory as it is read, never
  // changes: a search met before is answered from where it found its line.
  DicFinds* finds = nullptr;
  if (h->inMemory || h->textImage != nullptr) {
    if (h->finds == nullptr) h->finds = new (std::nothrow) DicFinds;
    finds = h->finds;
  }
  const std::size_t keyLen = std::strlen(key);
  if (keyLen > DicFinds::kLongest) finds = nullptr;  // searched every time
  std::uint64_t hash = 0;
  if (finds != nullptr) {
    hash = DicFinds::Hash(key, keyLen, mode);
    const std::uint32_t seen = finds->Find(hash, key, keyLen, mode);
    if (seen != RecordSlots::kNone) {
      const DicFinds::Found f = finds->RecordAt(seen).found;
      if (f.line < 0) return nullptr;
      if (h->inMemory) {
        h->rest = h->buffer + f.line;
        return TakeLine(h);
      }
      // A short first piece: most lines end in it.  A line that does not
      // is read on whole, as from any other piece.
      if (!EnsureBuffer(h)) return FailNull<char>(DIC_ERR_MEMORY);
      StartRegion(h, f.line, f.end - f.line);
      if (!ReadMore(h, h->buffer, kDicFirstPiece)) return FailNull<char>(DIC_ERR_IO);
      return TakeLine(h);
    }
  }
  // Remembers where the search found its line (a buffer offset in memory).
  auto remember = [&](std::int32_t line, std::int32_t end) {
    if (finds == nullptr) return;
    if (finds->slots.Count() >= kDicFindsLimit || finds->records.size() >= kDicFindsKeyBytes) finds->Clear();
    finds->Add(hash, key, keyLen, mode, DicFinds::Found{line, end});
  };

  std::string pat;
  pat.reserve(keyLen + 2);
  pat += '\n';
  pat += key;
  if (mode == 0) pat += '*';

  if (h->inMemory) {
    const std::int32_t line = FirstLineInMemory(h, pat);
    if (line < 0) {
      remember(-1, -1);
      return nullptr;
    }
    remember(line, -1);
    h->rest = h->buffer + line;
    return TakeLine(h);
  }

  short p1, p2, p3;
  std::int32_t start = OffsetX(h, letters, &p1, &p2, &p3);
  char* line = nullptr;
  if (start != -1) {
    const std::int32_t artLength = mode == -1 ? h->indexOffset - start : ArtLenX(h, p1, p2, p3, start, mode);
    std::int32_t length = artLength;
    if (length <= 0) length = kDicChunkSize;
    if (length > h->indexOffset - start) length = h->indexOffset - start;  // never read the index as text
    if (!EnsureBuffer(h)) return FailNull<char>(DIC_ERR_MEMORY);
    // A whole cell of three letters names one block: its lines are sorted.
    const short n = h->abcSize;
    const bool block = h->sortedBlocks != 0 && (mode == 0 || mode == 1) && p1 != n && p2 != n && p3 != n &&
                       artLength > 0 && artLength == length;
    std::int32_t found = -2;
    if (!block && h->sortedBlocks != 0 && mode == 0) {
      // A key of one or two letters, or with a byte after its first one that
      // is not a letter, is searched over more than its cell; the line of
      // the key lies in its cell's block all the same (the opening checked
      // every line so), which is searched by halving.
      const std::int32_t own = CellBlockLength(h, p1, p2, p3, start);
      if (own > 0 && own <= length) found = SearchImage(h, pat, start, own, true);
    }
    // Any other region of sorted blocks is searched block by block (a key
    // of one letter, or one with a blank or a sign after its first letter,
    // searched as a prefix spans many of them).
    const RegionCells cells{p1, p2, p3};
    const bool blocks = !block && h->sortedBlocks != 0 && (mode == 0 || mode == 1) && artLength > 0 &&
                        artLength == length && h->index != nullptr && KnownAlphabet(n) && InRange(n, p1, p2, p3);
    if (found == -2) found = SearchImage(h, pat, start, length, block, blocks ? &cells : nullptr);
    if (found == -1) {
      remember(-1, -1);
      return nullptr;
    }
    if (found >= 0) {
      // Read as a search met before reads.
      StartRegion(h, found, start + length - found);
      if (!ReadMore(h, h->buffer, kDicFirstPiece)) return FailNull<char>(DIC_ERR_IO);
      line = TakeLine(h);
      if (g_dic_errno == DIC_OK && line != nullptr) remember(found, start + length);
      return line;
    }
    line = SearchDisk(h, pat, start, length);
    if (g_dic_errno != DIC_OK) return line;  // a failed read is not remembered
  }
  if (line == nullptr) {
    remember(-1, -1);
  } else {
    // buffer[0, fill) holds the file bytes up to readPos.
    remember(h->readPos - h->fill + static_cast<std::int32_t>(line - h->buffer), h->readPos + h->remaining);
  }
  return line;
}

bool dicwhere(const DicHandler* h, std::int64_t* next, std::int64_t* end) {
  if (!h || !h->line || !h->buffer) return false;
  if (h->inMemory) {
    *next = h->rest - h->buffer;
    *end = -1;
  } else {
    *next = std::int64_t{h->readPos} - h->fill + (h->rest - h->buffer);
    *end = std::int64_t{h->readPos} + h->remaining;
  }
  return true;
}

char* dicnext(DicHandler* h) {
  g_dic_errno = 0;
  if (!h || !h->line || !h->buffer) return nullptr;
  if (h->inMemory) return TakeLine(h);
  Reclaim(h);
  char* line = TakeLine(h);
  if (!line && g_dic_errno == DIC_ERR_IO) {
    if (h->ownsBuffer) {
      std::free(h->buffer);
      h->buffer = nullptr;
      h->ownsBuffer = 0;
    }
    h->line = nullptr;
  }
  return line;
}

// ---- Characters --------------------------------------------------------------

namespace {

short LetterIndex(unsigned char ch, short n) {
  short p = n;
  switch (n) {
    case 26: p = ch >= 'a' && ch <= 'z' ? static_cast<short>(ch - 'a') : 26; break;
    case 32: p = ru_oem_abc_index(ch); break;
    case 43: p = lat_oem_abc_index(ch); break;
    default: break;
  }
  return p >= 0 && p <= n ? p : n;
}

// LetterIndex of every byte for an alphabet of n letters.
struct LetterIndexTable {
  short at[256];
  explicit LetterIndexTable(short n) {
    for (int c = 0; c < 256; ++c) at[c] = LetterIndex(static_cast<unsigned char>(c), n);
  }
};

}  // namespace

short Index0(int c, const char* /*language*/, short n) {
  const unsigned char ch = static_cast<unsigned char>(c);
  switch (n) {
    case 32: {
      static const LetterIndexTable table(32);
      return table.at[ch];
    }
    case 43: {
      static const LetterIndexTable table(43);
      return table.at[ch];
    }
    default: return LetterIndex(ch, n);
  }
}

short Index1(int c, const char* language, short n) {
  unsigned char ch = static_cast<unsigned char>(c);
  if (ch == 0 || ch == '*' || IsSeparator(ch) || IsDigit(ch)) return n;
  return Index0(ch, language, n);
}

short IsValidLetterForIndex1(int c) {
  unsigned char ch = static_cast<unsigned char>(c);
  return ch == '*' || IsSeparator(ch) || IsDigit(ch) ? 0 : 1;
}

short zr_dict_is_valid_char(int c) {
  unsigned char ch = static_cast<unsigned char>(c);
  return IsSeparator(ch) || IsDigit(ch) ? 1 : 0;
}

short zr_dict_is_valid_char1(int c) { return IsDigit(static_cast<unsigned char>(c)) ? 1 : 0; }

short IsValidWordBegin(const char* text) {
  if (!text) return 0;
  unsigned char c0 = static_cast<unsigned char>(text[0]);
  if (!(isoemlower(c0) || isruoemlower(c0) || IsDigit(c0))) return 0;
  unsigned char c1 = static_cast<unsigned char>(text[1]);
  return isoemlower(c1) || isruoemlower(c1) || IsSeparator(c1) || IsDigit(c1) || c1 == '*' ? 1 : 0;
}

short zr_dict_is_valid_en_word_begin(const char* text) {
  if (!text) return 0;
  unsigned char c = static_cast<unsigned char>(text[0]);
  return isoemalpha(c) || IsDigit(c) ? 1 : 0;
}

short zr_dict_is_valid_ru_word_begin(const char* text) {
  if (!text) return 0;
  unsigned char c = static_cast<unsigned char>(text[0]);
  return isruoemalpha(c) || IsDigit(c) ? 1 : 0;
}

short DicKeyLetters(char language, short depth, const char* key, unsigned char letters[3]) {
  letters[0] = letters[1] = letters[2] = 0;
  if (!key || !key[0]) return 0;
  const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
  if (IsKeyLetter(language, k[0]))
    letters[0] = k[0];
  else if (!IsDigit(k[0]))
    return 0;
  if (IsKeyLetter(language, k[1]))
    letters[1] = k[1];
  else if (!(k[1] == 0 || k[1] == '*' || IsSeparator(k[1]) || IsDigit(k[1])))
    return 0;
  if (depth == 3 && k[1] != 0 && k[2] != 0 && k[1] != '*' && k[2] != '*') {
    if (IsKeyLetter(language, k[2]))
      letters[2] = k[2];
    else if (!(IsSeparator(k[2]) || IsDigit(k[2])))
      return 0;
  }
  return 1;
}

// ---- Index -------------------------------------------------------------------

std::int32_t GetDataX2(DicHandler* h, short p1, short p2) {
  if (!h || !h->index || h->depth == 3 || !KnownAlphabet(h->abcSize)) return -1;
  if (!InRange(h->abcSize, p1, p2, 0)) return -1;
  return h->index[Cell2(h->abcSize, p1, p2)];
}

std::int32_t GetDataX3(DicHandler* h, short p1, short p2, short p3) {
  if (!h || !h->index || h->depth != 3 || !KnownAlphabet(h->abcSize)) return -1;
  if (!InRange(h->abcSize, p1, p2, p3)) return -1;
  return h->index[Cell3(h->abcSize, p1, p2, p3)];
}

std::int32_t GetDataXFile(DicHandler* h, short p1, short p2, short p3) {
  if (!h) return -1;
  return h->depth == 3 ? GetDataX3(h, p1, p2, p3) : GetDataX2(h, p1, p2);
}

std::int32_t GetDataX2Mem(DicHandler* h, short p1, short p2) {
  if (!h || !h->buildIndex || h->depth == 3 || !KnownAlphabet(h->abcSize)) return 0;
  if (!InRange(h->abcSize, p1, p2, 0)) return 0;
  return h->buildIndex[Cell2(h->abcSize, p1, p2)];
}

std::int32_t GetDataX3Mem(DicHandler* h, short p1, short p2, short p3) {
  if (!h || !h->buildIndex || h->depth != 3 || !KnownAlphabet(h->abcSize)) return 0;
  if (!InRange(h->abcSize, p1, p2, p3)) return 0;
  return h->buildIndex[Cell3(h->abcSize, p1, p2, p3)];
}

std::int32_t GetDataXMem(DicHandler* h, short p1, short p2, short p3) {
  if (!h) return 0;
  return h->depth == 3 ? GetDataX3Mem(h, p1, p2, p3) : GetDataX2Mem(h, p1, p2);
}

void SetDataX2Mem(DicHandler* h, short p1, short p2, std::int32_t value) {
  if (!h || !h->buildIndex || h->depth == 3 || !KnownAlphabet(h->abcSize)) return;
  if (!InRange(h->abcSize, p1, p2, 0)) return;
  h->buildIndex[Cell2(h->abcSize, p1, p2)] = value;
}

void SetDataX3Mem(DicHandler* h, short p1, short p2, short p3, std::int32_t value) {
  if (!h || !h->buildIndex || h->depth != 3 || !KnownAlphabet(h->abcSize)) return;
  if (!InRange(h->abcSize, p1, p2, p3)) return;
  h->buildIndex[Cell3(h->abcSize, p1, p2, p3)] = value;
}

void SetDataXMem(DicHandler* h, short p1, short p2, short p3, std::int32_t value) {
  if (!h) return;
  if (h->depth == 3)
    SetDataX3Mem(h, p1, p2, p3, value);
  else
    SetDataX2Mem(h, p1, p2, value);
}

std::int32_t OffsetX(DicHandler* h, const unsigned char letters[3], short* p1, short* p2,
                     short* p3) {
  short n = h ? h->abcSize : 0;
  *p1 = *p2 = *p3 = n;
  if (!h || !h->index || !KnownAlphabet(n)) return -1;
  const char* lang = h->direction;
  *p1 = letters[0] ? Index0(letters[0], lang, n) : n;
  *p2 = letters[1] ? Index0(letters[1], lang, n) : n;
  // Cells (a, N, c) are not in index order: no second position, no third.
  *p3 = h->depth == 3 && *p2 != n && letters[2] ? Index0(letters[2], lang, n) : n;
  if (*p1 == n) {  // no first letter: the first letter that has a block of its own
    for (short a = 0; a < n; ++a) {
      if (GetDataXFile(h, a, n, n) != -1) {
        *p1 = a;
        break;
      }
    }
    if (*p1 == n) return -1;
  }
  return GetDataXFile(h, *p1, *p2, *p3);
}

namespace {

// ArtLenX without its memory.
std::int32_t RegionLength(DicHandler* h, short p1, short p2, short p3, std::int32_t start, short mode) {
  short n = h->abcSize;
  bool three = h->depth == 3;
  short a = p1, b = p2, c = three ? p3 : n;
  bool more = true;
  if (three && b == n && c == n) {
    // A key of one letter covers the whole letter.
    if (a + 1 >= n) return h->indexOffset - start;
    ++a;
  } else if (three && mode == 2 && b != n && c == n) {
    // A two-letter prefix covers every cell that begins with both letters.
    c = static_cast<short>(n - 1);
    more = NextCell(n, three, a, b, c);
  }
  // The cells NextCell gives stay in range; the caller checked the index.
  const std::int32_t* index = h->index;
  for (; more; more = NextCell(n, three, a, b, c)) {
    const std::int32_t v = index[three ? Cell3(n, a, b, c) : Cell2(n, a, b)];
    if (v != -1 && v > start) return v - start;
  }
  return h->indexOffset - start;
}

// The block of the cell whose offset is start: from it to the next filled
// cell's offset in index order (a text of depth 3).  -1 for none.
std::int32_t CellBlockLength(DicHandler* h, short p1, short p2, short p3, std::int32_t start) {
  const short n = h->abcSize;
  if (h->depth != 3 || !h->index || !KnownAlphabet(n) || !InRange(n, p1, p2, p3)) return -1;
  short a = p1, b = p2, c = p3;
  while (NextCell(n, true, a, b, c)) {
    const std::int32_t v = h->index[Cell3(n, a, b, c)];
    if (v != -1 && v > start) return v - start;
  }
  return h->indexOffset - start;
}

}  // namespace

std::int32_t ArtLenX(DicHandler* h, short p1, short p2, short p3, std::int32_t start, short mode) {
  if (!h) return 0;
  short n = h->abcSize;
  if (!h->index || !KnownAlphabet(n) || !InRange(n, p1, p2, p3)) return h->indexOffset - start;
  // The region of a cell is the same at every search of the cell (start is
  // the cell's offset); a handle that remembers its searches remembers it.
  if (h->finds == nullptr || start != GetDataXFile(h, p1, p2, p3)) return RegionLength(h, p1, p2, p3, start, mode);
  const std::int64_t cell = (h->depth == 3 ? Cell3(n, p1, p2, p3) : Cell2(n, p1, p2)) * 2 + (mode == 2 ? 1 : 0);
  auto known = h->finds->regions.find(cell);
  if (known != h->finds->regions.end()) return known->second;
  const std::int32_t length = RegionLength(h, p1, p2, p3, start, mode);
  try {
    h->finds->regions.emplace(cell, length);
  } catch (const std::bad_alloc&) {
  }
  return length;
}

// ---- Letter table ------------------------------------------------------------

std::int32_t LetterOffsetX(DicHandler* h, int letter) {
  if (!h || !h->letters) return -1;
  short p = Index0(letter, h->direction, h->abcSize);
  if (p < 0 || p >= h->abcSize) return -1;
  return h->letters[p].offset;
}

std::int32_t LetterNumberX(DicHandler* h, int letter) {
  if (!h || !h->letters) return -1;
  if ((letter & 0xFF) == 0) return h->entryCount;
  short p = Index0(letter, h->direction, h->abcSize);
  if (p < 0 || p >= h->abcSize) return -1;
  return h->letters[p].count;
}

namespace {

// The character at an alphabet position, a blank for the position n.
int LetterAt(short n, short pos) {
  if (pos < 0 || pos >= n) return ' ';
  switch (n) {
    case 26: return 'a' + pos;
    case 32: return ru_oem_index_abc(pos);
    case 43: return lat_oem_index_abc(pos);
    default: return ' ';
  }
}

}  // namespace

short PrintAllOffsets(DicHandler* h, short flag, std::FILE* out) {
  if (!h) return 0;
  std::FILE* f = !out || flag ? stdout : out;
  short n = h->abcSize;
  if (h->letters) {
    for (short a = 0; a < n; ++a) {
      if (h->letters[a].offset <= 0) continue;
      std::fprintf(f, "OffsetLetter %c %-7ld  N %-7ld\n", LetterAt(n, a),
                   static_cast<long>(h->letters[a].offset), static_cast<long>(h->letters[a].count));
    }
  }
  if (h->index && KnownAlphabet(n)) {
    bool three = h->depth == 3;
    short a = 0, b = n, c = n;
    do {
      std::int32_t v = GetDataXFile(h, a, b, c);
      if (v != -1) {
        std::fprintf(f, "*%-7ld '%c%c%c' %-7ld\n", static_cast<long>(v), LetterAt(n, a), LetterAt(n, b),
                     three ? LetterAt(n, c) : ' ', static_cast<long>(ArtLenX(h, a, b, c, v)));
      }
    } while (NextCell(n, three, a, b, c));
  }
  return n;
}
