#pragma once
// What a window manager tells a window about its place, for the tests of what the program places
// by its windows (a message over a dialog, a dialog's drop-down list).
#include <QPoint>

class QWidget;

namespace testutil {

// Tells the top-level `window` that it stands at `pos` of the screen, as a window manager does
// (a synthetic ConfigureNotify, ICCCM 4.1.5), whatever the screen shows. Some window managers
// send the place they found a window at before they put it elsewhere (openbox does, now and
// then, for an undecorated dialog that Qt placed and left to it). The X server has sent the
// message on before this returns; the program reads it with its next events. False off X.
bool reportWindowPlace(QWidget *window, const QPoint &pos);

} // namespace testutil
