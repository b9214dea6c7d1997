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
