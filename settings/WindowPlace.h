#pragma once

#include <vector>

// Window places from the settings file, made safe to use: within what a window system can
// hold, and not lost off every screen. Plain integers, no Qt, so the windows only call it.

namespace tarvex {

/// Window coordinates and sizes that every window system can hold: X11 keeps them in 16 bits.
/// Within these, a place plus a size, a frame or a screen offset cannot overflow an int.
inline constexpr int WindowCoordinateMin = -32768;
inline constexpr int WindowCoordinateMax = 32767;
inline constexpr int WindowSizeMin = 1;
inline constexpr int WindowSizeMax = 32767;

/// `value` brought into [WindowCoordinateMin, WindowCoordinateMax].
int ClampWindowCoordinate(int value);
/// `value` brought into [WindowSizeMin, WindowSizeMax].
int ClampWindowSize(int value);

/// A rectangle in screen pixels: a screen's area, or a window's title bar.
struct ScreenRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

/// The title bar of a window whose outer frame has its top left at (left, top) and is `width`
/// wide: the strip `titleBarHeight` high along the top of the frame. A height below 1 counts as
/// 1 (a window system without frames still needs the top row to be reachable).
ScreenRect TitleBarRect(int left, int top, int width, int titleBarHeight);

/// True when some pixel of `titleBar` lies on one of `screens`: the window can then be grabbed
/// and moved. Empty rectangles cover nothing. Computed in 64 bits, so any int is safe.
bool OnSomeScreen(const ScreenRect& titleBar, const std::vector<ScreenRect>& screens);

/// `frame` (a window's outer frame) made to lie within `available` (a screen less its panels):
/// first no wider and no taller than it, then moved in by as little as will do, so that every
/// edge of the window, and with it every control, can be reached. A frame inside is unchanged;
/// an empty `available` leaves it as it is.
ScreenRect FitWithin(const ScreenRect& frame, const ScreenRect& available);

}  // namespace tarvex
