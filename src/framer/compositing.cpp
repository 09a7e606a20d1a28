#include "compositing.h"

#include "framer/xcbconnection.h"

#include <QGuiApplication>

namespace framer {

bool translucentWindowsShown()
{
    // Off screen (tests, grabs) a window is drawn into an image with its alpha kept.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    // The compositing manager owns the selection _NET_WM_CM_S<screen> for as long as it runs.
    return xcbScreenSelectionOwned("_NET_WM_CM_S");
}

} // namespace framer
