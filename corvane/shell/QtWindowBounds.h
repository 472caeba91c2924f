// The window bounds settings.ini keeps, read from and given to top-level windows.
#pragma once

#include <QWidget>

#include "corvane/base/settings.h"

namespace corvane {

// The client area's bounds: the one kind of geometry that reads back as it was given, whatever
// frame the window manager adds.
WindowBounds BoundsOf(const QWidget& window);

// Gives the window the client-area bounds, moved and shrunk so that the window with its frame
// lies on the available area of its screen. A minimum size larger than that area is lowered to it.
void PlaceOnScreen(QWidget& window, const WindowBounds& bounds);

}  // namespace corvane
