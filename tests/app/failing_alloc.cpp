// The program with an allocator that runs out of memory where a test asks:
// with CONCEPT_FAIL_FORK=K, every allocation fails in the K-th process
// forked (0: the first; the analysers are forked before the reader) once
// CONCEPT_FAIL_AFTER allocations (default 0) have been made in it; with
// CONCEPT_FAIL_SIZE=N, every allocation of N bytes fails.  Without them it
// is the program.
#include <pthread.h>

#include <cstdlib>
#include <new>

namespace {

int forks = 0;          // forks made so far by this process
int failing = -1;       // the fork whose child fails
long after = 0;         // allocations the failing child makes first
long budget = -1;       // allocations left in this process; -1: no limit
long failingSize = -1;  // the size that never gets memory

void BeforeFork() { ++forks; }
void InChild() {
  if (forks - 1 == failing) budget = after;
}

const bool armed = [] {
  if (const char* size = std::getenv("CONCEPT_FAIL_SIZE")) failingSize = std::atol(size);
  const char* k = std::getenv("CONCEPT_FAIL_FORK");
  if (k == nullptr) return false;
  failing = std::atoi(k);
  const char* n = std::getenv("CONCEPT_FAIL_AFTER");
  after = n != nullptr ? std::atol(n) : 0;
  return pthread_atfork(BeforeFork, nullptr, InChild) == 0;
}();

}  // namespace

namespace {

void* Allocate(std::size_t size) noexcept {
  if (budget == 0 || static_cast<long>(size) == failingSize) return nullptr;
  if (budget > 0) --budget;
  return std::malloc(size != 0 ? size : 1);
}

}  // namespace

// Every form that the program's new and delete pair, so that a sanitizer's
// allocator never frees what this one allocated.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
