#include "WindowPlacement.h"

#include "WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <vector>

QPoint ReachablePlace(const QWidget& window, QPoint stored, int frameWidth, QPoint fallback)
{
    std::vector<tarvex::ScreenRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    // Before the window is shown its frame is not known; the style's title bar height stands
    // in for the window manager's, which is of the same size.
    const int titleBarHeight = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const tarvex::ScreenRect titleBar = tarvex::TitleBarRect(stored.x(), stored.y(), frameWidth, titleBarHeight);
    return tarvex::OnSomeScreen(titleBar, screens) ? stored : fallback;
}
