#pragma once

// Where a window goes at start-up when the settings file says where it was: there, unless that
// place would leave its title bar on no screen (a file from another machine, a monitor that is
// gone), where the user could never grab it again.

#include <QPoint>

class QWidget;

/// `stored` (the outer top-left corner from the settings file) when some part of the window's
/// title bar, `frameWidth` wide at that place, lies on one of the screens; `fallback` (where
/// the window goes without a settings file) otherwise.
QPoint ReachablePlace(const QWidget& window, QPoint stored, int frameWidth, QPoint fallback);

/// A widget for the whole content of `window`, inside a scroll area that fills it: a window
/// made smaller than its content (on a small screen, or one scaled to 200 %) then scrolls to
/// its lower rows instead of cutting them off. The scroll area takes no Tab stop of its own and
/// scrolls to whichever control Tab reaches.
QWidget* ScrolledContent(QWidget& window);

/// Brings `window` (a top-level window, already moved and resized to its place) within the
/// available area of the screen its place lies on, or else the primary screen. A window with
/// ScrolledContent first grows to show its content whole where the screen has the room; then
/// its frame (the title bar estimated from the style before the window system gives one) is
/// made no larger than the area and moved into it.
void FitOnScreen(QWidget& window);
