// A sanitized program's leak check at exit comes through a library's thread-local block that lies where the
// runtime once expected a header before it (16 bytes into a page): the game opens its libraries while it runs, and
// such a block, allocated where it happens to fall, used to end a passing run with "Tracer caught signal 11".

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// What the sprayed blocks are kept in, so that the leak check finds them held.
void* gSprayed[4096];

// In a child: allocates blocks the size of the library's until `before` more would reach the start of a page, opens
// the library and touches its block (which then falls on the next such place), writes to `report` whether it lies
// 16 bytes into a page, and exits as a program does, through the leak check.
[[noreturn]] void placeBlockAndExit(int before, int report) {
  constexpr std::uintptr_t kStride = 64;  // the allocator's chunk for 48 bytes, with its header
  for (std::size_t i = 0; i < std::size(gSprayed); ++i) {
    gSprayed[i] = std::malloc(48);
    if (reinterpret_cast<std::uintptr_t>(gSprayed[i]) % 4096 == 4096 - before * kStride + 16) break;
  }
  void* library = dlopen(ZORBIC_THREAD_LOCAL_FIXTURE, RTLD_NOW);
  char placed = 0;
  if (library != nullptr) {
    auto touch = reinterpret_cast<char* (*)()>(dlsym(library, "zorbicTouchThreadLocalBlock"));
    placed = touch != nullptr && reinterpret_cast<std::uintptr_t>(touch()) % 4096 == 16;
  }
  if (write(report, &placed, 1) != 1) _exit(3);
  std::exit(0);
}

TEST(SanitizedExit, ALibrarysThreadLocalBlockSixteenBytesIntoAPageLeavesTheLeakCheckWhole) {
  bool placed = false;
  // Opening the library may allocate a block or two of that size before the thread-local one: each count in turn.
  for (int before = 1; before <= 4; ++before) {
    SCOPED_TRACE(before);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeEnds[0]);
      placeBlockAndExit(before, pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char there = 0;
    const bool told = read(pipeEnds[0], &there, 1) == 1;
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(told) << "the child did not say where the block lies";
    placed = placed || there != 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child's exit failed (status " << status << "), the block " << (there ? "" : "not ")
        << "16 bytes into a page";
  }
  EXPECT_TRUE(placed) << "no block fell 16 bytes into a page: this test no longer places it";
}
#endif

}  // namespace
