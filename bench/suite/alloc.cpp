/*
 * Replaces the program's plain operator new and delete with malloc and free, and adds one to a
 * counter for each allocation that passes through while a flag is on. stop() leaves the total
 * standing and start() does not reset it, so a caller takes the difference of two counts.
 */
#include "alloc.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null without having failed, so 0 bytes are asked for as 1.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench::alloc {
void start() { counting.store(true, std::memory_order_relaxed); }
void stop() { counting.store(false, std::memory_order_relaxed); }
long count() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench::alloc
