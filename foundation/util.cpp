#include "foundation/util.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "foundation/codepage.h"
#include "platform/fileio.h"
#include "platform/strings.h"

namespace {

// Letter sets.  Bytes of 0x80 and above are the German umlauts of code page
// 850 and the Cyrillic letters of code page 866.
const char kDeVowel[] = "aeiouy" "\x84" "\x81" "\x94";
const char kEnVowel[] = "aeiouy";
const char kConsonant[] = "bcdfghjklmnpqrstvwxz";
const char kRuVowel[] = "\xA9" "\xEC" "\xA0" "\xA5" "\xA8" "\xAE" "\xE3" "\xED" "\xEE" "\xEF" "\xEB";
const char kRuConsonant[] = "\xA1" "\xA2" "\xA3" "\xA4" "\xA6" "\xA7" "\xAA" "\xAB" "\xAC" "\xAD" "\xAF"
                            "\xE0" "\xE1" "\xE2" "\xE4" "\xE5" "\xE6" "\xE7" "\xE8" "\xE9" "\xEA";
// Paired by position.
const char kRuVoiced[] = "\xA7" "\xA1" "\xA4" "\xA3" "\xA2" "\xE9";
const char kRuVoiceless[] = "\xE1" "\xAF" "\xE2" "\xAA" "\xE4" "\xE8";

const char* FindIn(const char* set, int c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u == 0) return nullptr;
  return static_cast<const char*>(std::memchr(set, u, std::strlen(set)));
}

int InSet(const char* set, int c) { return FindIn(set, c) != nullptr ? c : 0; }

int MapPair(const char* from, const char* to, int c) {
  const char* p = FindIn(from, c);
  return p != nullptr ? static_cast<unsigned char>(to[p - from]) : c;
}

// Copies at most n characters of src into dst and terminates it, cut to
// what cap allows.  A null dst or a zero cap writes nothing.
void CopyCut(char* dst, std::size_t cap, const char* src, std::size_t n) {
  if (dst == nullptr || cap == 0) return;
  if (n > cap - 1) n = cap - 1;
  std::memmove(dst, src, n);
  dst[n] = '\0';
}

void CopyCut(char* dst, std::size_t cap, const std::string& s) { CopyCut(dst, cap, s.data(), s.size()); }

bool IsPathSep(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The name and extension of a path as the header line shows them: joined by
// '.', in capitals, without a leading directory separator.
std::string HeaderName(const char* path) {
  if (path == nullptr || *path == '\0') return std::string();
  char name[260];
  char ext[260];
  SplitPath(path, nullptr, 0, name, sizeof name, ext, sizeof ext);
  std::string out = IsPathSep(name[0]) ? name + 1 : name;
  out += '.';
  out += ext;
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// The local time as the standard library's text form without its weekday:
// "Dec 14 05:11:58 2026\n".
std::string DateText() {
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  if (localtime_r(&now, &tm) == nullptr) return std::string();
  const int mon = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3s%3d %.2d:%.2d:%.2d %d\n", kMonths + 3 * mon, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return buf;
}

int HexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDecDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reports every character before the first blank that is not a digit of the
// base.  The character is an argument of the message, never its format.
void ReportInvalidDigits(const char* s, bool hex) {
  for (; *s != '\0' && *s != ' '; ++s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    if (hex ? HexValue(c) >= 0 : IsDecDigit(c)) continue;
    char msg[64];
    std::snprintf(msg, sizeof msg,
                  hex ? "Error: Invalid hexadecimal digit %c." : "Error: Invalid decimal digit %c.", *s);
    msg_box(msg);
  }
}

// Hexadecimal as "%x" reads it (white space, a sign, an optional 0x), in
// 32-bit arithmetic.
std::uint32_t ParseHex(const char* s) {
  while (IsCSpace(static_cast<unsigned char>(*s))) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && HexValue(static_cast<unsigned char>(s[2])) >= 0) s += 2;
  std::uint32_t v = 0;
  for (int d; (d = HexValue(static_cast<unsigned char>(*s))) >= 0; ++s) v = v * 16u + static_cast<std::uint32_t>(d);
  return neg ? 0u - v : v;
}

// The common part of convert_number and convert_lnumber: the 32-bit value of
// at most the first 12 characters, hexadecimal after a '$'.
std::uint32_t ConvertText(const char* text) {
  if (text == nullptr) return 0;
  char buf[13];
  CopyCut(buf, sizeof buf, text, std::strlen(text));
  if (buf[0] == '$') {
    ReportInvalidDigits(buf + 1, true);
    return ParseHex(buf + 1);
  }
  ReportInvalidDigits(buf, false);
  return static_cast<std::uint32_t>(ParseDecimal(buf));
}

short Answer(int c) {
  if (c == 'Y' || c == 'y') return 6;
  if (c == 'C' || c == 'c') return 2;
  return 7;  // anything else, end of input included
}

}  // namespace

// ---- Numbers (checked decimal) ---------------------------------------------

// Decimal as the standard conversion reads it (white space, a sign, digits,
// stop at the first other character), held to the 32-bit range.
std::int32_t ParseDecimal(const char* s) {
  while (IsCSpace(static_cast<unsigned char>(*s))) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = *s++ == '-';
  long long v = 0;
  for (; IsDecDigit(static_cast<unsigned char>(*s)); ++s) {
    v = v * 10 + (*s - '0');
    if (v > 0x80000000LL) v = 0x80000000LL;  // saturates, as the standard conversion does
  }
  if (neg) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<std::int32_t>(v);
}

// ---- Letter sets -----------------------------------------------------------

const char* GetDeVowel() { return kDeVowel; }
const char* GetDeConsonant() { return kConsonant; }
const char* GetEnVowel() { return kEnVowel; }
const char* GetEnConsonant() { return kConsonant; }
const char* GetRuVowel() { return kRuVowel; }
const char* GetRuConsonant() { return kRuConsonant; }

int IsDeVowel(int c) { return InSet(kDeVowel, c); }
int IsDeConsonant(int c) { return InSet(kConsonant, c); }
int IsEnVowel(int c) { return InSet(kEnVowel, c); }
int IsEnConsonant(int c) { return InSet(kConsonant, c); }
int IsRuVowel(int c) { return InSet(kRuVowel, c); }
int IsRuConsonant(int c) { return InSet(kRuConsonant, c); }
int IsRuVoicedConsonant(int c) { return InSet(kRuVoiced, c); }
int IsRuVoiceLessConsonant(int c) { return InSet(kRuVoiceless, c); }
int ToRuVoiceLessConsonant(int c) { return MapPair(kRuVoiced, kRuVoiceless, c); }
int ToRuVoicedConsonant(int c) { return MapPair(kRuVoiceless, kRuVoiced, c); }

// ---- Word operations -------------------------------------------------------

namespace {

// The start of the last strlen(ending) characters of the word's first
// `length` characters, or null when the ending cannot be there.  A word that
// ends before its stored length never matches: the compared tail would hold
// its NUL, which no ending character equals.
const char* EndingStart(const char* word, short length, const char* ending, std::size_t* elen) {
  if (word == nullptr || ending == nullptr || length <= 0) return nullptr;
  const std::size_t n = static_cast<std::size_t>(length);
  *elen = std::strlen(ending);
  if (*elen == 0 || *elen > n) return nullptr;
  if (std::strlen(word) < n) return nullptr;
  return word + (n - *elen);
}

}  // namespace

short isflex(const char* word, short length, const char* ending) {
  std::size_t elen = 0;
  const char* tail = EndingStart(word, length, ending, &elen);
  if (tail == nullptr || std::memcmp(tail, ending, elen) != 0) return 0;
  return static_cast<short>(elen);
}

short isiflex(const char* word, short length, const char* ending) {
  std::size_t elen = 0;
  const char* tail = EndingStart(word, length, ending, &elen);
  if (tail == nullptr) return 0;
  for (std::size_t i = 0; i < elen; ++i) {
    if (tooemupper(static_cast<unsigned char>(tail[i])) != tooemupper(static_cast<unsigned char>(ending[i])))
      return 0;
  }
  return static_cast<short>(elen);
}

char* insfst(char* text, std::size_t cap, const char* prefix) {
  if (text == nullptr || cap == 0) return text;
  std::string joined = prefix != nullptr ? prefix : "";
  joined.append(text, strnlen(text, cap));
  const std::size_t limit = cap - 1 < 255 ? cap - 1 : 255;
  if (joined.size() > limit) joined.resize(limit);
  CopyCut(text, cap, joined);
  return text;
}

char* strcatrn(char* dest, std::size_t cap, const char* src) {
  if (dest == nullptr || cap == 0) return dest;
  std::size_t len = strnlen(dest, cap);
  if (len == cap) len = cap - 1;  // unterminated within its capacity: cut
  char* p = dest + len;
  char* const last = dest + cap - 1;  // room for the NUL
  for (const char* s = src; s != nullptr && *s != '\0'; ++s) {
    if (*s == '\r' && s[1] != '\n') continue;  // a CR without its LF is dropped
    if (*s == '\r' || *s == '\n') {
      if (*s == '\r') ++s;  // the pair is written as one step
      if (last - p < 2) break;
      *p++ = '\r';
      *p++ = '\n';
    } else {
      if (p == last) break;
      *p++ = *s;
    }
  }
  *p = '\0';
  return p;
}

// ---- Banner header line ----------------------------------------------------

char* init_header(char* line, std::size_t cap, const char* first, const char* second) {
  if (line == nullptr || cap == 0) return line;
  std::string out(72, ' ');
  std::string names = HeaderName(first);
  if (second != nullptr) {
    names += ' ';
    names += HeaderName(second);
  }
  out.replace(0, names.size() < 72 ? names.size() : 72, names, 0, 72);
  std::string date = DateText();
  if (date.size() > 72) date.erase(0, date.size() - 72);
  out.replace(72 - date.size(), date.size(), date);
  CopyCut(line, cap, out);
  return line;
}

// ---- Paths -----------------------------------------------------------------

void SplitPath(const char* path, char* dir, std::size_t dircap, char* name, std::size_t namecap, char* ext,
               std::size_t extcap) {
  if (path == nullptr) path = "";
  const char* sep = nullptr;
  for (const char* p = path; *p != '\0'; ++p) {
    if (IsPathSep(*p) || *p == ':') sep = p;
  }
  CopyCut(dir, dircap, path, sep != nullptr ? static_cast<std::size_t>(sep - path) : 0);
  const char* rest = sep != nullptr ? sep : path;
  const char* dot = std::strrchr(rest, '.');
  if (dot == rest) dot = nullptr;  // a dot at the start of the rest starts no extension
  if (dot != nullptr) {
    const std::size_t n = static_cast<std::size_t>(dot - rest);
    CopyCut(name, namecap, rest, n < 8 ? n : 8);
    CopyCut(ext, extcap, dot + 1, std::strlen(dot + 1));
  } else {
    CopyCut(name, namecap, rest, std::strlen(rest));
    CopyCut(ext, extcap, "", 0);
  }
}

char* set_pathsep(char* path, std::size_t cap) {
  if (path == nullptr || cap == 0) return path;
  const std::size_t len = strnlen(path, cap);
  // An empty path means the current directory and stays empty ("/" would be the root).
  if (len == 0 || len >= cap || IsPathSep(path[len - 1])) return path;
  if (len + 2 <= cap) {
    path[len] = '/';
    path[len + 1] = '\0';
  }
  return path;
}

char* SetExt(char* dest, std::size_t cap, const char* path, const char* ext) {
  if (dest == nullptr || cap == 0) return dest;
  if (path == nullptr) path = "";
  const char* dot = std::strrchr(GetFileName(path), '.');
  std::string out(path, dot != nullptr ? static_cast<std::size_t>(dot - path) : std::strlen(path));
  if (ext != nullptr) out += ext;
  CopyCut(dest, cap, out);
  return dest;
}

const char* GetFileName(const char* path) {
  if (path == nullptr) return nullptr;
  const char* sep = nullptr;
  const char* colon = nullptr;
  for (const char* p = path; *p != '\0'; ++p) {
    if (IsPathSep(*p)) sep = p;
    else if (*p == ':') colon = p;
  }
  if (sep != nullptr) return sep + 1;
  if (colon != nullptr) return colon + 1;
  return path;
}

const char* GetExt(const char* path) {
  const char* name = GetFileName(path);
  return name != nullptr ? std::strrchr(name, '.') : nullptr;
}

short HasWildCards(const char* text) {
  return text != nullptr && std::strpbrk(text, "*?") != nullptr ? 1 : 0;
}

void beep() {}

// ---- Console prompts -------------------------------------------------------

void msg_box(const char* text) { std::fprintf(stderr, "\n%s\n", text != nullptr ? text : ""); }

short MsgBox(const char* text) {
  std::fflush(stdout);  // what was written before shows before the question
  std::fprintf(stderr, "\n%s >", text != nullptr ? text : "");
  std::fflush(stderr);
  return Answer(std::getc(stdin));
}

short Message_Box(const char* text, const char* caption) {
  std::fflush(stdout);
  std::fprintf(stderr, "\n%s - %s >", caption != nullptr ? caption : "", text != nullptr ? text : "");
  std::fflush(stderr);
  return Answer(std::getc(stdin));
}

// ---- Numbers ---------------------------------------------------------------

unsigned char hex_to_byte(const char* text) {
  if (text == nullptr) return 0;
  const int hi = HexValue(static_cast<unsigned char>(text[0]));
  if (hi < 0) return 0;
  const int lo = HexValue(static_cast<unsigned char>(text[1]));
  if (lo < 0) return 0;
  return static_cast<unsigned char>(hi * 16 + lo);
}

short convert_number(const char* text) {
  return static_cast<short>(static_cast<std::uint16_t>(ConvertText(text)));
}

long convert_lnumber(const char* text) { return static_cast<std::int32_t>(ConvertText(text)); }

// ---- Files -----------------------------------------------------------------

int zr_misc_file_open(const char* name, int flags) { return plat::Open(name, flags); }
int zr_misc_file_create(const char* name) { return plat::Create(name); }
long zr_misc_file_read(int fd, void* buf, unsigned long n) { return plat::Read(fd, buf, n); }
long zr_misc_file_write(int fd, const void* buf, unsigned long n) { return plat::Write(fd, buf, n); }
int zr_misc_file_close(int fd) { return plat::Close(fd); }
long zr_misc_file_lseek(int fd, long offset, int whence) { return plat::Seek(fd, offset, whence); }
long zr_misc_file_tell(int fd) { return plat::Seek(fd, 0, SEEK_CUR); }
std::FILE* zr_misc_file_fopen(const char* name, const char* mode) { return plat::FOpen(name, mode); }
int zr_misc_file_fclose(std::FILE* f) { return f != nullptr ? std::fclose(f) : EOF; }
int zr_misc_file_fseek(std::FILE* f, long offset, int whence) {
  return f != nullptr ? std::fseek(f, offset, whence) : -1;
}
long zr_misc_file_ftell(std::FILE* f) { return f != nullptr ? std::ftell(f) : -1L; }
int zr_misc_file_unlink(const char* name) { return plat::Unlink(name); }
int zr_misc_file_rename(const char* from, const char* to) { return plat::Rename(from, to); }

int zr_misc_flflush(std::FILE* f) {
  if (f == nullptr) return -1;
  if (std::fflush(f) != 0) return -1;  // the data did not reach the file
  const int fd = fileno(f);
  if (fd < 0) return -1;
  // Commit through a duplicate of the descriptor, then close the duplicate.
  const int dup = plat::Dup(fd);
  if (dup < 0) return -1;
  // Pipes and terminals cannot be committed (EINVAL); that is no failure.
  const bool sync_failed = plat::Sync(dup) != 0 && errno != EINVAL && errno != EROFS;
  const int rc = plat::Close(dup);
  return sync_failed ? -1 : rc;
}

short zr_misc_not_empty_file(const char* name) {
  plat::FileStatus st;
  if (plat::Stat(name, &st) != 0) return -1;
  return st.size > 0 ? 1 : 0;
}

int zr_misc_file_copy(const char* source, const char* destination) {
  const int in = plat::Open(source, plat::kRead);
  if (in < 0) return errno;

  // Copying a file onto itself would truncate it before it is read.
  const int probe = plat::Open(destination, plat::kRead);
  if (probe >= 0) {
    struct stat a, b;
    const bool same = ::fstat(in, &a) == 0 && ::fstat(probe, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    plat::Close(probe);
    if (same) {
      plat::Close(in);
      return EINVAL;
    }
  }

  const int out = plat::Create(destination);
  if (out < 0) {
    const int err = errno;
    plat::Close(in);
    return err;
  }

  char* buf = nullptr;
  unsigned long size = 16384;
  for (; size >= 2048; size -= 2048) {
    buf = static_cast<char*>(std::malloc(size));
    if (buf != nullptr) break;
  }

  int err = ENOMEM;  // kept when no buffer can be had
  if (buf != nullptr) {
    for (;;) {
      const long n = plat::Read(in, buf, size);
      if (n == 0) {
        std::free(buf);
        plat::Close(in);
        if (plat::Close(out) == 0) return 0;
        err = errno;  // the last data may not have reached the file
        plat::Unlink(destination);
        return err;
      }
      if (n < 0 || plat::Write(out, buf, static_cast<unsigned long>(n)) != n) {
        err = errno != 0 ? errno : EIO;
        break;
      }
    }
    std::free(buf);
  }
  plat::Close(out);
  plat::Unlink(destination);
  plat::Close(in);
  return err;
}

// ---- Memory ----------------------------------------------------------------

void* zr_misc_malloc(std::size_t size) { return std::malloc(size); }
void* zr_misc_calloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void* zr_misc_realloc(void* p, std::size_t size) { return std::realloc(p, size); }
void zr_misc_free(void* p) { std::free(p); }
char* zr_misc_strdup(const char* s) { return plat::StrDup(s); }
