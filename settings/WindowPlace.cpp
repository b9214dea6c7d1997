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

ScreenRect FitWithin(const ScreenRect& frame, const ScreenRect& available)
{
    if (available.Width < 1 || available.Height < 1)
        return frame;
    ScreenRect fit = frame;
    fit.Width = std::clamp(frame.Width, WindowSizeMin, available.Width);
    fit.Height = std::clamp(frame.Height, WindowSizeMin, available.Height);
    // In 64 bits: a place from anywhere in an int, plus a size, stays exact.
    const auto moveIn = [](int at, int size, int low, int span) {
        const std::int64_t high = std::int64_t{low} + span - size;
        return static_cast<int>(std::clamp<std::int64_t>(at, low, high));
    };
    fit.Left = moveIn(frame.Left, fit.Width, available.Left, available.Width);
    fit.Top = moveIn(frame.Top, fit.Height, available.Top, available.Height);
    return fit;
}

}  // namespace tarvex
