#pragma once
// Heap allocations counted through a replaced global operator new (the whole benchmark binary's), only while
// counting is on.

namespace bench::alloc {
void start();  // counting on
void stop();   // counting off
long count();  // counted since the program started
}  // namespace bench::alloc
