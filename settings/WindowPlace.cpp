#include "WindowPlace.h"

#include <algorithm>
#include <cstdint>

namespace tarvex {

int ClampWindowCoordinate(int value) { return std::clamp(value, WindowCoordinateMin, WindowCoordinateMax); }

int ClampWindowSize(int value) { return std::clamp(value, WindowSizeMin, WindowSizeMax); }

ScreenRect TitleBarRect(int left, int top, int width, int titleBarHeight)
{
    return {left, top, width, std::max(titleBarHeight, 1)};
}

bool OnSomeScreen(const ScreenRect& titleBar, const std::vector<ScreenRect>& screens)
{
    const auto overlaps = [](std::int64_t a0, std::int64_t aSize, std::int64_t b0, std::int64_t bSize) {
        return aSize > 0 && bSize > 0 && a0 < b0 + bSize && b0 < a0 + aSize;
    };
    return std::any_of(screens.begin(), screens.end(), [&](const ScreenRect& screen) {
        return overlaps(titleBar.Left, titleBar.Width, screen.Left, screen.Width) &&
               overlaps(titleBar.Top, titleBar.Height, screen.Top, screen.Height);
    });
}

}  // namespace tarvex
