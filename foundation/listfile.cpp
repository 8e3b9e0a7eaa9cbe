#include "foundation/listfile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/codepage.h"
#include "foundation/strlex.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

constexpr short kOk = 0;
constexpr short kCannotOpen = 195;
constexpr short kNoMemory = 196;

// Items allocated beyond the counted entries; the first unused one is the
// end mark.
constexpr int kSpareItems = 12;

enum LineKind { kEndOfFile, kLine, kTooLong };

// Reads one line into line (room for CListFile::kMaxLine + 2 bytes): its LF
// and one CR before it are dropped, so LF and CR LF files read alike, and a
// last line without a line end counts.  A line of more than kMaxLine
// characters is read to its end and reported as too long, so that it never
// turns into several entries.
LineKind ReadLine(std::FILE* f, char* line, short* len) {
  std::size_t n = 0;
  bool any = false;
  bool over = false;
  int c;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (n < static_cast<std::size_t>(CListFile::kMaxLine) + 1)
      line[n++] = static_cast<char>(c);
    else
      over = true;
  }
  if (!any) return kEndOfFile;
  if (!over && n > 0 && line[n - 1] == '\r') --n;
  line[n] = '\0';
  if (over || n > static_cast<std::size_t>(CListFile::kMaxLine)) return kTooLong;
  *len = static_cast<short>(n);
  return kLine;
}

// An entry line begins with a letter of code page 850 or 866.
bool IsEntryLine(const char* line) {
  unsigned char c = static_cast<unsigned char>(line[0]);
  return isoemalpha(c) || isruoemalpha(c);
}

char* CopyOf(const char* s, std::size_t n) {
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (p != nullptr) {
    std::memcpy(p, s, n);
    p[n] = '\0';
  }
  return p;
}

void CopyOut(char* out, std::size_t cap, const char* s) {
  if (out == nullptr || cap == 0) return;
  std::size_t n = std::strlen(s);
  if (n > cap - 1) n = cap - 1;
  std::memcpy(out, s, n);
  out[n] = '\0';
}

}  // namespace

tagLIST_ITEM* zr_comm_find_word_in_list(const tagLIST_ITEM* array, const char* name, short flag) {
  if (array == nullptr || name == nullptr || *name == '\0') return nullptr;
  for (const tagLIST_ITEM* p = array; p->word != nullptr; ++p) {
    bool match = flag == 0 ? std::strncmp(p->word, name, static_cast<std::size_t>(p->len)) == 0
                           : plat::StrICmp(p->word, name) == 0;
    if (match) return const_cast<tagLIST_ITEM*>(p);
  }
  return nullptr;
}

CListFile::CListFile(short k) : kind(k) {}

CListFile::~CListFile() {
  if (items != nullptr) FreeList();
}

short CListFile::Load(const char* name, const char* directory) {
  if (name == nullptr || *name == '\0') return kNoMemory;
  short r = LoadList_(name);
  if (r != kOk && directory != nullptr) {
    std::string joined = std::string(directory) + name;
    r = LoadList_(joined.c_str());
  }
  return r;
}

short CListFile::LoadList_(const char* name) {
  if (name == nullptr || *name == '\0') return kNoMemory;
  std::FILE* f = plat::FOpenRegular(name, "rb");  // read whole: a regular file only
  if (f == nullptr) return kCannotOpen;

  char line[kMaxLine + 2];
  LineKind k;

  // First pass: count the entry lines.
  // The count is 16 bits wide: reading stops as soon as the list cannot
  // fit, and such a list is refused whole.
  long entries = 0;
  while (entries <= SHRT_MAX - kSpareItems && (k = ReadLine(f, line, &len)) != kEndOfFile)
    if (k == kLine && IsEntryLine(line)) ++entries;
  if (std::ferror(f)) {  // a directory, or a read error
    std::fclose(f);
    return kCannotOpen;
  }
  count = static_cast<short>(entries > SHRT_MAX - kSpareItems ? 0 : entries);
  if (AllocateList() == 0) {
    std::fclose(f);
    return kNoMemory;
  }

  // Second pass: fill the items.
  std::rewind(f);
  filled = 0;
  while ((k = ReadLine(f, line, &len)) != kEndOfFile)
    if (k == kLine && IsEntryLine(line) && GetWord(line)) ++filled;
  std::fclose(f);
  return kOk;
}

short CListFile::AllocateList() {
  if (items != nullptr) FreeList();
  if (count <= 0) return 0;
  std::size_t n = static_cast<std::size_t>(count) + kSpareItems;
  items = static_cast<tagLIST_ITEM*>(std::calloc(n, sizeof(tagLIST_ITEM)));
  if (items == nullptr) return 0;
  slots_ = static_cast<std::size_t>(count);
  current = items;
  return 1;
}

short CListFile::FreeList() {
  if (items != nullptr) {
    // Every slot, not only those up to the end mark: a word whose copy
    // failed leaves a null word in front of filled items.
    for (std::size_t i = 0; i < slots_ + kSpareItems; ++i) {
      std::free(items[i].word);
      std::free(items[i].to);
    }
    std::free(items);
  }
  items = nullptr;
  current = nullptr;
  slots_ = 0;
  return 0;
}

short CListFile::GetWord(char* line) {
  if (line == nullptr) return 0;
  std::size_t n = std::strlen(line);
  if (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[n - 1] = '\0';

  CStrLex lex(" \t\r\n");
  const char* word = lex.First(line);
  if (word == nullptr) return 0;
  short wlen = lex.LastLen();
  if (wlen > kMaxWord) return 0;
  len = wlen;
  const char* to = lex.Next();
  short tlen = lex.LastLen();

  if (items == nullptr || filled < 0 || static_cast<std::size_t>(filled) >= slots_) return 0;
  tagLIST_ITEM& item = items[filled];
  item.word = CopyOf(word, static_cast<std::size_t>(wlen));
  item.len = wlen;
  item.to = to != nullptr ? CopyOf(to, static_cast<std::size_t>(tlen)) : nullptr;
  return 1;
}

tagLIST_ITEM* CListFile::Find(const char* name, short flag) {
  current = zr_comm_find_word_in_list(items, name, flag);
  return current;
}

char* CListFile::First(char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  if (items == nullptr) return nullptr;
  current = items;
  if (current->word == nullptr) return nullptr;
  CopyOut(out, cap, current->word);
  return current->word;
}

char* CListFile::Next(char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  if (current == nullptr || current->word == nullptr) return nullptr;
  ++current;
  if (current->word == nullptr) return nullptr;
  CopyOut(out, cap, current->word);
  return current->word;
}

char* CListFile::GetWordFor(char* out, std::size_t cap) {
  if (current == nullptr || current->word == nullptr) return nullptr;
  CopyOut(out, cap, current->word);
  return current->word;
}

char* CListFile::GetWordTo(char* out, std::size_t cap) {
  if (current == nullptr || current->to == nullptr) return nullptr;
  CopyOut(out, cap, current->to);
  return current->to;
}
