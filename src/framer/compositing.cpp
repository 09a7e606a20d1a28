#include "compositing.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace framer {

namespace {

// One connection of our own for the question, kept for the process: the compositing manager
// owns the selection _NET_WM_CM_S<screen> for as long as it runs.
bool compositingManagerRunning()
{
    static int screen = 0;
    static xcb_connection_t *connection = [] {
        xcb_connection_t *c = xcb_connect(nullptr, &screen);
        if (c && xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return static_cast<xcb_connection_t *>(nullptr);
        }
        return c;
    }();
    if (!connection)
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
    const bool running = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return running;
}

} // namespace

bool translucentWindowsShown()
{
    // Off screen (tests, grabs) a window is drawn into an image with its alpha kept.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return compositingManagerRunning();
}

} // namespace framer
