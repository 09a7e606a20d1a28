#pragma once
// Three rules for every window of the program, kept by one watcher on the application object.
//
// The wheel belongs to what the user works with. A combo box or a date (spin) box that is closed
// and has no focus leaves the wheel to the page around it, which scrolls on: a box that a
// scrolling page carries under the pointer never takes the wheel and changes its value. A
// focused box and an open drop-down list keep their wheel. A box takes the focus from a click or
// the keyboard, never from the wheel.
//
// A window is where the screen shows it. Qt records a window's place from what the window system
// tells it; a window manager that puts an undecorated window (a pop-up dialog) where it likes can
// leave that record at the screen's origin (openbox does, for a dialog Qt placed and left to it).
// Whatever Qt places by the window (its drop-down lists, a message centred over it) would then
// land as far off as the window is from the origin. Each time an undecorated window is shown or
// the window system reports it moved, its place is read back from the X server and Qt's record
// set to it.
//
// A dialog stays above the window it was opened over. A pop-up dialog has no parent widget; when
// it is shown without a window of the system's to belong to, the active window (else the main
// window) becomes that window, so that a click on the window it blocks does not bury it.
#include <QPoint>

class QApplication;
class QWidget;

namespace framer {

// Installs the watcher on the application, once, and the windows' side of a long work
// (longworkwindows.h).
void installWindowGuards(QApplication *app);

// The top-left of a top-level window's client area on the screen, as the X server has it (Qt's
// record of it off X).
QPoint shownPosition(const QWidget *window);

} // namespace framer
