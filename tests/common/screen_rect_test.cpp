/*
 * Checks that FitInside moves a rectangle into an area and shrinks it only when it is larger than
 * the area.
 */
#include "common/screen_rect.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(ScreenRect, FitInsideMovesAndShrinksIntoTheArea) {
  const ScreenRect screen{0, 0, 1280, 1024};
  struct Case {
    ScreenRect rect;
    ScreenRect expected;
  };
  // A rectangle overhanging the right and bottom edges moves back: x 1000 becomes 1280 - 640 = 640
  // and y 900 becomes 1024 - 480 = 544.
  const Case cases[] = {
      {{100, 100, 640, 480}, {100, 100, 640, 480}},
      {{-50, -10, 640, 480}, {0, 0, 640, 480}},
      {{1000, 900, 640, 480}, {640, 544, 640, 480}},
      {{10, 10, 3000, 2000}, {0, 0, 1280, 1024}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitInside(c.rect, screen), c.expected);
  }
  EXPECT_EQ(FitInside({0, 0, 640, 480}, {1280, 0, 1024, 768}), (ScreenRect{1280, 0, 640, 480}));
}

}  // namespace
}  // namespace common
