// The numbers of the custom events the application object takes. The
// 3D mouse's own events (2000 motion, 2001 button) come from its handler.
#ifndef NGCUSTOMEVENTS_H
#define NGCUSTOMEVENTS_H

// Posted to the application by a view's Escape key while the main window is
// full screen: the window leaves full-screen mode. One past Qt's first user
// type, so that it meets none of the 3D mouse's.
constexpr int kNGEventLeaveFullScreen = 1001;

#endif
