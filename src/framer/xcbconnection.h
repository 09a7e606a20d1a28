#pragma once
// The program's own connection to the X server, for the questions Qt has no answer to (who owns
// a selection, where a window really is). Opened at the first question and kept for the process;
// null where there is no X server to ask.
#include <xcb/xcb.h>

namespace framer {

xcb_connection_t *ownXcbConnection();
// The root window of the connection's default screen (XCB_NONE without a connection).
xcb_window_t ownXcbRoot();
// Whether a client owns the selection `prefix` + the default screen's number ("_NET_WM_CM_S":
// a compositing manager runs; "WM_S": a window manager runs).
bool xcbScreenSelectionOwned(const char *prefix);

} // namespace framer
