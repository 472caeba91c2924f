/*
 * A top-level, always-on-top console window with a black text pane of coloured lines, a progress
 * bar and a Hide button. AppendConsoleLine colours each line by its content and turns the name
 * spans in it white. It then holds painting off until a short single-shot timer scrolls to the
 * end, so a burst of lines is painted once. Key releases from the form and its controls all go
 * through FormKeyUp. Owners learn of visibility, closing, help and right clicks on the display
 * through the onVisibility, onClose, onHelp and onDisplayMouseUp callbacks.
 */
#include "corvane/shell/Form_console.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "corvane/base/help_launch.h"
#include "corvane/base/program_state.h"
#include "corvane/base/request_state.h"
#include "corvane/engine/Thread_batch.h"
#include "corvane/shell/console_colours.h"

namespace corvane {

namespace {

QColor colourOf(ConsoleColour colour) {
  return QColor::fromRgb(consoleColourRgb(colour));
}

// A byte offset of a UTF-8 line as a position in its QString.
int textPosition(const std::string& line, std::size_t byteOffset, bool ascii) {
  // An ASCII line has one QChar per byte, so the byte offset is already the position. Otherwise
  // the prefix is decoded and its UTF-16 length counted, so a two-byte "é" before a span moves it
  // by one position, not two.
  if (ascii) {
    return static_cast<int>(byteOffset);
  }
  return static_cast<int>(
      QString::fromUtf8(line.data(), static_cast<qsizetype>(byteOffset)).size());
}

// Any byte of 0x80 or above belongs to a multibyte UTF-8 sequence.
bool isAscii(const std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace

TConsole::TConsole(ProgramState& program, RequestState& request, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      program_(program),
      request_(request) {
  setObjectName("Console");
  setWindowTitle("Console");
  resize(379, 261);
  setMinimumSize(300, 200);

  Display = new QPlainTextEdit(this);
  Display->setObjectName("Display");
  Display->setReadOnly(true);
  Display->setUndoRedoEnabled(false);
  Display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Display->setContextMenuPolicy(Qt::NoContextMenu);
  Display->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPalette palette = Display->palette();
  palette.setColor(QPalette::Base, Qt::black);
  palette.setColor(QPalette::Text, colourOf(ConsoleColour::Silver));
  Display->setPalette(palette);
  // Both the display and its viewport are filtered: key releases from either reach FormKeyUp, and
  // mouse releases are read from the viewport.
  Display->viewport()->installEventFilter(this);
  Display->installEventFilter(this);

  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  Progress->setRange(0, 101);
  Progress->setValue(0);
  Progress->setTextVisible(false);
  Progress->setFixedHeight(11);

  CloseButton = new QPushButton("Hide", this);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setFixedSize(75, 23);
  CloseButton->installEventFilter(this);
  connect(CloseButton, &QPushButton::clicked, this, &TConsole::CloseButtonClick);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 4);
  layout->setSpacing(3);
  layout->addWidget(Display, 1);
  layout->addWidget(Progress);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch();
  buttonRow->addWidget(CloseButton);
  buttonRow->addStretch();
  layout->addLayout(buttonRow);

  scrollTimer_ = new QTimer(this);
  scrollTimer_->setSingleShot(true);
  // The display is scrolled and painted again 50 ms after the first line of a burst.
  scrollTimer_->setInterval(50);
  connect(scrollTimer_, &QTimer::timeout, this, &TConsole::scrollToEnd);

  SetConsoleFont(font());
}

void TConsole::SetConsoleFont(const QFont& font) {
  // lineFormat_ carries the font into lines appended later. Merging a font-only format over the
  // whole document changes the font of existing lines and keeps their colours.
  lineFormat_.setFont(font);
  Display->document()->setDefaultFont(font);
  QTextCursor all(Display->document());
  all.select(QTextCursor::Document);
  QTextCharFormat fontOnly;
  fontOnly.setFont(font);
  all.mergeCharFormat(fontOnly);
}

void TConsole::AppendConsoleLine(const std::string& line) {
  const QString text = QString::fromStdString(line);
  const bool ascii = isAscii(line);
  QTextCursor cursor(Display->document());
  cursor.movePosition(QTextCursor::End);
  // The line's start in the document, needed to turn span offsets within the line into document
  // positions.
  const int start = cursor.position();
  cursor.beginEditBlock();
  QTextCharFormat format = lineFormat_;
  format.setForeground(colourOf(consoleLineColour(line)));
  cursor.insertText(text, format);
  QTextCharFormat white;
  white.setForeground(Qt::white);
  // Span offsets are UTF-8 byte offsets into `line`, so both ends are converted to character
  // positions before selecting.
  for (const ConsoleSpan& span : consoleNameSpans(line, program_.catalogue)) {
    const int from = start + textPosition(line, span.start, ascii);
    const int to = start + textPosition(line, span.start + span.length, ascii);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(white);
  }
  cursor.endEditBlock();
  // Only the first line of a burst disables updates and starts the timer; lines that come while it
  // runs are painted when it fires.
  if (!scrollTimer_->isActive()) {
    // Painted once for the burst of lines that follows, when the timer shows the newest.
    Display->setUpdatesEnabled(false);
    scrollTimer_->start();
  }
}

void TConsole::scrollToEnd() {
  QTextCursor cursor = Display->textCursor();
  cursor.movePosition(QTextCursor::End);
  Display->setTextCursor(cursor);
  QScrollBar* scroll = Display->verticalScrollBar();
  scroll->setValue(scroll->maximum());
  // Re-enables the painting that AppendConsoleLine turned off.
  Display->setUpdatesEnabled(true);
}

void TConsole::CloseButtonClick() {
  // When the worker is idle, the button hides the window. While a worker runs, it asks that worker
  // to terminate instead, and it does nothing if no worker is set.
  if (request_.WorkerIdle) {
    hide();
  } else if (request_.CurrentWorker != nullptr) {
    request_.CurrentWorker->Terminate();
  }
}

void TConsole::FormKeyUp(int key) {
  // Escape acts as the button only while the button is enabled.
  if (key == Qt::Key_Escape && CloseButton->isEnabled()) {
    CloseButtonClick();
  }
  if (key == Qt::Key_F1 && onHelp) {
    onHelp(HelpConsolePage);
  }
}

void TConsole::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CloseButton->setText("Hide");
  // Each showing starts with an empty progress bar.
  Progress->setValue(Progress->minimum());
  Display->setFocus();
  if (onVisibility) {
    onVisibility(true);
  }
}

void TConsole::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (onVisibility) {
    onVisibility(false);
  }
}

void TConsole::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (onClose) {
    onClose();
  }
}

void TConsole::keyReleaseEvent(QKeyEvent* event) {
  FormKeyUp(event->key());
  QWidget::keyReleaseEvent(event);
}

bool TConsole::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    // The form sees its controls' keys first; they act on key presses only.
    FormKeyUp(static_cast<QKeyEvent*>(event)->key());
    // Returning true stops the release here, so the control never sees it and FormKeyUp runs once
    // per release.
    return true;
  }
  if (watched == Display->viewport() && event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Right clicks are passed on only when no request is busy; the event then still goes on to the
    // base filter.
    if (!request_.Busy && mouse->button() == Qt::RightButton && onDisplayMouseUp) {
      onDisplayMouseUp(mouse->globalPosition().toPoint());
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace corvane
