// Counts of the work a run does; see counters.h.  Empty unless the build
// counts.
#include "foundation/counters.h"

#ifdef CONCEPT_COUNTERS

#include <cstddef>
#include <cstdio>
#include <cstdlib>

unsigned long long g_workCounts[kCountedWorkKinds];

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);

// The program's allocations go through these (they stand before the C
// library's) and on to the C library's allocator.
void* malloc(std::size_t n) {
  ++g_workCounts[kCountAllocations];
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  ++g_workCounts[kCountAllocations];
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  ++g_workCounts[kCountAllocations];
  return __libc_realloc(p, n);
}
}

namespace {

constexpr const char* kNames[kCountedWorkKinds] = {
    "rules_tried", "rule_matches", "concept_tests", "concept_fired", "dic_searches", "allocations",
    "rebuilds", "rebuild_words", "start_searches", "position_reads",
    "start_rows"};

// Writes the counts when the process ends normally.
struct CountsAtExit {
  ~CountsAtExit() {
    const char* path = std::getenv("CONCEPT_COUNTS");
    if (path == nullptr || *path == '\0') return;
    unsigned long long counts[kCountedWorkKinds];
    for (int i = 0; i < kCountedWorkKinds; ++i) counts[i] = g_workCounts[i];
    if (std::FILE* f = std::fopen(path, "w")) {
      for (int i = 0; i < kCountedWorkKinds; ++i) std::fprintf(f, "%s %llu\n", kNames[i], counts[i]);
      std::fclose(f);
    }
  }
} countsAtExit;

}  // namespace

#endif  // CONCEPT_COUNTERS
