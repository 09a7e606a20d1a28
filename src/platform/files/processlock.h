#pragma once
// Locks that a process holds for as long as it runs (the one-copy guard, the run's temporary
// folders). A process that replaces its own image to start anew (the log out) keeps its pid:
// the lock files its earlier image wrote still name it, but their descriptors closed with that
// image, so nothing holds them any more.
#include <QLockFile>

namespace processlock {

// Takes `lock` at once, `lock` set so that only a dead owner makes it stale. A lock file that
// names this process on this host and that no descriptor of this image holds was written by an
// earlier image of this process, or by a dead process whose pid this one reuses: it is taken
// over. One that this image holds (through another QLockFile) is not.
bool tryTake(QLockFile &lock);

} // namespace processlock
