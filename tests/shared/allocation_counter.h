#pragma once

// Counts heap allocations: every malloc, calloc and realloc, and with them every operator new, which
// allocates through malloc. The toolkit's strings allocate with malloc directly, so counting
// operator new alone would miss them.

namespace heap {

// Allocations made so far by the calling thread. Threads of the toolkit or of the libraries below
// it (a bus connection, a font loader) allocate when they please; counting them would make a
// figure of the user-interface thread depend on what else the process is doing.
long allocations();

} // namespace heap
