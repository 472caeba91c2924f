// A rectangle on the screen and the rule that keeps a window on it.
#pragma once

namespace common {

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// The rectangle moved (and, when larger than the area, shrunk) so that it lies wholly inside it.
ScreenRect FitInside(const ScreenRect& rect, const ScreenRect& area);

}  // namespace common
