// The looks the main window's panes share: bold captions, coloured panes that keep their
// selection visible without the focus, and the cover panel shown over a pane while it is filled.
#pragma once

#include <QColor>
#include <QLabel>
#include <QSplitter>
#include <QWidget>

namespace corvane {

void boldCaption(QWidget* widget);

void colourPane(QWidget* widget, const QColor& text, const QColor& background);

// Sizes the second pane of a two-pane splitter; the first takes what it leaves.
void setSecondPane(QSplitter* splitter, int size);

// A hidden panel reading "Please wait. Retrieving data..." over a pane of `parent`.
QLabel* coverPanel(QWidget* parent, const char* name);

}  // namespace corvane
