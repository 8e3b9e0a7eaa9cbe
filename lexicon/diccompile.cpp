/*
 * Compiles "key*information" lines into a dictionary file: each line is checked, its first two or
 * three key letters give an index cell, and the lines are sorted into index order and laid out as
 * text with an empty line ending each article. The offset of each block goes into the cell array
 * and, optionally, the letter table; header, text, cells and table are then written through a
 * temporary file. DicCompileFile reads the input whole and hands it to DicCompileText, which turns
 * allocation failure into an error code, and DicCompileCommand parses the command line and prints
 * the messages. Nothing is written unless every line passes.
 */
#include "lexicon/diccompile.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <unordered_map>
#include <vector>

#include "lexicon/dicfile.h"
#include "platform/fileio.h"

namespace {

// line and key view the caller's text, so that text must outlive the entries; a p value equal to
// the alphabet size n means no letter at that place.
struct Entry {
  std::string_view line;  // key*information
  std::string_view key;
  int lineNo;
  short p1, p2, p3;       // index cell; p1 is decided later for a floating key
  bool floating;          // no first letter of the alphabet
  std::int64_t rank;      // the cell's place in index order
};

// Place of a cell in index order (dicfile.cpp walks the same order).
std::int64_t Rank(short n, bool three, short a, short b, short c) {
  // With two letters each first letter a owns n + 1 places: first the block for no second letter,
  // then one per b; with n = 26, a = 2 gives 54 for no second letter and 55 for b = 0.
  if (!three) return std::int64_t(a) * (n + 1) + (b == n ? 0 : 1 + b);
  // With three letters each first letter owns 1 + n(n+1) places, 703 for n = 26: the block without
  // a second letter, then for each b a block without a third letter and n blocks for c; a = 1, b =
  // 0, c = n gives 704, so shorter keys rank before the longer keys they begin.
  std::int64_t perLetter = 1 + std::int64_t(n) * (n + 1);
  return a * perLetter + (b == n ? 0 : 1 + std::int64_t(b) * (n + 1) + (c == n ? 0 : 1 + c));
}

// Position in the cell array with rows of n + 1, where column n stands for no letter; a always
// lies below n, so n(n+1) or n(n+1)(n+1) cells suffice.
std::int64_t CellIndex(short n, bool three, short a, short b, short c) {
  std::int64_t row = n + 1;
  return three ? (a * row + b) * row + c : a * row + b;
}

// A key without a blank is its own first word, since npos takes the rest of the key.
std::string_view FirstWord(std::string_view key) { return key.substr(0, key.find(' ')); }

void Note(std::string* message, int lineNo, const std::string& text) {
  if (!message) return;
  *message += "line " + std::to_string(lineNo) + ": " + text + "\n";
}

std::string Quoted(std::string_view key) { return "key \"" + std::string(key) + "\""; }

// Options that the reader would not accept; the alphabet size is settled here.
bool CheckOptions(const DicCompileOptions& o, short* abcSize, std::string* message) {
  // Only the first failed check is reported.
  std::string problem;
  if (o.kind == 0) problem = "the kind must be one character";
  else if (o.direction.size() != 4 || o.direction.find('\0') != std::string::npos)
    problem = "the direction must have 4 characters";
  else if (o.abcSize != 0 && o.abcSize != 26 && o.abcSize != 32 && o.abcSize != 43)
    problem = "the alphabet size must be 26, 32 or 43";
  else if (o.depth != 2 && o.depth != 3) problem = "the index depth must be 2 or 3";
  else if (o.shortName.size() > 8) problem = "the short name has more than 8 characters";
  else if (o.description.size() > 40) problem = "the description has more than 40 characters";
  if (!problem.empty()) {
    if (message) *message += problem + "\n";
    return false;
  }
  *abcSize = o.abcSize;
  // An alphabet size of 0 is settled by the key language: 'E' 26, 'R' 32, any other 43.
  if (*abcSize == 0) *abcSize = o.direction[0] == 'E' ? 26 : o.direction[0] == 'R' ? 32 : 43;
  return true;
}

// Writes the whole file under a temporary name and renames it, so that a
// failed run leaves no partial dictionary behind.
bool WriteFile(const char* path, const std::string& bytes) {
  std::string tmp = std::string(path) + ".tmp";
  int fd = plat::Create(tmp.c_str());
  if (fd < 0) return false;
  // A short write counts as a failure.
  bool ok = plat::Write(fd, bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
  if (plat::Close(fd) != 0) ok = false;
  // The rename follows only a successful write and close, so an existing file at path stays as it
  // was on failure, and the temporary file is removed then.
  if (ok) ok = plat::Rename(tmp.c_str(), path) == 0;
  if (!ok) plat::Unlink(tmp.c_str());
  return ok;
}

short Compile(std::string_view text, const char* outPath, const DicCompileOptions& o,
              std::string* message) {
  short n = 0;
  if (!CheckOptions(o, &n, message)) return DIC_ERR_FORMAT;
  const bool three = o.depth == 3;
  const char lang = o.direction[0];
  const char* language = o.direction.c_str();

  // Read and check the lines.
  std::vector<Entry> entries;
  // Maps each key to the line it first appeared on, to name that line when the key comes again.
  std::unordered_map<std::string_view, int> seen;
  bool failed = false;
  int lineNo = 0;
  // The last line needs no line feed; empty lines are skipped but counted, so messages give the
  // input's line numbers.
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t eol = text.find('\n', pos);
    std::size_t end = eol == std::string_view::npos ? text.size() : eol;
    std::string_view line = text.substr(pos, end - pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    ++lineNo;
    // A CR before the LF is dropped, so CR LF and LF input give the same keys.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;

    // Each refused line adds a note and the loop goes on, so one run reports every problem.
    if (line.find('\0') != std::string_view::npos) {
      Note(message, lineNo, "the line holds a NUL byte");
      failed = true;
      continue;
    }
    if (line.size() > static_cast<std::size_t>(kDicMaxLine)) {
      Note(message, lineNo, "the line has " + std::to_string(line.size()) + " bytes, more than the " +
                                std::to_string(kDicMaxLine) + " a dictionary line may have");
      failed = true;
      continue;
    }
    std::size_t star = line.find('*');
    if (star == std::string_view::npos) {
      Note(message, lineNo, "no '*' ends the key");
      failed = true;
      continue;
    }
    if (star == 0) {
      Note(message, lineNo, "the key is empty");
      failed = true;
      continue;
    }
    // All three places start as n; p1 may change later for a floating key.
    Entry e{line, line.substr(0, star), lineNo, n, n, n, false, 0};
    std::string key(e.key);
    unsigned char letters[3];
    // DicKeyLetters gives up to three key letters, 0 where there is none, or refuses the key.
    if (!DicKeyLetters(lang, o.depth, key.c_str(), letters)) {
      Note(message, lineNo, Quoted(e.key) + " cannot be found through the index: its first characters "
                                           "are not letters of the key language, digits or separators");
      failed = true;
      continue;
    }
    // The positions as the reader takes them (OffsetX).
    e.p1 = letters[0] ? Index0(letters[0], language, n) : n;
    e.p2 = letters[1] ? Index0(letters[1], language, n) : n;
    // A third letter counts only when there is a second, so p3 is n whenever p2 is n, as Rank and
    // CellIndex expect.
    e.p3 = three && e.p2 != n && letters[2] ? Index0(letters[2], language, n) : n;
    e.floating = e.p1 == n;
    auto [it, fresh] = seen.emplace(e.key, lineNo);
    if (!fresh) {
      Note(message, lineNo, Quoted(e.key) + " is given again (first on line " + std::to_string(it->second) + ")");
      failed = true;
      continue;
    }
    entries.push_back(e);
  }

  // A key without a first letter of the alphabet is looked up in the first
  // letter whose block for no second letter is filled.
  short first = n;
  bool floatingShort = false;
  for (const Entry& e : entries) {
    if (!e.floating && e.p2 == n) first = std::min(first, e.p1);
    if (e.floating && e.p2 == n) floatingShort = true;
  }
  // When only floating keys lack a second letter, position 0 is used.
  if (floatingShort && first == n) first = 0;
  for (Entry& e : entries) {
    if (!e.floating) continue;
    if (first == n) {
      Note(message, e.lineNo, Quoted(e.key) + " does not begin with a letter of the alphabet; such a key is "
                              "looked up under the first letter that has a key without a second letter, "
                              "and there is none");
      failed = true;
      continue;
    }
    // A floating key takes that letter but keeps its own second and third positions.
    e.p1 = first;
  }
  // Nothing is sorted or written once any line failed.
  if (failed) return DIC_ERR_FORMAT;

  for (Entry& e : entries) e.rank = Rank(n, three, e.p1, e.p2, e.p3);
  // Keys of the same cell sort by their bytes, a key before the longer keys it begins.
  std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
    return x.rank != y.rank ? x.rank < y.rank : x.key < y.key;
  });

  // The text and the index.
  std::int64_t cellCount = three ? std::int64_t(n) * (n + 1) * (n + 1) : std::int64_t(n) * (n + 1);
  // -1 marks a cell without a block.
  std::vector<std::int32_t> cells(static_cast<std::size_t>(cellCount), -1);
  std::vector<LetterEntry> letterTable(static_cast<std::size_t>(n), LetterEntry{-1, 0});
  // The text starts with a line feed so that the first block, like every other, has one just
  // before it.
  std::string body = "\n";
  const Entry* prev = nullptr;
  for (const Entry& e : entries) {
    bool newBlock = !prev || prev->rank != e.rank;
    // An empty line ends an article when the block changes or the first word differs, e.g. between
    // "take part" and "taken".
    if (prev && (newBlock || FirstWord(prev->key) != FirstWord(e.key))) body += '\n';  // ends the article
    if (newBlock) {
      // Offset of the line feed just before the block's first line: for the first entry body is
      // "\n", so at is kDicHeaderSize.
      std::int64_t at = kDicHeaderSize + std::int64_t(body.size()) - 1;  // the line feed before the block
      if (at > INT32_MAX) {
        if (message) *message += "the dictionary would be larger than 2 GB\n";
        return DIC_ERR_FORMAT;
      }
      cells[static_cast<std::size_t>(CellIndex(n, three, e.p1, e.p2, e.p3))] = static_cast<std::int32_t>(at);
      LetterEntry& le = letterTable[static_cast<std::size_t>(e.p1)];
      // Entries are sorted by rank, which grows with p1, so the first block seen for a letter has
      // that letter's lowest offset.
      if (le.offset == -1) le.offset = static_cast<std::int32_t>(at);
    }
    // Only keys that begin with the letter are counted; floating keys lie in its block but are
    // not.
    if (!e.floating) ++letterTable[static_cast<std::size_t>(e.p1)].count;
    body.append(e.line);
    body += '\n';
    prev = &e;
  }
  // The last article is closed by an empty line too.
  if (prev) body += '\n';

  std::int64_t indexOffset = kDicHeaderSize + std::int64_t(body.size());
  // Each cell takes 4 bytes and each letter-table entry 8.
  std::int64_t fileSize = indexOffset + cellCount * 4 + (o.letterTable ? n * 8 : 0);
  if (fileSize > INT32_MAX) {
    if (message) *message += "the dictionary would be larger than 2 GB\n";
    return DIC_ERR_FORMAT;
  }

  DicHeader hd;
  // Zeroed first, so the short name and description are padded with zero bytes and the signature
  // is copied without its NUL.
  std::memset(&hd, 0, sizeof hd);
  std::memcpy(hd.signature, kDicSignature, sizeof kDicSignature - 1);
  std::memcpy(hd.shortName, o.shortName.data(), o.shortName.size());
  std::memcpy(hd.direction, o.direction.data(), 4);
  hd.kind[0] = o.kind;
  std::memcpy(hd.description, o.description.data(), o.description.size());
  hd.type = o.type;
  hd.version = o.letterTable ? kDicVersionLetters : kDicVersion;
  hd.depth = o.depth;
  hd.abcSize = n;
  hd.indexOffset = static_cast<std::int32_t>(indexOffset);
  hd.textOffset = kDicHeaderSize;
  hd.fileSize = static_cast<std::int32_t>(fileSize);
  // -1 stands for the current time.
  hd.time = static_cast<std::int32_t>(o.time == -1 ? static_cast<std::int64_t>(std::time(nullptr)) : o.time);
  hd.entryCount = static_cast<std::int32_t>(entries.size());
  zr_dict_set_csd(&hd);

  std::string bytes;
  // The file is built whole in memory: header, text, cells and optionally the letter table, in
  // this order.
  bytes.reserve(static_cast<std::size_t>(fileSize));
  bytes.append(reinterpret_cast<const char*>(&hd), sizeof hd);
  bytes += body;
  bytes.append(reinterpret_cast<const char*>(cells.data()), cells.size() * 4);
  if (o.letterTable) bytes.append(reinterpret_cast<const char*>(letterTable.data()), letterTable.size() * 8);

  if (!WriteFile(outPath, bytes)) {
    if (message) *message += std::string("cannot write ") + outPath + "\n";
    return DIC_ERR_IO;
  }
  if (message)
    *message += std::to_string(entries.size()) + " entries, " + std::to_string(bytes.size()) + " bytes written to " +
                outPath + "\n";
  return DIC_OK;
}

}  // namespace

short DicCompileText(std::string_view text, const char* outPath, const DicCompileOptions& options,
                     std::string* message) {
  // A null output name counts as an output error.
  if (!outPath) return DIC_ERR_IO;
  try {
    return Compile(text, outPath, options, message);
  } catch (const std::bad_alloc&) {
    if (message) *message += "out of memory\n";
    return DIC_ERR_MEMORY;
  }
}

short DicCompileFile(const char* inPath, const char* outPath, const DicCompileOptions& options,
                     std::string* message) {
  std::string text;
  // A null input name gives no descriptor and so the read error.
  int fd = inPath ? plat::Open(inPath, plat::kRead) : -1;
  bool ok = fd >= 0;
  if (ok) {
    plat::FileStatus st;
    // A directory is refused as input.
    ok = plat::FStat(fd, &st) == 0 && !st.is_dir;
  }
  try {
    char chunk[65536];
    // Reads 64 KiB at a time until Read returns 0; a negative result ends the loop as an error.
    for (long r; ok && (r = plat::Read(fd, chunk, sizeof chunk)) != 0;) {
      if (r < 0) ok = false;
      else text.append(chunk, static_cast<std::size_t>(r));
    }
  } catch (const std::bad_alloc&) {
    // The descriptor is closed on every path, also after an allocation failure.
    if (fd >= 0) plat::Close(fd);
    if (message) *message += "out of memory\n";
    return DIC_ERR_MEMORY;
  }
  if (fd >= 0) plat::Close(fd);
  if (!ok) {
    if (message) *message += std::string("cannot read ") + (inPath ? inPath : "(none)") + "\n";
    return DIC_ERR_IO;
  }
  return DicCompileText(text, outPath, options, message);
}

namespace {

const char kUsage[] =
    "usage: diccomp [options] input output\n"
    "  -k letter      kind of the dictionary (default C)\n"
    "  -d direction   4 letters, the first the language of the keys (default DEEN)\n"
    "  -a 26|32|43    alphabet size (default: E 26, R 32, others 43)\n"
    "  -i 2|3         letters of the index (default 3)\n"
    "  -n name        short name, at most 8 characters\n"
    "  -t text        description, at most 40 characters\n"
    "  -y number      type byte 0-255 (default 0)\n"
    "  -v             version 2.10, without the letter table\n";

// The whole text must be a decimal number from lo to hi inclusive; an empty text, trailing
// characters or an out-of-range value give false and leave *value unchanged.
bool ParseNumber(const char* s, long lo, long hi, long* value) {
  if (!s || !*s) return false;
  char* end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != 0 || v < lo || v > hi) return false;
  *value = v;
  return true;
}

}  // namespace

int DicCompileCommand(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  DicCompileOptions o;
  const char* files[2] = {nullptr, nullptr};
  int nfiles = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // An argument without a leading '-', or '-' alone, is a file name; a third one is refused.
    if (a[0] != '-' || a[1] == 0) {
      if (nfiles == 2) {
        std::fprintf(err, "diccomp: too many names: %s\n%s", a, kUsage);
        return 1;
      }
      files[nfiles++] = a;
      continue;
    }
    char opt = a[1];
    // -v takes no value and must stand alone; "-vx" is an unknown option.
    if (opt == 'v' && a[2] == 0) {
      o.letterTable = false;
      continue;
    }
    if (!std::strchr("kdainty", opt)) {
      std::fprintf(err, "diccomp: unknown option %s\n%s", a, kUsage);
      return 1;
    }
    // The value follows the option letter directly ("-kC") or is the next argument.
    const char* value = a[2] ? a + 2 : i + 1 < argc ? argv[++i] : nullptr;
    if (!value) {
      std::fprintf(err, "diccomp: option -%c needs a value\n%s", opt, kUsage);
      return 1;
    }
    long num = 0;
    bool ok = true;
    switch (opt) {
      case 'k': ok = std::strlen(value) == 1; o.kind = value[0]; break;
      case 'd': o.direction = value; break;
      // Only the number range is checked here; CheckOptions refuses sizes other than 26, 32 and 43
      // and depths other than 2 and 3.
      case 'a': ok = ParseNumber(value, 0, 32767, &num); o.abcSize = static_cast<short>(num); break;
      case 'i': ok = ParseNumber(value, 0, 32767, &num); o.depth = static_cast<short>(num); break;
      case 'n': o.shortName = value; break;
      case 't': o.description = value; break;
      case 'y': ok = ParseNumber(value, 0, 255, &num); o.type = static_cast<unsigned char>(num); break;
    }
    if (!ok) {
      std::fprintf(err, "diccomp: bad value for -%c: %s\n%s", opt, value, kUsage);
      return 1;
    }
  }
  if (nfiles != 2) {
    std::fputs(kUsage, err);
    return 1;
  }
  std::string message;
  short rc = DicCompileFile(files[0], files[1], o, &message);
  // On success the summary goes to out; on failure every message line goes to err, prefixed with
  // the input name.
  std::FILE* f = rc == DIC_OK ? out : err;
  for (std::size_t pos = 0; pos < message.size();) {
    std::size_t eol = message.find('\n', pos);
    if (eol == std::string::npos) eol = message.size();
    std::string line = message.substr(pos, eol - pos);
    if (rc == DIC_OK)
      std::fprintf(f, "diccomp: %s\n", line.c_str());
    else
      std::fprintf(f, "diccomp: %s: %s\n", files[0], line.c_str());
    pos = eol + 1;
  }
  return rc == DIC_OK ? 0 : 1;
}
