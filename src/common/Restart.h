#pragma once
// The program starts anew in its own process (the log out): the process replaces its image by
// the program as it was started, with the same arguments and environment, so that the pid
// stays and whoever started the program (a desktop entry, a terminal, the demo script) goes on
// waiting for it. What the earlier image opened is closed by the replacement; its locks (the
// one-copy guard, the temporary folders) name the same pid and are taken over by the new image
// (processlock::tryTake).
#include <QString>

namespace restart {

// Keeps what the process was started with: its arguments (before QApplication takes its own
// out), its environment, the program's file and the descriptors it inherited. Called first in
// main(), before anything of the new image starts a process: the children the process has then
// were left by what ran in it before (an earlier image's web engine helper processes, which end
// after the image that started them) and are waited for in the background as they end, so that
// none of them stays behind as a zombie. Only those pids are waited for: a child that the new image starts
// (a QProcess) keeps its exit status.
void rememberStart(int argc, char **argv);

// Replaces the process image by the program as it was started: every descriptor opened since
// the start is closed by it, the signal mask and the signals the start left at their default
// go back to it. Returns only when that failed, with the cause in *why.
bool replaceProcess(QString *why);

} // namespace restart
