// Freed heap handed back to the system. The C library keeps the pages of freed memory for later allocations, and a
// scene's pictures (decoded pixels, the driver's copies of them) leave holes that the next scene's seldom fill: the
// pages would stay ours, and every change of scene or restart of the engine would leave a few more behind.

#include "base/memory.h"

// Any C library header says which C library this is; without one, __GLIBC__ is never defined here and the pages
// would silently stay ours.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::detail {

namespace {
long gGivenBack = 0;
}

// Counts only the times the pages really went back, so that the tests see a build where they cannot.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
  ++gGivenBack;
#endif
}

long freedMemoryGivenBack() { return gGivenBack; }

}  // namespace eng::detail
