#include "common/screen_rect.h"

#include <algorithm>

namespace common {

namespace {

// The stretch [start, start + length) moved into [areaStart, areaStart + areaLength), shrunk
// to the area's length when longer.
void fitStretch(int& start, int& length, int areaStart, int areaLength) {
  length = std::min(length, areaLength);
  start = std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

ScreenRect FitInside(const ScreenRect& rect, const ScreenRect& area) {
  ScreenRect fitted = rect;
  fitStretch(fitted.left, fitted.width, area.left, area.width);
  fitStretch(fitted.top, fitted.height, area.top, area.height);
  return fitted;
}

}  // namespace common
