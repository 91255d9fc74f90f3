#pragma once

// Counts the heap allocations of this process: every malloc, calloc and realloc, and with them
// every operator new, which allocates through malloc. The toolkit's strings allocate with malloc
// directly, so counting operator new alone would miss them.

namespace heap {

long allocations();

} // namespace heap
