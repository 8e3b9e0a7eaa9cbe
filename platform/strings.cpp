#include "platform/strings.h"

#include <cstdlib>
#include <cstring>

namespace plat {

static inline unsigned char Lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

int StrICmp(const char* a, const char* b) {
  return StrNICmp(a, b, static_cast<std::size_t>(-1));
}

int StrNICmp(const char* a, const char* b, std::size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  for (; n > 0; --n, ++p, ++q) {
    int d = Lower(*p) - Lower(*q);
    if (d != 0 || *p == 0) return d;
  }
  return 0;
}

char* StrDup(const char* s) {
  if (!s) return nullptr;
  std::size_t n = std::strlen(s) + 1;
  char* d = static_cast<char*>(std::malloc(n));
  if (d) std::memcpy(d, s, n);
  return d;
}

void* LFind(const void* key, void* base, std::size_t* count, std::size_t width, CompareFn cmp) {
  char* p = static_cast<char*>(base);
  for (std::size_t i = 0; i < *count; ++i, p += width)
    if (cmp(key, p) == 0) return p;
  return nullptr;
}

void* LSearch(const void* key, void* base, std::size_t* count, std::size_t capacity,
              std::size_t width, CompareFn cmp) {
  if (void* hit = LFind(key, base, count, width, cmp)) return hit;
  if (*count >= capacity) return nullptr;
  char* slot = static_cast<char*>(base) + *count * width;
  std::memcpy(slot, key, width);
  ++*count;
  return slot;
}

}  // namespace plat
