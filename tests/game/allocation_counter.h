#pragma once
// Counts the heap allocations made through operator new while a piece of code runs. The game test binary replaces
// the global operator new with one that counts only while a count is under way, so other tests are not affected.

#include <utility>

namespace alloctest {

void startCounting();
long stopCounting();  // the allocations since startCounting

template <class F>
long allocationsOf(F&& f) {
  startCounting();
  std::forward<F>(f)();
  return stopCounting();
}

}  // namespace alloctest
