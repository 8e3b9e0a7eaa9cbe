#include "foundation/findbuffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/util.h"
#include "platform/fileio.h"

namespace {

constexpr short kOk = 0;
constexpr short kCannotOpen = 195;
constexpr short kNoMemory = 196;
constexpr short kBadFile = 202;

// White space of the trimming and of the "non-blank" tests.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Length of the text from p up to the line end (CR, LF or NUL).
std::size_t LineSpan(const char* p) {
  std::size_t n = 0;
  while (!IsLineEnd(p[n])) ++n;
  return n;
}

void CopyCut(char* out, std::size_t cap, const char* s, std::size_t n) {
  if (out == nullptr || cap == 0) return;
  if (n > cap - 1) n = cap - 1;
  std::memcpy(out, s, n);
  out[n] = '\0';
}

// The first walk of ChangeWord over a list: the characters that begin a key
// and the offset from the list start where a walk matching nothing ends,
// with the list text it was made from.
struct ListStarts {
  bool valid = false;
  std::string text;
  bool starts[256] = {};
  std::ptrdiff_t end = 0;
};

}  // namespace

// ---- File helpers ------------------------------------------------------------

short LoadBuffer_(const char* name, char* dest, std::size_t cap) {
  if (name == nullptr || dest == nullptr) return kNoMemory;
  if (cap > 0) dest[0] = '\0';
  int fd = plat::Open(name, plat::kRead | plat::kRegular);  // read whole: a regular file only
  if (fd < 0) return kCannotOpen;
  plat::FileStatus st;
  long size = -1;
  if (plat::FStat(fd, &st) == 0 && !st.is_dir) {
    size = plat::Seek(fd, 0, SEEK_END);
    if (size >= 0 && plat::Seek(fd, 0, SEEK_SET) != 0) size = -1;
  }
  if (size < 0) {
    plat::Close(fd);
    return kCannotOpen;
  }
  std::size_t want = static_cast<std::size_t>(size);
  if (want >= CFindBuffer::kMaxFile || want + 2 > cap) {
    plat::Close(fd);
    return kBadFile;
  }
  std::size_t got = 0;
  while (got < want) {
    long r = plat::Read(fd, dest + got, want - got);
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  plat::Close(fd);
  if (got < want) {
    dest[0] = '\0';
    return kBadFile;
  }
  dest[want] = '\0';
  dest[want + 1] = '\0';
  return kOk;
}

short SaveBuffer_(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return kNoMemory;
  int fd = zr_misc_file_create(name);
  if (fd < 0) return kCannotOpen;
  std::size_t n = std::strlen(text);
  long w = zr_misc_file_write(fd, text, n);
  int c = zr_misc_file_close(fd);
  if (w < 0 || static_cast<std::size_t>(w) != n || c != 0) return kCannotOpen;
  return kOk;
}

char* zr_comm_find_word_in_buffer(const char* text, const char* word, short mode) {
  if (text == nullptr || word == nullptr || *word == '\0') return nullptr;
  std::size_t n = std::strlen(word);
  if (n > CFindBuffer::kMaxSearchWord) return nullptr;  // longer than the key area holds
  // Line feed + word + suffix: CR for a whole line, "=" for a key.
  char key[256];
  key[0] = '\n';
  std::memcpy(key + 1, word, n);
  std::size_t k = n + 1;
  if (mode == 0)
    key[k++] = '\r';
  else if (mode == 1)
    key[k++] = '=';
  key[k] = '\0';
  const char* hit = std::strstr(text, key);
  return hit != nullptr ? const_cast<char*>(hit + 1) : nullptr;
}

// ---- CFindBuffer -------------------------------------------------------------

CFindBuffer::CFindBuffer(short k) : kind(k) {}

CFindBuffer::~CFindBuffer() { Free(); }

short CFindBuffer::Allocate(unsigned short sz) {
  if (buffer != nullptr) return 1;
  // Room at least for the empty list and its two closing NUL bytes.
  std::size_t n = sz != 0 ? sz : kDefaultSize;
  if (n < 4) n = 4;
  buffer = static_cast<char*>(std::malloc(n));
  if (buffer == nullptr) return 0;
  size = static_cast<unsigned short>(n);
  list = buffer;
  std::memcpy(buffer, "\r\n\0", 4);
  pos = buffer + 2;
  return 1;
}

short CFindBuffer::Free() {
  std::free(buffer);
  buffer = nullptr;
  list = nullptr;
  pos = nullptr;
  size = 0;
  modified = 0;
  corrected = 0;
  return 0;
}

char* CFindBuffer::GetBuffer() {
  if (buffer == nullptr && !Allocate(0)) return nullptr;
  return buffer;
}

char* CFindBuffer::Clear() {
  if (GetBuffer() == nullptr) return nullptr;
  std::memcpy(buffer, "\r\n", 3);
  list = buffer;
  pos = buffer + 2;
  return buffer;
}

bool CFindBuffer::Reserve(std::size_t need) {
  if (buffer == nullptr) return false;
  if (need <= size) return true;
  if (need > 0xFFFF) return false;  // the size is 16 bits wide
  std::size_t at = pos != nullptr ? static_cast<std::size_t>(pos - buffer) : 0;
  bool has_pos = pos != nullptr;
  char* grown = static_cast<char*>(std::realloc(buffer, need));
  if (grown == nullptr) return false;
  buffer = grown;
  list = buffer;
  pos = has_pos ? buffer + at : nullptr;
  size = static_cast<unsigned short>(need);
  return true;
}

short CFindBuffer::Load(const char* name) {
  if (Clear() == nullptr) return kNoMemory;
  std::vector<char> raw(kMaxFile + 2);
  short r = LoadBuffer_(name, raw.data(), raw.size());
  modified = 0;
  if (r != kOk) return r;  // the list stays empty

  // Every line end becomes CR LF: a bare LF and a lone CR as well, so that
  // a file written on Linux (or an old Mac) finds all its lines.
  std::string text = "\r\n";
  for (const char* p = raw.data(); *p != '\0'; ++p) {
    if (*p == '\r') {
      text += "\r\n";
      if (p[1] == '\n') ++p;
    } else if (*p == '\n') {
      text += "\r\n";
    } else {
      text += *p;
    }
  }
  // Trailing white space goes; the list's own leading "\r\n" stays, and an
  // all-blank file leaves the empty list.
  std::size_t end = text.size();
  while (end > 2 && IsBlank(text[end - 1])) --end;
  text.resize(end);
  if (end > 2) text += "\r\n";

  if (!Reserve(text.size() + 2)) return kNoMemory;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  buffer[text.size() + 1] = '\0';
  return kOk;
}

short CFindBuffer::Save(const char* name) {
  if (GetBuffer() == nullptr) return 1;
  const char* p = buffer;
  while (*p != '\0' && IsBlank(*p)) ++p;
  if (*p == '\0') return kNoMemory;
  short r = SaveBuffer_(name, p);
  modified = 0;
  return r;
}

char* CFindBuffer::Find(const char* word, short mode) {
  return zr_comm_find_word_in_buffer(GetBuffer(), word, mode);
}

short CFindBuffer::Find(const char* word) { return Find(word, 0) != nullptr ? 1 : 0; }

short CFindBuffer::Concat(const char* text) {
  if (text == nullptr || *text == '\0') return 0;
  if (GetBuffer() == nullptr) return -1;
  std::size_t n = std::strlen(text);
  std::size_t cur = std::strlen(buffer);
  if (n >= kMaxConcat || cur + n >= kMaxText) return 0;
  if (!Reserve(cur + n + 2)) return 0;
  std::memcpy(buffer + cur, text, n + 1);
  return 1;
}

short CFindBuffer::Add(const char* word) {
  if (word == nullptr || *word == '\0') return 0;
  if (GetBuffer() == nullptr) return -1;
  if (Find(word)) return 1;
  bool non_blank = false;
  for (const char* p = word; *p != '\0'; ++p)
    if (!IsBlank(*p)) non_blank = true;
  std::size_t n = std::strlen(word);
  std::size_t cur = std::strlen(buffer);
  if (!non_blank || n >= kMaxAddWord || cur + n + 2 >= kMaxText) return 0;
  if (!Reserve(cur + n + 3)) return 0;
  std::memcpy(buffer + cur, word, n);
  std::memcpy(buffer + cur + n, "\r\n", 3);
  return 1;
}

short CFindBuffer::Add(const char* key, const char* replacement) {
  if (key == nullptr || *key == '\0') return 0;
  if (GetBuffer() == nullptr) return -1;
  if (Find(key)) return 1;
  if (replacement == nullptr) replacement = "";
  std::size_t kn = std::strlen(key);
  std::size_t rn = std::strlen(replacement);
  std::size_t cur = std::strlen(buffer);
  // The whole new line, replacement included, must stay below the limit.
  if (cur + kn + 1 + rn + 2 >= kMaxText) return 0;
  if (!Reserve(cur + kn + rn + 4)) return 0;
  char* p = buffer + cur;
  std::memcpy(p, key, kn);
  p[kn] = '=';
  std::memcpy(p + kn + 1, replacement, rn);
  std::memcpy(p + kn + 1 + rn, "\r\n", 3);
  return 1;
}

char* CFindBuffer::Replace(const char* key, char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  char* line = Find(key, 1);
  if (line == nullptr) return nullptr;
  ++corrected;
  return GetWordTo(line, out, cap);
}

short CFindBuffer::SetBuffer(const char* text) {
  if (text == nullptr) return 0;
  std::size_t n = std::strlen(text);
  if (n >= kMaxText) return 0;
  if (Clear() == nullptr) return 0;
  std::size_t at = std::strncmp(text, "\r\n", 2) == 0 ? 0 : 2;
  if (!Reserve(at + n + 2)) return 0;
  std::memcpy(buffer + at, text, n + 1);
  buffer[at + n + 1] = '\0';
  modified = 1;
  return 1;
}

char* CFindBuffer::GetWordFor(const char* line, char* out, std::size_t cap) {
  if (line == nullptr) return out;
  if (*line == '\n') ++line;
  if (*line == '\0') {
    if (out != nullptr && cap > 0) out[0] = '\0';
    return nullptr;
  }
  if (out == nullptr) return nullptr;
  std::size_t n = 0;
  while (!IsLineEnd(line[n]) && line[n] != '=') ++n;
  CopyCut(out, cap, line, n);
  return out;
}

char* CFindBuffer::GetWordTo(const char* line, char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  if (line == nullptr) return nullptr;
  if (*line == '\n') ++line;
  const char* p = line;
  while (!IsLineEnd(*p) && *p != '=') ++p;
  if (*p != '=') return nullptr;
  ++p;
  CopyCut(out, cap, p, LineSpan(p));
  return const_cast<char*>(p);
}

char* CFindBuffer::First(char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  if (GetBuffer() == nullptr) return nullptr;
  pos = list + 2;  // just after the leading "\r\n"
  return GetWordFor(pos, out, cap);
}

char* CFindBuffer::Next(char* out, std::size_t cap) {
  if (out != nullptr && cap > 0) out[0] = '\0';
  if (pos == nullptr) return nullptr;
  char* cr = std::strchr(pos, '\r');
  if (cr == nullptr) {
    pos += std::strlen(pos);  // stays at the end of the text
    return nullptr;
  }
  pos = cr + 1;
  return GetWordFor(pos, out, cap);
}

// ---- Substitution ------------------------------------------------------------

char* ChangeWord(CFindBuffer* list, const char* text, char* out, std::size_t cap) {
  if (out == nullptr || cap == 0) return out;
  out[0] = '\0';
  if (text == nullptr) return out;

  std::size_t o = 0;
  // Writes one whole step, or nothing when it does not fit.
  auto put = [&](const char* s, std::size_t n) {
    if (o + n > cap - 1) return false;
    std::memcpy(out + o, s, n);
    o += n;
    return true;
  };

  // The entries are walked in place, line by line as First and Next walk
  // them (a token is changed at every position, so no key is copied).
  const char* listText = list != nullptr ? list->GetBuffer() : nullptr;

  // One walk over the entries first: the characters that begin a key, and
  // where a walk that matches nothing leaves the cursor.  At a position
  // whose character begins no key the walk is not made (nothing can match
  // there), which keeps a long list cheap for every token.
  // The tokenizer calls this for every token with the same list: the walk
  // is kept with a copy of the text it read and made again only when the
  // text differs.
  thread_local ListStarts known;
  const bool* starts = nullptr;
  char* endPos = nullptr;
  if (listText != nullptr) {
    const std::size_t n = std::strlen(list->list);
    if (n >= 2 && known.valid && known.text.size() == n && std::memcmp(known.text.data(), list->list, n) == 0) {
      endPos = list->list + known.end;
    } else {
      known.valid = false;
      std::memset(known.starts, 0, sizeof known.starts);
      char* line = list->list + 2;
      for (;;) {
        char* k = *line == '\n' ? line + 1 : line;
        if (*k == '\0') {
          endPos = line;
          break;
        }
        if (!IsLineEnd(*k) && *k != '=') known.starts[static_cast<unsigned char>(*k)] = true;
        char* cr = std::strchr(k, '\r');
        if (cr == nullptr) {
          endPos = line + std::strlen(line);
          break;
        }
        line = cr + 1;
      }
      if (n >= 2) {
        known.text.assign(list->list, n);
        known.end = endPos - list->list;
        known.valid = true;
      }
    }
    starts = known.starts;
  }

  const char* t = text;
  bool full = false;
  while (*t != '\0' && !full) {
    bool restart = false;
    if (listText != nullptr && !starts[static_cast<unsigned char>(*t)]) {
      list->pos = endPos;
    } else if (listText != nullptr) {
      char* line = list->list + 2;  // just after the leading "\r\n"
      for (;;) {
        list->pos = line;
        char* k = *line == '\n' ? line + 1 : line;
        if (*k == '\0') break;
        // The key is the text up to "=" or the line end; it matches when t
        // begins with it.
        std::size_t kn = 0;
        while (!IsLineEnd(k[kn]) && k[kn] != '=' && k[kn] == t[kn]) ++kn;
        if (kn != 0 && (IsLineEnd(k[kn]) || k[kn] == '=')) {
          if (k[kn] == '=') {
            const char* r = k + kn + 1;
            if (!put(r, LineSpan(r))) full = true;
            t += kn;
            restart = true;  // the next match is searched from the first entry again
            break;
          }
          // A key without "=" is dropped, and the walk goes on with the
          // entries after it at the new position.
          t += kn;
          if (*t == '\0') break;
        }
        char* cr = std::strchr(k + kn, '\r');
        if (cr == nullptr) {
          list->pos = line + std::strlen(line);
          break;
        }
        line = cr + 1;
      }
    }
    if (restart || full || *t == '\0') continue;
    if (!put(t, 1)) break;
    ++t;
  }
  out[o] = '\0';
  return out;
}
