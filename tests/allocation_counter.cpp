#include "allocation_counter.h"

#include <atomic>
#include <cstddef>

// glibc's own entry points; the definitions below take the place of malloc, calloc and realloc for
// the whole process, shared libraries included, and hand on to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
std::atomic<long> count{0}; // the toolkit may allocate on threads of its own
} // namespace

extern "C" {

void* malloc(std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(std::size_t number, std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(number, size);
}

void* realloc(void* block, std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}

} // extern "C"

namespace heap {

long allocations() { return count.load(); }

} // namespace heap
