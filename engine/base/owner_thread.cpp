// The engine's owning thread, and the debug builds' check of it.

#include "base/owner_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace eng::detail {
namespace {

#ifdef NDEBUG
constexpr bool kChecked = false;
#else
constexpr bool kChecked = true;
#endif

std::atomic<std::thread::id> gOwner;  // no thread: not started, anyone may set it up

}  // namespace

void ownEngine() { gOwner.store(std::this_thread::get_id()); }

void releaseEngine() { gOwner.store(std::thread::id{}); }

void checkOwnerThread(const char* what) {
  if constexpr (kChecked) {
    const std::thread::id owner = gOwner.load();
    if (owner == std::thread::id{} || owner == std::this_thread::get_id()) return;
    std::fprintf(stderr, "zorbic: %s from a thread that does not own the engine\n", what);
    std::abort();
  }
}

}  // namespace eng::detail
