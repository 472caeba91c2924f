// The main window and its companions on a real X display under a window manager, where frames,
// titles and stacking are the window manager's (scripts/with-window-manager.sh runs this program).
#pragma once

#include <QProcess>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/forms_fixture.h"

namespace corvane::testing {

// The window's title as the window manager reads it (_NET_WM_NAME, else WM_NAME).
inline std::string WindowManagerTitle(const QWidget& window) {
  for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.winId()), property});
    xprop.waitForFinished();
    const QString answer = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    // PROPERTY(TYPE) = "text", or nothing after the equals sign for an empty one.
    const qsizetype equals = answer.indexOf('=');
    if (equals >= 0) {
      QString value = answer.mid(equals + 1).trimmed();
      if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2) {
        value = value.mid(1, value.size() - 2);
      }
      return value.toStdString();
    }
  }
  return "(no title)";
}

// The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
inline std::vector<WId> StackingOrder() {
  QProcess xprop;
  xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  xprop.waitForFinished();
  const QString answer = QString::fromUtf8(xprop.readAllStandardOutput());
  std::vector<WId> order;
  const qsizetype hash = answer.indexOf('#');
  if (hash < 0) {
    return order;
  }
  for (const QString& id : answer.mid(hash + 1).split(',', Qt::SkipEmptyParts)) {
    order.push_back(id.trimmed().toULongLong(nullptr, 16));
  }
  return order;
}

// Whether `upper` stands above `lower` in the window manager's stacking.
inline bool StandsAbove(const QWidget& upper, const QWidget& lower) {
  const std::vector<WId> order = StackingOrder();
  const auto position = [&order](WId id) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == id) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  const int up = position(upper.winId());
  const int down = position(lower.winId());
  return up >= 0 && down >= 0 && up > down;
}

// The frame the window manager put around the window (_NET_FRAME_EXTENTS); none until it has.
inline std::optional<QMargins> FrameExtents(const QWidget& window) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window.winId()), "_NET_FRAME_EXTENTS"});
  xprop.waitForFinished();
  const QString answer = QString::fromUtf8(xprop.readAllStandardOutput());
  const qsizetype equals = answer.indexOf('=');
  if (equals < 0) {
    return std::nullopt;
  }
  const QStringList sides = answer.mid(equals + 1).split(',');
  if (sides.size() != 4) {
    return std::nullopt;
  }
  // left, right, top, bottom
  return QMargins(sides[0].toInt(), sides[2].toInt(), sides[1].toInt(), sides[3].toInt());
}

// Whether the window is shown and framed by the window manager.
inline bool Framed(const QWidget& window) {
  return window.isVisible() && FrameExtents(window).has_value();
}

// The window with its frame, on the screen.
inline QRect FrameRect(const QWidget& window) {
  return window.geometry().marginsAdded(FrameExtents(window).value_or(QMargins()));
}

// Runs `inspect` on the modal window that the next modal call opens, then closes that window.
inline void InspectNextModal(const std::function<void(QWidget&)>& inspect) {
  WhileNextModal(
      [inspect](QWidget& modal) {
        inspect(modal);
        modal.close();
      },
      Framed);
}

}  // namespace corvane::testing
