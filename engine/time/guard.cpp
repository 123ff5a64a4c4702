// The error guard: every callback the engine runs goes through it, so that an exception ends that callback only
// and the game goes on; the game's hook is told what failed.

#include <exception>

#include "time/time.h"

namespace eng {
namespace {

std::function<void(const char* where, const char* what)>& errorHook() {
  static std::function<void(const char* where, const char* what)> hook;
  return hook;
}

}  // namespace

void guarded(const char* where, const std::function<void()>& fn) {
  auto report = [where](const char* what) {
    auto& hook = errorHook();
    if (!hook) return;
    try {
      hook(where, what);
    } catch (...) {
      // The error hook itself failed: there is nobody left to tell.
    }
  };
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    report(e.what());
  } catch (...) {
    report("unknown error");
  }
}

void setErrorHook(std::function<void(const char* where, const char* what)> hook) { errorHook() = std::move(hook); }

}  // namespace eng
