/*
 * Opens one X connection on first use and answers from it ever after. The connection, its default
 * screen number and that screen's root are worked out together, so the accessors and the selection
 * query agree on the screen.
 */
#include "framer/xcbconnection.h"

#include <QByteArray>

#include <cstdlib>

namespace framer {

namespace {

struct Connection
{
    xcb_connection_t *connection = nullptr;
    int screen = 0;
    xcb_window_t root = XCB_NONE;
};

const Connection &connection()
{
    // Runs once, even with several threads asking; a failed attempt is kept too and not repeated.
    static const Connection c = [] {
        Connection made;
        made.connection = xcb_connect(nullptr, &made.screen);
        // xcb_connect reports failure through an error object, which still has to be disconnected.
        if (made.connection && xcb_connection_has_error(made.connection)) {
            xcb_disconnect(made.connection);
            made.connection = nullptr;
            return made;
        }
        if (!made.connection)
            return made;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(made.connection));
        // Screens can only be walked in order; if they run out first, root stays XCB_NONE.
        for (int i = 0; it.rem && i < made.screen; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            made.root = it.data->root;
        return made;
    }();
    return c;
}

} // namespace

xcb_connection_t *ownXcbConnection() { return connection().connection; }

xcb_window_t ownXcbRoot() { return connection().root; }

bool xcbScreenSelectionOwned(const char *prefix)
{
    xcb_connection_t *c = ownXcbConnection();
    if (!c)
        return false;
    const QByteArray name = QByteArray(prefix) + QByteArray::number(connection().screen);
    // Screen 0 turns "WM_S" into "WM_S0". Each reply waits for the server and is ours to free.
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

} // namespace framer
