#pragma once
// The windows' side of a long work on the main thread (common/LongWork.h).
//
// At its begin every shown window is painted again at once: a dialog that just closed over the
// page (the save dialog, the merged import's dialog, the restore's question) leaves no picture of
// itself there, with or without a compositing manager. While it runs, the pointer is the busy
// one (the application's override cursor, given back at the end), and a window that was shown
// at its begin stays open when it is closed (a close request that is no user input) until the
// work has ended; a message or dialog the work opens closes as always.
//
// The user's input waited in the queue while the work ran (it lets only paints, timers and
// replies through). When the work ends it is taken from the queue and held: the flow's closing
// message comes next, and it would block every click on the page and could take a key typed
// meanwhile as its answer. On X it is taken up to a mark of the program's own that the X server
// puts after all it had handed over when the work ended, so nothing made during the work is left
// for the closing message's loop; the mark waits behind that input as user input does, so a
// handler that runs meanwhile and lets only paints through (a read of many rows) cannot let the
// mark overtake it. Once control is back in the event loop the work began in, no
// other long work runs and no modal window is open, the held input is handed to its windows in
// the order it was made, and the held close requests are carried out. A press is handed on with
// its release or not at all (a button still held down when the work ended does nothing), and a
// release only to a window that had its press (held, or before the work). When a held click
// opens a modal dialog, the input held after it is dropped: the user has acted on that dialog
// since. A shortcut key typed during the work is dropped.
//
// What the event loop runs while the input is taken may open a modal box (a message that another
// part of the program posted, the holder search's "E0131"): the input made during the work is
// taken first, then the box opens and takes the user's clicks and keys as any box does.
class QApplication;

namespace framer {

// Installs the window side on the application, once (installWindowGuards calls it).
void installLongWorkWindows(QApplication *app);

} // namespace framer
