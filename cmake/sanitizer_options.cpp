// The AddressSanitizer options every program of a sanitized build starts with (ASAN_OPTIONS, when set, is read
// after them and wins).
//
// intercept_tls_get_addr=0: up to g++ 13, the runtime's watch on the thread-local blocks of opened libraries takes
// a block that happens to start 16 bytes into a page for one with glibc 2.19's header, and reads the two words
// before it as the block's place and size. Those are the allocator's own, so the leak check at exit scans an
// address that is not there and ends the run with "Tracer caught signal 11", one run in some hundreds (the game
// opens SDL2_ttf, SDL2_image and the graphics driver, each with blocks of its own). Without the watch the check
// still reaches those blocks, as allocations that the thread's table of them points to.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
