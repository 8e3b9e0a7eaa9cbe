/*
 * Duplicates C strings with malloc, and scans an array linearly, with LSearch first using LFind
 * and then appending a missing key when there is room.
 */
#include "platform/strings.h"

#include <cstdlib>
#include <cstring>

namespace plat {

char* StrDup(const char* s) {
  if (!s) return nullptr;
  // The +1 takes in the terminating NUL, so "ab" allocates and copies 3 bytes.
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
  // Capacity counts elements, not bytes; with a full array, a missing key yields null and leaves
  // *count unchanged.
  if (*count >= capacity) return nullptr;
  char* slot = static_cast<char*>(base) + *count * width;
  std::memcpy(slot, key, width);
  ++*count;
  return slot;
}

}  // namespace plat
