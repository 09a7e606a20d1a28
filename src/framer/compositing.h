#pragma once
// Whether a window's transparent pixels show what lies beneath it. On X11 that takes a
// compositing manager; without one (a plain window manager, a bare X server) a translucent
// window shows black where it paints nothing, so such windows draw themselves opaque.
namespace framer {

bool translucentWindowsShown();

} // namespace framer
