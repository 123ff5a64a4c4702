#pragma once
// The engine is not thread-safe: one thread owns it, the one that starts it (run(), startHeadless()), and hands it
// over only for work it does not touch the engine during (a window's start-up runs on a thread of its own while
// the renderer is made, and the engine comes back once that thread has ended). Debug builds check where the engine
// is entered (a step, a frame drawn, a touch, a protocol command, a change of scene, an object, a timer or a
// transition made) and end the program there, naming what was touched; a release build checks nothing. Not for
// game code.

namespace eng::detail {

// The calling thread owns the engine from now on.
void ownEngine();
// Nobody owns it (the engine has shut down): the next thread that starts it owns it.
void releaseEngine();
// Debug builds: ends the program, telling `what`, when a thread other than the owner enters the engine.
void checkOwnerThread(const char* what);

}  // namespace eng::detail
