/*
 * Implements the Dialogs interface with Qt's message boxes, file dialogs, list dialog, colour
 * picker and font picker. Each dialog is parented to the window registered for its BoxOwner. The
 * map holds QPointers, so a destroyed window gives a null parent and not a dangling one. Helpers
 * turn the interface's enums and pipe-separated filters into Qt's forms and map Qt's answers back,
 * including a box closed without pressing a button. Colours cross the interface packed as
 * 0x00BBGGRR integers.
 */
#include "corvane/shell/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <cstring>

#include "corvane/shell/QtListDialog.h"

#ifdef CORVANE_HAS_XCB
#include <xcb/xcb.h>
#include <QGuiApplication>
#endif

namespace corvane {

namespace {

// The last return covers a value outside the listed enumerators.
QMessageBox::Icon boxIcon(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Error:
      return QMessageBox::Critical;
    case DialogIcon::Warning:
      return QMessageBox::Warning;
    case DialogIcon::Information:
      return QMessageBox::Information;
    case DialogIcon::Question:
      return QMessageBox::Question;
    case DialogIcon::None:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// "Settings file (*.ini)|*.ini" as Qt writes a filter: "Settings file (*.ini)".
QString qtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // Parts are read in caption/pattern pairs. For "Text (*.txt)|*.txt|All|*.a;*.b", the first
  // caption already holds "(" and is kept as it is, and the second becomes "All (*.a *.b)". The
  // result is joined with ";;". An odd trailing part has no pattern and is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = parts[i + 1].split(';').join(' ');
    filters << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + patterns + ")");
  }
  return filters.join(";;");
}

// Gives the window an empty title. The window system would show the application's name in place
// of an empty title, so on X11 the title properties are emptied after the window is created.
void clearTitle(QWidget& window) {
  // Without XCB support, or when the application is not running on X11, clearing Qt's title is all
  // that happens.
  window.setWindowTitle(QString());
#ifdef CORVANE_HAS_XCB
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) {
    return;
  }
  xcb_connection_t* connection = x11->connection();
  // Interns an atom with a blocking round trip. A failed reply yields XCB_ATOM_NONE, and the reply
  // is freed with free as xcb requires.
  const auto atom = [connection](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
  };
  // winId() creates the native window if it does not exist yet, so its properties can be written.
  const auto id = static_cast<xcb_window_t>(window.winId());
  // Both the UTF-8 _NET_WM_NAME and the older WM_NAME are replaced with zero-length values. The
  // flush sends them at once, before the box is shown.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_NAME"),
                      atom("UTF8_STRING"), 8, 0, "");
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, "");
  xcb_flush(connection);
#endif
}

std::optional<std::string> fileDialog(QWidget* owner, const FileDialogRequest& request,
                                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner, QString::fromStdString(request.title),
                     QString::fromStdString(request.initialFolder), qtFilter(request.filter));
  dialog.setAcceptMode(mode);
  // Open mode accepts only an existing file, while save mode accepts any name, including a new
  // one.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // Qt adds this suffix when the name the user types has none.
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // Saving over a chosen file is what the user asked for: no second question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.empty()) {
    dialog.selectFile(QString::fromStdString(request.fileName));
  }
  // Cancel and an empty selection both give nullopt; only the first selected file is returned.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().first().toStdString();
}

}  // namespace

// Null when no window was registered for owner, or when the QPointer was cleared because the
// window was destroyed. A null parent makes the dialog top-level.
QWidget* QtDialogs::window(BoxOwner owner) const {
  const auto found = owners_.find(owner);
  return found != owners_.end() ? found->second.data() : nullptr;
}

DialogResult QtDialogs::messageBox(const std::string& text, const std::string& caption,
                                   DialogIcon icon, DialogButtons buttons, BoxOwner owner) {
  QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::NoButton, window(owner));
  // The escape button is the answer that Esc and the close button give. Each button set uses its
  // most negative button.
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (buttons) {
    case DialogButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      escape = QMessageBox::Ok;
      break;
    case DialogButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
    case DialogButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      escape = QMessageBox::No;
      break;
    case DialogButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      escape = QMessageBox::Cancel;
      break;
    case DialogButtons::RetryIgnore:
      box.setStandardButtons(QMessageBox::Retry | QMessageBox::Ignore);
      escape = QMessageBox::Ignore;
      break;
  }
  box.setEscapeButton(escape);
  // An empty caption is cleared natively as well, so the box shows no title instead of one filled
  // in by the window system.
  if (caption.empty()) {
    clearTitle(box);
  }
  const int answer = box.exec();
  // Pressing Cancel or Ignore also falls to default, and the answer is recovered from the button
  // set; for example, Ignore under RetryIgnore gives DialogResult::Ignore.
  switch (answer) {
    case QMessageBox::Ok:
      return DialogResult::Ok;
    case QMessageBox::Yes:
      return DialogResult::Yes;
    case QMessageBox::No:
      return DialogResult::No;
    case QMessageBox::Retry:
      return DialogResult::Retry;
    default:
      // Closed without a button: Cancel, or No when there is no Cancel.
      return buttons == DialogButtons::YesNo         ? DialogResult::No
             : buttons == DialogButtons::Ok          ? DialogResult::Ok
             : buttons == DialogButtons::RetryIgnore ? DialogResult::Ignore
                                                     : DialogResult::Cancel;
  }
}

void QtDialogs::showMessage(const std::string& text, BoxOwner owner) {
  // The caption is Qt's display name, which falls back to the application name when no display
  // name is set.
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Ok, window(owner));
  box.exec();
}

std::optional<std::string> QtDialogs::openFile(const FileDialogRequest& request) {
  return fileDialog(window(request.owner), request, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtDialogs::saveFile(const FileDialogRequest& request) {
  return fileDialog(window(request.owner), request, QFileDialog::AcceptSave);
}

bool QtDialogs::confirmList(const ListDialogRequest& request) {
  // True only when the dialog is accepted and there were rows. With no rows only OK is offered,
  // and pressing it still returns false.
  QtListDialog dialog(request, window(request.owner));
  return dialog.exec() == QDialog::Accepted && !request.rows.empty();
}

std::optional<std::uint32_t> QtDialogs::chooseColor(std::uint32_t initial) {
  // Colours travel as 0x00BBGGRR.
  const QColor start(initial & 0xFF, (initial >> 8) & 0xFF, (initial >> 16) & 0xFF);
  // getColor returns an invalid colour when cancelled.
  const QColor chosen = QColorDialog::getColor(start, window(BoxOwner::MainWindow));
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(chosen.red()) |
         (static_cast<std::uint32_t>(chosen.green()) << 8) |
         (static_cast<std::uint32_t>(chosen.blue()) << 16);
}

std::optional<FontChoice> QtDialogs::chooseFont(const FontChoice& initial) {
  return chooseFontWithApply(initial, nullptr);
}

std::optional<FontChoice> QtDialogs::chooseFontWithApply(
    const FontChoice& initial, const std::function<void(const FontChoice&)>& apply) {
  // A pointSize of 0 or below starts the dialog at 8 points.
  QFont start(QString::fromStdString(initial.family),
              initial.pointSize > 0 ? initial.pointSize : 8);
  start.setBold(initial.bold);
  start.setItalic(initial.italic);
  start.setUnderline(initial.underline);
  start.setStrikeOut(initial.strikeOut);
  QFontDialog dialog(start, window(BoxOwner::MainWindow));
  // Qt's own dialog, so that it can carry the Apply button.
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // Starts from a copy of initial, so any field of FontChoice beyond these six keeps its starting
  // value.
  const auto choiceOf = [&initial](const QFont& font) {
    FontChoice choice = initial;
    choice.family = font.family().toStdString();
    choice.pointSize = font.pointSize();
    choice.bold = font.bold();
    choice.italic = font.italic();
    choice.underline = font.underline();
    choice.strikeOut = font.strikeOut();
    return choice;
  };
  if (apply) {
    // Apply is added only when the dialog's button box is found; otherwise the dialog runs without
    // it. Apply reports currentFont, the font being chosen, without closing the dialog.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
      QPushButton* applyButton = buttons->addButton(QDialogButtonBox::Apply);
      QObject::connect(applyButton, &QPushButton::clicked, &dialog,
                       [&] { apply(choiceOf(dialog.currentFont())); });
    }
  }
  if (dialog.exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  // The accepted font is turned into the result in the same way as an applied one.
  return choiceOf(dialog.selectedFont());
}

}  // namespace corvane
