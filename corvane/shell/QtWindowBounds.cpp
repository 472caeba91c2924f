#include "corvane/shell/QtWindowBounds.h"

#include <QScreen>
#include <QWindow>

#include "common/screen_rect.h"

namespace corvane {

namespace {

constexpr QMargins AssumedFrame(8, 32, 8, 8);

}  // namespace

WindowBounds BoundsOf(const QWidget& window) {
  const QRect area = window.geometry();
  return {area.y(), area.x(), area.width(), area.height()};
}

void PlaceOnScreen(QWidget& window, const WindowBounds& bounds) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) {
    window.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
    return;
  }
  // The frame is known once the window manager has framed the window; before that, room is kept
  // for a typical title bar and border.
  QMargins frame =
      window.windowHandle() != nullptr ? window.windowHandle()->frameMargins() : QMargins();
  if (frame.isNull()) {
    frame = AssumedFrame;
  }
  const QRect area = screen->availableGeometry().marginsRemoved(frame);
  window.setMinimumSize(window.minimumSize().boundedTo(area.size()));
  const common::ScreenRect fitted =
      common::FitInside({bounds.Left, bounds.Top, bounds.Width, bounds.Height},
                        {area.x(), area.y(), area.width(), area.height()});
  window.setGeometry(fitted.left, fitted.top, fitted.width, fitted.height);
}

}  // namespace corvane
