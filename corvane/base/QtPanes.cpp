/*
 * Applies the looks the panes share. colourPane sets text and background in all three palette
 * groups and copies the active selection colours into the inactive group; setSecondPane divides a
 * two-pane splitter's total; coverPanel builds a hidden, centred, framed label with a bold caption
 * and colourPane's colours.
 */
#include "corvane/base/QtPanes.h"

#include <QFont>
#include <QPalette>
#include <algorithm>

namespace corvane {

void boldCaption(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

void colourPane(QWidget* widget, const QColor& text, const QColor& background) {
  QPalette palette = widget->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, background);
    palette.setColor(group, QPalette::Window, background);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::WindowText, text);
  }
  // The selection stays as visible without the focus as with it.
  palette.setColor(QPalette::Inactive, QPalette::Highlight,
                   palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  widget->setPalette(palette);
  // Without this, widgets that do not fill their own background, such as a label, would not show
  // the Window colour.
  widget->setAutoFillBackground(true);
}

void setSecondPane(QSplitter* splitter, int size) {
  const QList<int> sizes = splitter->sizes();
  // Only a splitter with exactly two panes is resized: with 700 pixels in all and size 200 the
  // panes become 500 and 200, and a size above the total leaves the first pane 0.
  const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
  if (total > 0) {
    splitter->setSizes({std::max(0, total - size), size});
  }
}

QLabel* coverPanel(QWidget* parent, const char* name) {
  auto* panel = new QLabel("Please wait. Retrieving data...", parent);
  panel->setObjectName(name);
  panel->setAlignment(Qt::AlignCenter);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  boldCaption(panel);
  colourPane(panel, Qt::white, Qt::black);
  panel->hide();
  return panel;
}

}  // namespace corvane
