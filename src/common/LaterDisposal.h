#pragma once
// Frees what an import is done with on a thread of its own: the look-ups of a large register
// hold a million small texts and more, and freeing them takes a good part of a second that the
// import need not wait for. One such thread runs at a time; the next hand-over, and the end of
// the program, wait for it. Where no thread can be had the things are freed at once.
#include <functional>

namespace laterdisposal {

// Runs `free` (which lets go of what it holds) beside the caller. `free` must touch nothing
// that the caller goes on using.
void hand(std::function<void()> free);
// Waits until what was handed over is freed (tests, benchmarks, the end of the program).
void wait();

} // namespace laterdisposal
