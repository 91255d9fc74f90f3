#include "allocation_counter.h"

#include <cstddef>

// glibc's own entry points; the definitions below take the place of malloc, calloc and realloc for
// the whole process, shared libraries included, and hand on to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
// Initial-exec storage of the program itself: reading it allocates nothing, even inside malloc.
thread_local long count = 0;
} // namespace

extern "C" {

void* malloc(std::size_t size) {
  ++count;
  return __libc_malloc(size);
}

void* calloc(std::size_t number, std::size_t size) {
  ++count;
  return __libc_calloc(number, size);
}

void* realloc(void* block, std::size_t size) {
  ++count;
  return __libc_realloc(block, size);
}

} // extern "C"

namespace heap {

long allocations() { return count; }

} // namespace heap
