// Freed heap handed back to the system. The C library keeps the pages of freed memory for later allocations, and a
// scene's pictures (decoded pixels, the driver's copies of them) leave holes that the next scene's seldom fill: the
// pages would stay ours, and every change of scene or restart of the engine would leave a few more behind.

#include "base/memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng::detail {

namespace {
long gGivenBack = 0;
}

void giveBackFreedMemory() {
  ++gGivenBack;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

long freedMemoryGivenBack() { return gGivenBack; }

}  // namespace eng::detail
