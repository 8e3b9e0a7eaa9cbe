// Small runtime helpers that the C library of Linux does not offer in the
// form the program wants: ASCII case-insensitive compares (no locale), string
// duplication with the C allocator, and linear search with optional insertion.
#ifndef CONCEPT_PLATFORM_STRINGS_H_
#define CONCEPT_PLATFORM_STRINGS_H_

#include <cstddef>

namespace plat {

// Compare ignoring the case of the ASCII letters A-Z/a-z only; bytes compare
// as unsigned.  Null counts as the empty string.  Inline: the rule tables
// compare word texts this way at every step.
inline int StrNICmp(const char* a, const char* b, std::size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (; n > 0; --n, ++p, ++q) {
    const unsigned char x = *p, y = *q;
    if (x == y) {  // equal bytes: the end of both, or go on
      if (x == 0) return 0;
      continue;
    }
    const int d = (static_cast<unsigned>(x - 'A') < 26u ? x + 32 : x) -
                  (static_cast<unsigned>(y - 'A') < 26u ? y + 32 : y);
    if (d != 0) return d;
  }
  return 0;
}
inline int StrICmp(const char* a, const char* b) { return StrNICmp(a, b, static_cast<std::size_t>(-1)); }

// Copy with malloc (free with free); null for null or when memory is short.
char* StrDup(const char* s);

using CompareFn = int (*)(const void*, const void*);

// Linear search over *count elements of width bytes; the first element for
// which cmp(key, element) is 0, or null.
void* LFind(const void* key, void* base, std::size_t* count, std::size_t width, CompareFn cmp);
// The same, but appends the key when it is not found and capacity allows
// (*count grows by one); null when it is missing and there is no room.
void* LSearch(const void* key, void* base, std::size_t* count, std::size_t capacity,
              std::size_t width, CompareFn cmp);

}  // namespace plat

#endif  // CONCEPT_PLATFORM_STRINGS_H_
