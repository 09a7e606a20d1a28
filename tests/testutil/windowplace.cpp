/*
 * Builds a ConfigureNotify event from the widget's size and a given position, sends it to the
 * widget's own native window, and waits for one reply on the same connection.
 */
#include "windowplace.h"

#include "framer/xcbconnection.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

namespace testutil {

bool reportWindowPlace(QWidget *window, const QPoint &pos)
{
    xcb_connection_t *c = QGuiApplication::platformName() == QLatin1String("xcb") ? framer::ownXcbConnection() : nullptr;
    if (!c)
        return false;
    // winId() makes the native window if the widget has none yet.
    const auto id = xcb_window_t(window->winId());
    xcb_configure_notify_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = id;
    event.window = id;
    // The event carries device pixels: at a ratio of 1.5, a logical x of 100 goes out as 150.
    event.x = int16_t(pos.x() * window->devicePixelRatioF());
    event.y = int16_t(pos.y() * window->devicePixelRatioF());
    event.width = uint16_t(window->width() * window->devicePixelRatioF());
    event.height = uint16_t(window->height() * window->devicePixelRatioF());
    xcb_send_event(c, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&event));
    // A round trip: the server has sent the message on before anything the program asks next.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

} // namespace testutil
